// Unattended: what runs the downloads while no one watches, through the
// task manager, so that it works whether or not the list is shown: the
// action once all downloads are done (after a countdown a person may cut
// short or stop), the computer kept awake while downloads run, the
// schedule's starts and pauses, and the total speed that holds (slow mode,
// the schedule's own). Its settings are ProgramSettings' Unattended(). The
// clock and the ticks (each second) are the caller's. GUI thread.
#ifndef TASKS_UNATTENDED_H
#define TASKS_UNATTENDED_H

#include <wx/datetime.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "core/power_control.h"
#include "tasks/program_settings.h"
#include "tasks/task_manager.h"
#include "tasks/unattended_settings.h"

struct WhenDoneCountdown {
  WhenDone action;
  wxDateTime ends;
  // The tasks that failed since the action was chosen, by name.
  std::vector<wxString> failed;
};

// "The computer sleeps in 42 seconds.": what the countdown says.
wxString CountdownSentence(WhenDone action, int seconds);

class UnattendedListener {
 public:
  virtual ~UnattendedListener() = default;
  // A countdown began (a value) or ended without acting or by acting
  // (none).
  virtual void OnCountdown(
      const std::optional<WhenDoneCountdown>& countdown) = 0;
  // Slow mode began or ended to hold (switched, or its hours).
  virtual void OnSlowMode(bool) {}
};

class Unattended : public TaskListener, public SettingsListener {
 public:
  using Clock = std::function<wxDateTime()>;
  static constexpr int kCountdownSeconds = 60;

  // All outlive it; quit ends the program as its window's Close does.
  Unattended(
      TaskManager& tasks, ProgramSettings& settings, PowerControl& power,
      std::function<void()> quit,
      Clock clock = [] { return wxDateTime::Now(); });
  ~Unattended() override;
  Unattended(const Unattended&) = delete;
  Unattended& operator=(const Unattended&) = delete;

  void SetListener(UnattendedListener* listener) { listener_ = listener; }
  // Once the stored tasks are listed: a schedule's window that opened
  // while the program was closed starts its tasks.
  void Begin();
  // Each second: the schedule, the speed that holds, the countdown.
  void Tick();

  // The action once all downloads are done, from now on, until it acted.
  void Choose(WhenDone action);
  WhenDone Chosen() const;
  // Whether the system lets action be done, and why not.
  PowerChoice Can(WhenDone action) const;
  // Slow mode switched on or off by hand; whether it holds now (by hand
  // or in its hours).
  void SetSlowMode(bool on);
  bool SlowModeHoldsNow() const;
  // Copied links offered as downloads (the intake's ClipboardWatching
  // follows the setting).
  void SetWatchClipboard(bool on);
  bool WatchesClipboard() const;
  const std::optional<WhenDoneCountdown>& Countdown() const {
    return countdown_;
  }
  // The countdown's whole seconds left by the clock; 0 without one.
  int SecondsLeft() const;
  // The countdown ends: Cancel without acting (nothing chosen any more),
  // ActNow at once.
  void Cancel();
  void ActNow();

  void OnTasksAdded(int first, int count) override;
  void OnTasksRemoved(const std::vector<int>& rows) override;
  void OnTasksSwapped(int, int) override {}
  void OnTaskTurn(int row, TaskTurn turn) override;
  void OnTaskProgress(int, const ProgressFigures&) override {}
  void OnSettingChanged(SettingKind kind) override;

 private:
  void FollowTasks();
  void BeginCountdown();
  void EndCountdown();
  void Act();
  void StartScheduled();
  void FollowSpeed(WeekMinute now);
  void RunSchedule(const wxDateTime& now);

  TaskManager& tasks_;
  ProgramSettings& settings_;
  PowerControl& power_;
  std::function<void()> quit_;
  Clock clock_;
  UnattendedListener* listener_ = nullptr;
  // Since the action was chosen.
  bool finishedSince_ = false;
  std::set<wxString> failedSince_;
  std::optional<WhenDoneCountdown> countdown_;
  std::optional<wxDateTime> lastTick_;
  std::optional<bool> slowHolds_;
  bool awake_ = false;
};

#endif
