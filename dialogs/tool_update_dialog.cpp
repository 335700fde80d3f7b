/*
 * Runs an update on a worker thread while a modal dialog shows how far it has got. Run keeps the
 * progress, the done flag and the outcome on its own stack and lends them to both sides. The
 * worker stores the outcome and then raises done; a timer polls done and the progress on the
 * dialog's side and is what ends the modal loop. Cancel and closing the window only raise the
 * cancel flag, so the dialog stays until the worker has returned.
 */
#include "tool_update_dialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <thread>

#include "core/app_util.h"
#include "tasks/progress_format.h"
#include "tasks/tool_check.h"
#include "window/base/layout_units.h"

namespace {

constexpr int kGaugeRange = 1000;
constexpr int kTimerMs = 100;

wxString StatusText(const ToolUpdateProgress& progress) {
  const wxString tool = progress.tool == KeptTool::kYtdlp
                            ? "Getting the current yt-dlp"
                            : "Getting Deno, which yt-dlp runs scripts with";
  // Each count is read once, since the worker may change it between the test and the text. A total
  // of 0 counts as unknown, and the text then gives the received size alone.
  const std::uint64_t received = progress.received;
  const std::uint64_t total = progress.total;
  if (received == 0) return tool + "...";
  return tool + ": " + FormatSize(received) +
         (total > 0 ? " of " + FormatSize(total) : wxString());
}

}  // namespace

ToolUpdateOutcome ToolUpdateDialog::Run(wxWindow* parent, ToolCheck& tools,
                                        const ProxySettings& proxy) {
  ToolUpdateProgress progress;
  std::atomic<bool> done{false};
  ToolUpdateOutcome outcome;
  std::thread worker([&progress, &done, &outcome, &tools, &proxy] {
    outcome = tools.RunAskedUpdate(progress, proxy);
    // Raised after the outcome is stored, so a dialog that sees it never ends before the update
    // has.
    done = true;
  });
  {
    ToolUpdateDialog dialog(parent, progress, done);
    dialog.ShowModal();
  }
  // The thread uses Run's locals by reference, so it has to end before they go; destroying an
  // unjoined std::thread would also terminate the program.
  worker.join();
  return outcome;
}

ToolUpdateDialog::ToolUpdateDialog(wxWindow* parent,
                                   ToolUpdateProgress& progress,
                                   const std::atomic<bool>& done)
    : wxDialog(parent, wxID_ANY, AppUtil::GetProductName()),
      progress_(progress),
      done_(done),
      timer_(this) {
  status_ = new wxStaticText(this, wxID_ANY, StatusText(progress));
  gauge_ = new wxGauge(this, wxID_ANY, kGaugeRange, wxDefaultPosition,
                       FromLayout(this, wxSize(360, -1)));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(status_,
              wxSizerFlags().Border(wxALL, FromLayout(this, 12)).Expand());
  column->Add(
      gauge_,
      wxSizerFlags().Border(wxLEFT | wxRIGHT, FromLayout(this, 12)).Expand());
  column->Add(CreateButtonSizer(wxCANCEL),
              wxSizerFlags().Border(wxALL, FromLayout(this, 12)).Right());
  SetSizerAndFit(column);
  CentreOnParent();
  Bind(wxEVT_TIMER, &ToolUpdateDialog::OnTimer, this);
  Bind(wxEVT_BUTTON, &ToolUpdateDialog::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &ToolUpdateDialog::OnClose, this);
  timer_.Start(kTimerMs);
}

void ToolUpdateDialog::OnTimer(wxTimerEvent&) {
  if (done_) {
    timer_.Stop();
    EndModal(wxID_OK);
    return;
  }
  // Keeps "Cancelling..." from being overwritten by the next tick.
  if (progress_.cancel) return;
  status_->SetLabel(StatusText(progress_));
  const std::uint64_t total = progress_.total;
  // An unknown total would be a division by zero below, so the gauge only pulses.
  if (total == 0) {
    gauge_->Pulse();
  } else {
    // Multiplied before dividing, or the integer division would give 0 until the end: 3 MB of 12
    // MB gives 1000 * 3 / 12 = 250.
    gauge_->SetValue(
        static_cast<int>(kGaugeRange * progress_.received.load() / total));
  }
}

// The update ends on its own soon after: the dialog waits for it, so that
// nothing is left half done behind a closed window.
void ToolUpdateDialog::OnCancel(wxCommandEvent&) {
  progress_.cancel = true;
  status_->SetLabel("Cancelling...");
  FindWindow(wxID_CANCEL)->Enable(false);
}

void ToolUpdateDialog::OnClose(wxCloseEvent&) {
  // The event is not skipped, so the default close handling does not run and the dialog stays
  // open.
  wxCommandEvent cancel;
  OnCancel(cancel);
}
