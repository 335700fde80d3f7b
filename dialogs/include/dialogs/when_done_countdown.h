// WhenDoneCountdown: the small window that counts down the last minute
// before the program does what was chosen for when all downloads are done,
// with Cancel and Now, and the tasks that failed meanwhile. It shows
// without taking the focus from what the person works in, above the other
// windows. GUI thread.
#ifndef DIALOGS_WHEN_DONE_COUNTDOWN_H
#define DIALOGS_WHEN_DONE_COUNTDOWN_H

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "tasks/unattended.h"

class WhenDoneCountdownWindow : public wxFrame {
 public:
  static constexpr int kCancelId = 2040;
  static constexpr int kNowId = 2041;

  // unattended outlives the window.
  WhenDoneCountdownWindow(wxWindow* parent, Unattended& unattended);

  // Shown for countdown, or hidden when there is none.
  void Follow(const std::optional<WhenDoneCountdown>& countdown);
  wxStaticText* Sentence() const { return sentence_; }
  wxStaticText* Failures() const { return failures_; }

 private:
  void ShowSecondsLeft();

  Unattended& unattended_;
  wxStaticText* sentence_ = nullptr;
  wxStaticText* failures_ = nullptr;
  wxTimer timer_;
};

#endif
