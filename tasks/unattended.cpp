/*
 * Follows the tasks, the settings and the clock to keep the computer awake, run the download
 * schedule, hold the speed and carry out the chosen act once downloads are done. Begin sets the
 * first state; after it Tick has to be called regularly, since the passing of time is noticed only
 * there. Listener calls lead into the same FollowTasks and FollowSpeed, which compare with the
 * remembered state and so may run at any moment. FollowTasks begins the countdown, and Act carries
 * out its action.
 */
#include "tasks/unattended.h"

#include <wx/intl.h>

#include <algorithm>

#include "tasks/task_filter.h"

namespace {

PowerAction PowerActionOf(WhenDone action) {
  switch (action) {
    case WhenDone::kHibernate:
      return PowerAction::kHibernate;
    case WhenDone::kShutDown:
      return PowerAction::kShutDown;
    // Also reached by kNothing and kQuit, so callers ask IsPowerAction first.
    default:
      return PowerAction::kSleep;
  }
}

bool IsPowerAction(WhenDone action) {
  return action == WhenDone::kSleep || action == WhenDone::kHibernate ||
         action == WhenDone::kShutDown;
}

}  // namespace

wxString CountdownSentence(WhenDone action, int seconds) {
  wxString form;
  switch (action) {
    case WhenDone::kQuit:
      form = wxPLURAL("The program quits in %d second.",
                      "The program quits in %d seconds.", seconds);
      break;
    case WhenDone::kHibernate:
      form = wxPLURAL("The computer hibernates in %d second.",
                      "The computer hibernates in %d seconds.", seconds);
      break;
    case WhenDone::kShutDown:
      form = wxPLURAL("The computer shuts down in %d second.",
                      "The computer shuts down in %d seconds.", seconds);
      break;
    default:
      form = wxPLURAL("The computer sleeps in %d second.",
                      "The computer sleeps in %d seconds.", seconds);
      break;
  }
  return wxString::Format(form, seconds);
}

Unattended::Unattended(TaskManager& tasks, ProgramSettings& settings,
                       PowerControl& power, std::function<void()> quit,
                       Clock clock)
    : tasks_(tasks),
      settings_(settings),
      power_(power),
      quit_(std::move(quit)),
      clock_(std::move(clock)) {
  tasks_.AddListener(this);
  settings_.AddListener(this);
}

Unattended::~Unattended() {
  tasks_.RemoveListener(this);
  settings_.RemoveListener(this);
  // A request to stay awake that still holds is given back here.
  if (awake_) power_.KeepAwake(false);
}

void Unattended::Begin() {
  const wxDateTime now = clock_();
  // The first Tick looks for schedule moments from here on. A window that opened earlier would go
  // unnoticed, so the next check starts its downloads.
  lastTick_ = now;
  const UnattendedSettings settings = settings_.Unattended();
  if (InScheduleWindow(settings.schedule, WeekMinuteOf(now))) StartScheduled();
  FollowSpeed(WeekMinuteOf(now));
  FollowTasks();
}

void Unattended::Tick() {
  const wxDateTime now = clock_();
  // The schedule goes first: if it makes a task active, FollowTasks ends the countdown before its
  // time is tested below, and the computer does not go down on a fresh download.
  RunSchedule(now);
  FollowSpeed(WeekMinuteOf(now));
  FollowTasks();
  if (countdown_ && now >= countdown_->ends) Act();
}

void Unattended::Choose(WhenDone action) {
  UnattendedSettings settings = settings_.Unattended();
  // What finished before this choice no longer counts, so choosing an act after the last download
  // waits for another one to finish. Both records are cleared before the settings are stored,
  // because that change can come back through OnSettingChanged to FollowTasks, which would begin a
  // countdown from the old ones.
  finishedSince_ = false;
  failedSince_.clear();
  if (countdown_) EndCountdown();
  settings.whenDone = action;
  settings_.SetUnattended(settings);
}

WhenDone Unattended::Chosen() const {
  return settings_.Unattended().whenDone;
}

PowerChoice Unattended::Can(WhenDone action) const {
  if (!IsPowerAction(action)) return {true, wxString()};
  return power_.Can(PowerActionOf(action));
}

void Unattended::SetSlowMode(bool on) {
  UnattendedSettings settings = settings_.Unattended();
  settings.slow.on = on;
  settings_.SetUnattended(settings);
}

void Unattended::SetWatchClipboard(bool on) {
  UnattendedSettings settings = settings_.Unattended();
  settings.watchClipboard = on;
  settings_.SetUnattended(settings);
}

bool Unattended::WatchesClipboard() const {
  return settings_.Unattended().watchClipboard;
}

bool Unattended::SlowModeHoldsNow() const {
  return SlowModeHolds(settings_.Unattended().slow, WeekMinuteOf(clock_()));
}

int Unattended::SecondsLeft() const {
  if (!countdown_) return 0;
  // Rounded up, so 0 appears only when the time is over: 1 ms gives (1 + 999) / 1000 = 1, and 1001
  // ms gives 2. A time already past is held at 0.
  const wxLongLong left = (countdown_->ends - clock_()).GetMilliseconds();
  return static_cast<int>(
      std::max<wxLongLong_t>(0, (left.GetValue() + 999) / 1000));
}

