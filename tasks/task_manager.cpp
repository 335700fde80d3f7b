/*
 * Owns the list of tasks and takes each through queued, running and paused within the limit on
 * running downloads. New tasks get an id and a free file name, are stored, then listed and
 * started. Threads report back by events: OnReport updates the task and tells the listeners, and a
 * thread's end lets queued tasks start. A task's row equals its index in tasks_, and byId_ points
 * at the same objects, so adding, removing and moving must keep all three in step.
 */
#include "tasks/task_manager.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "download_report_event.h"
#include "file_naming.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/ytdlp_runner.h"

namespace {

// Running, or waiting for a free place to run.
bool IsActive(TaskStatus status) {
  return status == TaskStatus::kDownloading || status == TaskStatus::kQueued;
}

bool IsPaused(TaskStatus status) {
  return status == TaskStatus::kPause;
}

// A progress report's numbers as the texts of progress take them.
ProgressFigures FiguresOf(const DownloadReportEvent& event) {
  ProgressFigures figures{event.downloaded, event.total, std::nullopt};
  // A negative speed means unknown and leaves the rate unset. The time left is kept only along
  // with a speed.
  if (event.bytesPerSecond >= 0) {
    figures.rate = TransferRate{
        static_cast<std::uint64_t>(event.bytesPerSecond), std::nullopt};
    if (event.secondsLeft >= 0) figures.rate->secondsLeft = event.secondsLeft;
  }
  return figures;
}

}  // namespace

TaskManager::TaskManager(DomainConfig& store, const SessionProxy& proxy)
    : store_(store), threads_(store, proxy, *this) {
  Bind(EVT_DOWNLOAD_REPORT, &TaskManager::OnReport, this);
}

TaskManager::~TaskManager() {
  // The settings are still called here, so they must outlive this manager.
  if (followed_ != nullptr) followed_->RemoveListener(this);
  threads_.StopAll();
}

void TaskManager::FollowLimitsOf(ProgramSettings& settings) {
  followed_ = &settings;
  settings.AddListener(this);
  SetLimits(settings.Limits());
}

void TaskManager::OnSettingChanged(SettingKind kind) {
  if (kind == SettingKind::kLimits && followed_ != nullptr) {
    SetLimits(followed_->Limits());
  }
}

void TaskManager::AddListener(TaskListener* listener) {
  listeners_.push_back(listener);
}

void TaskManager::RemoveListener(TaskListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener),
                   listeners_.end());
}

// Restored tasks take their status from the stored progress text. They are neither written back to
// the store nor started here.
void TaskManager::Restore() {
  std::deque<TaskInfo> stored = store_.TakeLoadedTasks();
  Append(stored, true);
}

std::set<std::string> TaskManager::ListedArchiveKeys() const {
  std::set<std::string> keys;
  for (const auto& task : tasks_) {
    if (!task->info.archive.empty())
      keys.insert(task->info.archive.utf8_string());
  }
  return keys;
}

std::set<wxString> TaskManager::ListedPaths() const {
  std::set<wxString> paths;
  for (const auto& task : tasks_) paths.insert(task->FilePath());
  return paths;
}

