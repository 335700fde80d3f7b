/*
 * Shows a countdown before an action in a small frame at the corner of the screen, with the names
 * of failed downloads and the buttons Cancel and Now. Follow drives it: a countdown fills, places
 * and shows the frame and starts the timer, and no countdown stops the timer and hides it. Between
 * those calls the timer reads the seconds left from Unattended. The buttons only tell Unattended
 * what was chosen; hiding is left to Follow.
 */
#include "dialogs/when_done_countdown.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "core/app_util.h"
#include "window/base/layout_units.h"

namespace {

constexpr int kTickMs = 250;
constexpr long kStyle =
    wxCAPTION | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;

wxString FailuresLine(const std::vector<wxString>& failed) {
  if (failed.empty()) return wxString();
  wxString names;
  for (const wxString& name : failed) {
    // The separator goes before every name but the first: "a" and "b" give "a, b".
    names += (names.empty() ? "" : ", ") + name;
  }
  return wxString::Format(wxGetTranslation("Not downloaded: %s"), names);
}

}  // namespace

WhenDoneCountdownWindow::WhenDoneCountdownWindow(wxWindow* parent,
                                                 Unattended& unattended)
    : wxFrame(parent, wxID_ANY, AppUtil::GetProductName(), wxDefaultPosition,
              wxDefaultSize, kStyle),
      unattended_(unattended),
      timer_(this) {
  auto* panel = new wxPanel(this);
  sentence_ = new wxStaticText(panel, wxID_ANY, wxString());
  failures_ = new wxStaticText(panel, wxID_ANY, wxString());
  auto* cancel = new wxButton(panel, kCancelId, wxGetTranslation("Cancel"));
  auto* now = new wxButton(panel, kNowId, wxGetTranslation("Now"));
  const int gap = FromLayout(this, 12);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(cancel, wxSizerFlags().Border(wxRIGHT, gap / 2));
  buttons->Add(now);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(sentence_, wxSizerFlags().Border(wxALL, gap).Expand());
  column->Add(failures_,
              wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, gap).Expand());
  column->Add(buttons, wxSizerFlags().Border(wxALL, gap).Right());
  panel->SetSizer(column);
  // Room for the longest sentence.
  sentence_->SetLabel(CountdownSentence(WhenDone::kHibernate, 60));
  // The size measured with this sentence becomes the frame's minimum, so the Fit in Follow does
  // not shrink it below that for a shorter one.
  column->SetSizeHints(this);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { unattended_.Cancel(); },
      kCancelId);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { unattended_.ActNow(); }, kNowId);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowSecondsLeft(); });
  // Closing it is Cancel, as its button.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { unattended_.Cancel(); });
}

void WhenDoneCountdownWindow::Follow(
    const std::optional<WhenDoneCountdown>& countdown) {
  if (!countdown) {
    timer_.Stop();
    Hide();
    return;
  }
  failures_->SetLabel(FailuresLine(countdown->failed));
  // A hidden text takes no room in the sizer, so an empty list leaves no gap.
  failures_->Show(!countdown->failed.empty());
  ShowSecondsLeft();
  // The panel is laid out by hand, because a frame whose size stays the same would not trigger it.
  GetChildren().front()->Layout();
  Fit();
  const wxRect screen = wxGetClientDisplayRect();
  const int gap = FromLayout(this, 24);
  // Placed by its final size, hence after Fit: with a right edge of 1919, a width of 300 and a gap
  // of 24, x is 1595.
  Move(screen.GetRight() - GetSize().x - gap,
       screen.GetBottom() - GetSize().y - gap);
  ShowWithoutActivating();
  timer_.Start(kTickMs);
}

void WhenDoneCountdownWindow::ShowSecondsLeft() {
  const std::optional<WhenDoneCountdown>& countdown = unattended_.Countdown();
  // A tick can come after the countdown has gone; the old sentence then stays until Follow hides
  // the frame.
  if (!countdown) return;
  const wxString sentence =
      CountdownSentence(countdown->action, unattended_.SecondsLeft());
  // Several ticks fall within one second, so the label is set only when its text differs, which
  // spares needless repaints.
  if (sentence_->GetLabel() != sentence) sentence_->SetLabel(sentence);
}