void Unattended::Cancel() {
  // Without a countdown the choice stays; with one, cancelling also drops the choice.
  if (!countdown_) return;
  Choose(WhenDone::kNothing);
}

void Unattended::ActNow() {
  if (countdown_) Act();
}

void Unattended::OnTasksAdded(int, int) {
  FollowTasks();
}

void Unattended::OnTasksRemoved(const std::vector<int>&) {
  FollowTasks();
}

void Unattended::OnTaskTurn(int row, TaskTurn turn) {
  const DownloadTask* task = tasks_.At(row);
  // Turns are recorded only while an act is chosen. A failure alone does not set finishedSince_,
  // so a run in which every task fails begins no countdown.
  if (task != nullptr && Chosen() != WhenDone::kNothing) {
    if (turn == TaskTurn::kFinished) finishedSince_ = true;
    if (turn == TaskTurn::kFailed) failedSince_.insert(task->info.id);
  }
  FollowTasks();
}

void Unattended::OnSettingChanged(SettingKind kind) {
  // Limits matter as well, since FollowSpeed takes the usual speed from them.
  if (kind != SettingKind::kUnattended && kind != SettingKind::kLimits) return;
  FollowSpeed(WeekMinuteOf(clock_()));
  FollowTasks();
}

// Awake while any task downloads or waits its turn; the countdown while
// none does, once one finished since the choice; a task that starts again
// stops it.
void Unattended::FollowTasks() {
  const int active = CountTasks(tasks_).active;
  const bool awake = settings_.Unattended().keepAwake && active > 0;
  // The power control is called only when the answer changes, not at each tick.
  if (awake != awake_) {
    awake_ = awake;
    power_.KeepAwake(awake);
  }
  if (countdown_ && active > 0) {
    EndCountdown();
  } else if (!countdown_ && active == 0 && finishedSince_ &&
             Chosen() != WhenDone::kNothing) {
    BeginCountdown();
  }
}

void Unattended::BeginCountdown() {
  WhenDoneCountdown countdown{
      Chosen(), clock_() + wxTimeSpan::Seconds(kCountdownSeconds), {}};
  // Ids are kept rather than rows, which shift. A task removed since, or no longer failed after
  // another try, is left out of the list.
  for (const wxString& id : failedSince_) {
    const DownloadTask* task = tasks_.WithId(id);
    if (task != nullptr && task->info.Failed()) {
      countdown.failed.push_back(task->info.name);
    }
  }
  countdown_ = countdown;
  if (listener_ != nullptr) listener_->OnCountdown(countdown_);
}

void Unattended::EndCountdown() {
  countdown_.reset();
  if (listener_ != nullptr) listener_->OnCountdown(countdown_);
}

// Acted once, the choice goes back to Nothing before the act, which may
// end the program.
void Unattended::Act() {
  // Copied first, because Choose ends the countdown and empties countdown_.
  const WhenDone action = countdown_->action;
  Choose(WhenDone::kNothing);
  if (action == WhenDone::kQuit) {
    quit_();
  } else if (IsPowerAction(action)) {
    power_.Do(PowerActionOf(action));
  }
}

void Unattended::StartScheduled() {
  tasks_.StartAll();
  const WhenDone after = settings_.Unattended().schedule.whenDone;
  // A schedule without an act of its own leaves the person's choice as it is; one with an act
  // replaces it.
  if (after != WhenDone::kNothing) Choose(after);
}

// A clock put back, or a program asleep for a week and more, replays no
// week: the window is read as it is now.
void Unattended::RunSchedule(const wxDateTime& now) {
  const std::optional<wxDateTime> last = lastTick_;
  // Moved on before any return, so the next tick measures from this one even after the clock went
  // back.
  lastTick_ = now;
  if (!last || now < *last) return;
  const Schedule schedule = settings_.Unattended().schedule;
  // Minutes of the week wrap round, so a gap of eight days would look like one day to
  // ScheduleActBetween.
  if (now - *last >= wxTimeSpan::Days(7)) {
    if (InScheduleWindow(schedule, WeekMinuteOf(now))) StartScheduled();
    return;
  }
  switch (
      ScheduleActBetween(schedule, WeekMinuteOf(*last), WeekMinuteOf(now))) {
    case ScheduleAct::kStart:
      StartScheduled();
      break;
    case ScheduleAct::kPause:
      tasks_.PauseAll();
      break;
    case ScheduleAct::kNone:
      break;
  }
}

void Unattended::FollowSpeed(WeekMinute now) {
  const UnattendedSettings settings = settings_.Unattended();
  const bool slow = SlowModeHolds(settings.slow, now);
  if (slowHolds_ != slow) {
    slowHolds_ = slow;
    if (listener_ != nullptr) listener_->OnSlowMode(slow);
  }
  const std::int64_t usual = settings_.Limits().totalBytesPerSecond;
  const std::int64_t holds = SpeedThatHolds(usual, settings, now);
  // An empty value is passed when the usual speed applies, including when a slow or scheduled
  // speed happens to equal it.
  tasks_.HoldSpeed(holds == usual ? std::nullopt
                                  : std::optional<std::int64_t>(holds));
}