// Ids and names are settled before anything is stored, so the store and the list hold the same
// ones.
void TaskManager::AddNewTasks(std::vector<TaskInfo> tasks) {
  std::set<wxString> taken = ListedPaths();
  // Ids given within this batch, which byId_ learns only in Append. Without it, two copies in one
  // call would share an id.
  std::set<wxString> ids;
  const wxString now = AddedNow();
  for (TaskInfo& task : tasks) {
    if (task.added.empty()) task.added = now;
    // Changes find their task by id: copies of one task are tasks apart.
    while (task.id.empty() || WithId(task.id) != nullptr ||
           !ids.insert(task.id).second) {
      task.id = NewTaskId();
    }
    FileNameLimits limits = FileNameLimits::ForThisSystem();
    limits.reservedUnits =
        task.IsYtdlpTask() ? kYtdlpWorkingNameUnits : kPartialNameUnits;
    const FileNameParts parts = UniqueFileName(
        task.output, task.name, task.type, task.suffix, taken, limits);
    task.name = parts.name;
    task.type = parts.type;
    // Tasks later in the batch must see this path as taken, as its file need not exist yet.
    taken.insert(TaskFilePath(task.output, task.name, task.type, task.suffix));
  }
  // Must come before Append, which swaps the contents out of tasks.
  store_.AddTasks(tasks);
  const int first = Count();
  Append(tasks, false);
  std::vector<DownloadTask*> added;
  for (int row = first; row < Count(); ++row) added.push_back(At(row));
  StartTasks(added);
}

template <typename Tasks>
void TaskManager::Append(Tasks& tasks, bool restored) {
  // Listeners hear nothing of an empty batch.
  if (tasks.empty()) return;
  const int first = Count();
  tasks_.reserve(tasks_.size() + tasks.size());
  for (TaskInfo& info : tasks) {
    const TaskStatus status =
        restored ? RestoredStatus(info.process) : TaskStatus::kPause;
    // Count() is read before the push, so it is the new task's index.
    tasks_.push_back(std::make_unique<DownloadTask>(status, Count()));
    tasks_.back()->info.swap(info);
    // Filed after the swap, which brings in the task's own info.
    byId_[tasks_.back()->Id()] = tasks_.back().get();
  }
  // One call for the whole batch, made once every new row can be looked up.
  for (TaskListener* listener : listeners_) {
    listener->OnTasksAdded(first, Count() - first);
  }
}

// Rows outside the list give nullptr, which MoveDown and TasksOf rely on.
DownloadTask* TaskManager::At(int row) const {
  return row >= 0 && row < Count() ? tasks_[row].get() : nullptr;
}

DownloadTask* TaskManager::WithId(const wxString& id) const {
  const auto found = byId_.find(id);
  return found != byId_.end() ? found->second : nullptr;
}

wxString TaskManager::NextFolder() const {
  return store_.GetLastOutputDir();
}

int TaskManager::CountRunning() const {
  return static_cast<int>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) {
        return task->Status() == TaskStatus::kDownloading;
      }));
}

void TaskManager::Tell(int row, TaskTurn turn) {
  for (TaskListener* listener : listeners_) listener->OnTaskTurn(row, turn);
}

// Starts the tasks in order while the limit leaves places; the others wait,
// queued, for a running one to end.
void TaskManager::StartTasks(const std::vector<DownloadTask*>& tasks) {
  // Done first, so listeners told of the start no longer find the task failed.
  ForgetFailures(tasks);
  const int limit = RunningLimit(limits_);
  // Counted once and then kept up by hand. With a limit of 3 and 2 running, the first of two tasks
  // is launched and the second queued.
  int running = CountRunning();
  for (DownloadTask* task : tasks) {
    if (running >= limit) {
      task->SetStatus(TaskStatus::kQueued);
      Tell(task->row, TaskTurn::kQueued);
      continue;
    }
    Launch(*task);
    ++running;
  }
}

// A task started again is failed no more; one write for them all.
void TaskManager::ForgetFailures(const std::vector<DownloadTask*>& tasks) {
  std::vector<wxString> ids;
  for (DownloadTask* task : tasks) {
    if (!task->info.Failed()) continue;
    task->info.failure.clear();
    ids.push_back(task->Id());
  }
  if (!ids.empty()) store_.ClearFailures(ids);
}

void TaskManager::Launch(DownloadTask& task) {
  // Set before the thread starts, so CountRunning includes the task at once.
  task.SetStatus(TaskStatus::kDownloading);
  Tell(task.row, TaskTurn::kStarted);
  threads_.Start(task);
}

