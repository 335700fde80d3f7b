// ToolUpdateDialog: the progress of one update of yt-dlp and Deno that the
// user asked for, with Cancel. The update runs on a thread of its own; the
// dialog reads its progress ten times a second and ends when it does, so
// the GUI thread never waits on the network. GUI thread.
#ifndef DIALOGS_TOOL_UPDATE_DIALOG_H
#define DIALOGS_TOOL_UPDATE_DIALOG_H

#include <wx/dialog.h>
#include <wx/timer.h>

#include <atomic>

#include "keeper/tool_update.h"

class ToolCheck;
class wxGauge;
class wxStaticText;

class ToolUpdateDialog : public wxDialog {
 public:
  // Shows the dialog while tools runs the update through proxy; the
  // update's outcome.
  static ToolUpdateOutcome Run(wxWindow* parent, ToolCheck& tools,
                               const ProxySettings& proxy);

  ToolUpdateDialog(wxWindow* parent, ToolUpdateProgress& progress,
                   const std::atomic<bool>& done);

  wxGauge* GetGauge() const { return gauge_; }
  wxStaticText* GetStatusLine() const { return status_; }

 private:
  void OnTimer(wxTimerEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  ToolUpdateProgress& progress_;
  const std::atomic<bool>& done_;
  wxStaticText* status_ = nullptr;
  wxGauge* gauge_ = nullptr;
  wxTimer timer_;
};

#endif