// The queued tasks that the limit now leaves room for, in list order.
void TaskManager::StartQueued() {
  // Can be negative after the limit is lowered: 2 allowed with 4 running gives -2. Then nothing
  // starts, and the running tasks go on.
  int room = RunningLimit(limits_) - CountRunning();
  for (int row = 0; row < Count() && room > 0; ++row) {
    if (tasks_[row]->Status() != TaskStatus::kQueued) continue;
    Launch(*tasks_[row]);
    --room;
  }
}

// A queued task has no thread to stop: it is paused at once.
void TaskManager::PauseTask(DownloadTask& task) {
  // Read before the status changes. A running task is only pausing until its thread reports back,
  // and OnReport then tells listeners that it is paused.
  const bool queued = task.Status() == TaskStatus::kQueued;
  task.SetStatus(TaskStatus::kPause);
  Tell(task.row, queued ? TaskTurn::kPaused : TaskTurn::kPausing);
}

// Rows outside the list are skipped. The tasks are chosen before the caller changes any status, so
// one change can't affect the choice of the next.
std::vector<DownloadTask*> TaskManager::TasksOf(
    const std::vector<int>& rows, bool (*test)(TaskStatus)) const {
  std::vector<DownloadTask*> tasks;
  for (const int row : rows) {
    DownloadTask* task = At(row);
    if (task != nullptr && test(task->Status())) tasks.push_back(task);
  }
  return tasks;
}

std::vector<int> TaskManager::AllRows() const {
  std::vector<int> all(tasks_.size());
  std::iota(all.begin(), all.end(), 0);
  return all;
}

void TaskManager::Start(const std::vector<int>& rows) {
  StartTasks(TasksOf(rows, IsPaused));
}

// Needs a paused task that has a page to get a new address from and that yt-dlp doesn't handle.
bool TaskManager::CanRefreshAddress(int row) const {
  const DownloadTask* task = At(row);
  return task != nullptr && IsPaused(task->Status()) &&
         !task->info.page.empty() && !task->info.IsYtdlpTask();
}

void TaskManager::RefreshAddress(const std::vector<int>& rows) {
  std::vector<DownloadTask*> tasks;
  for (const int row : rows) {
    if (!CanRefreshAddress(row)) continue;
    tasks.push_back(At(row));
    // Set before StartTasks, as the thread may start running within that call.
    tasks.back()->control->refreshFirst = true;
  }
  StartTasks(tasks);
}

void TaskManager::Pause(const std::vector<int>& rows) {
  for (DownloadTask* task : TasksOf(rows, IsActive)) PauseTask(*task);
}

// One active task among the rows is enough to pause. With one running and one paused row, the
// first is paused and the second left alone.
void TaskManager::PauseOrContinue(const std::vector<int>& rows) {
  if (TasksOf(rows, IsActive).empty()) return Start(rows);
  Pause(rows);
}

void TaskManager::StartAll() {
  Start(AllRows());
}

void TaskManager::PauseAll() {
  Pause(AllRows());
}

void TaskManager::RemoveFinished() {
  std::vector<int> rows;
  for (const auto& task : tasks_) {
    if (task->Status() == TaskStatus::kFinished) rows.push_back(task->row);
  }
  if (!rows.empty()) Remove(rows);
}

void TaskManager::Remove(const std::vector<int>& rows) {
  std::vector<wxString> ids;
  std::vector<int> removed;
  for (const int row : rows) {
    DownloadTask* task = At(row);
    // The removed flag also catches a row given twice, so {3, 3} removes one task.
    if (task == nullptr || task->control->removed) continue;
    task->SetStatus(TaskStatus::kPause);
    task->control->removed = true;
    ids.push_back(task->Id());
    removed.push_back(row);
  }
  if (removed.empty()) return;
  store_.RemoveTasks(ids);
  // Goes before the tasks are destroyed, so byId_ holds no pointer to a dead one.
  for (const wxString& id : ids) byId_.erase(id);
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const std::unique_ptr<DownloadTask>& task) {
                                return task->control->removed.load();
                              }),
               tasks_.end());
  // Rows after a gap move up: removing row 1 of four tasks leaves rows 0 to 2.
  Renumber(0, Count());
  // Listeners get the row numbers from before the removal, ascending: {4, 1} arrives as {1, 4}.
  std::sort(removed.begin(), removed.end());
  for (TaskListener* listener : listeners_) listener->OnTasksRemoved(removed);
}

void TaskManager::MoveDown(int row) {
  // The last row has nothing below it and stays. To move a task up, call this with the row above
  // it.
  if (At(row) == nullptr || At(row + 1) == nullptr) return;
  store_.MoveTaskDown(tasks_[row]->Id());
  // Only the owning pointers change places, so the pointers in byId_ stay right.
  std::swap(tasks_[row], tasks_[row + 1]);
  Renumber(row, row + 2);
  for (TaskListener* listener : listeners_) {
    listener->OnTasksSwapped(row, row + 1);
  }
}

void TaskManager::Renumber(int first, int end) {
  for (int row = first; row < end; ++row) tasks_[row]->row = row;
}

// limits_ keeps the limits as set, while the threads get them with any held speed applied. A
// raised limit may leave room, hence StartQueued.
void TaskManager::SetLimits(const DownloadLimits& limits) {
  limits_ = limits;
  threads_.SetLimits(LimitsThatHold());
  StartQueued();
}

DownloadLimits TaskManager::LimitsThatHold() const {
  DownloadLimits holding = limits_;
  if (heldSpeed_) holding.totalBytesPerSecond = *heldSpeed_;
  return holding;
}

// The held speed replaces the total limit until an empty value lets it go. Setting limits
// meanwhile doesn't undo it.
void TaskManager::HoldSpeed(std::optional<std::int64_t> bytesPerSecond) {
  if (heldSpeed_ == bytesPerSecond) return;
  heldSpeed_ = bytesPerSecond;
  SetLimits(limits_);
}

void TaskManager::SetRetryPolicy(const RetryPolicy& policy) {
  threads_.SetRetryPolicy(policy);
}

void TaskManager::StopAll() {
  threads_.StopAll();
}

void TaskManager::OnReport(DownloadReportEvent& event) {
  // Comes before the lookup, since the thread of a task already removed also frees a place.
  if (event.kind == kReportThreadEnded) return StartQueued();
  DownloadTask* task = WithId(event.taskId);
  // Reports can arrive after their task was removed, and are dropped.
  if (task == nullptr) return;
  switch (event.kind) {
    case kReportProgress:
      task->figures = FiguresOf(event);
      for (TaskListener* listener : listeners_) {
        listener->OnTaskProgress(task->row, task->figures);
      }
      break;
    case kReportPaused:
      // A task started again meanwhile is no longer paused.
      if (task->Status() == TaskStatus::kPause) {
        Tell(task->row, TaskTurn::kPaused);
      }
      break;
    case kReportFailed:
      task->info.failure = event.GetString();
      Tell(task->row, TaskTurn::kFailed);
      break;
    case kReportDiskFull:
      // As with kReportPaused, a task started again meanwhile gets no such notice.
      if (task->Status() == TaskStatus::kPause) {
        Tell(task->row, TaskTurn::kNoRoom);
      }
      break;
    case kReportAddressChanged:
      task->info.url = event.GetString();
      break;
    case kReportRenamed:
      task->info.suffix = event.GetString();
      Tell(task->row, TaskTurn::kRenamed);
      break;
    case kReportFinished:
      // Only a task with an archive key is recorded, and before listeners hear that it finished.
      if (archive_ != nullptr && !task->info.archive.empty()) {
        archive_->Record(task->info.archive.utf8_string());
      }
      Tell(task->row, TaskTurn::kFinished);
      break;
    default:
      break;
  }
}
