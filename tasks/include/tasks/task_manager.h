// TaskManager: the tasks without a window. Owns every task in memory, in
// list order, with its state; names new tasks uniquely, stores every
// change in the task store, starts downloads under the running limit and
// queues the rest, and owns the download threads, whose reports it takes
// on the GUI thread and passes on to its listeners. Everything that adds
// tasks (New Task, playlists, --add, the instance channel) calls it; the
// download list is one of its listeners. GUI thread.
#ifndef TASKS_TASK_MANAGER_H
#define TASKS_TASK_MANAGER_H

#include <wx/event.h>

#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "tasks/download_limits.h"
#include "tasks/download_task.h"
#include "tasks/download_worker.h"
#include "tasks/program_settings.h"
#include "tasks/progress_format.h"
#include "tasks/task_info.h"

class DomainConfig;
class DownloadArchive;
class DownloadReportEvent;

// A turn in a task's life, as listeners are told it.
enum class TaskTurn {
  kStarted,   // its download runs
  kQueued,    // started, waiting for a place under the limit
  kPausing,   // told to pause; its download has not stopped yet
  kPaused,    // not running, and not finished
  kFailed,    // its download gave up; it waits like a paused one
  kNoRoom,    // paused because the disk holding its file is full
  kFinished,  // its file is whole
  kRenamed    // a yt-dlp merge gave its file another suffix
};

// Whoever shows the tasks. Rows are the manager's places; every call comes
// on the GUI thread, after the manager's own state has changed.
class TaskListener {
 public:
  virtual ~TaskListener() = default;
  // The tasks at [first, first + count) were appended.
  virtual void OnTasksAdded(int first, int count) = 0;
  // The tasks at those rows (ascending, as they were) left the list.
  virtual void OnTasksRemoved(const std::vector<int>& rows) = 0;
  // The tasks at rows a and b changed places.
  virtual void OnTasksSwapped(int a, int b) = 0;
  virtual void OnTaskTurn(int row, TaskTurn turn) = 0;
  virtual void OnTaskProgress(int row, const ProgressFigures& figures) = 0;
};

class TaskManager : public wxEvtHandler, public SettingsListener {
 public:
  // store: where every change is kept; proxy: what the downloads go
  // through. Both outlive the manager.
  TaskManager(DomainConfig& store, const SessionProxy& proxy);
  // Stops the downloads and waits for their threads.
  ~TaskManager() override;
  TaskManager(const TaskManager&) = delete;
  TaskManager& operator=(const TaskManager&) = delete;

  // Finished tasks' videos are written into archive from now on; it
  // outlives the manager.
  void RecordFinishedIn(DownloadArchive& archive) { archive_ = &archive; }
  void AddListener(TaskListener* listener);
  void RemoveListener(TaskListener* listener);

  // The store's tasks, paused or finished, none started; as at start-up.
  void Restore();
  // Tasks that New Task, a playlist or --add confirmed: each named so that
  // no listed or existing file is overwritten, all stored in one write,
  // and started (queued beyond the limit).
  void AddNewTasks(std::vector<TaskInfo> tasks);

  // Commands on rows (ascending): paused ones start (queued beyond the
  // limit), running or queued ones pause.
  void Start(const std::vector<int>& rows);
  void Pause(const std::vector<int>& rows);
  // Paused or failed rows whose stream came from a watch page start with a
  // fresh address from that page.
  void RefreshAddress(const std::vector<int>& rows);
  // Whether a row's task can be refreshed so.
  bool CanRefreshAddress(int row) const;
  // Pauses the rows when any of them runs or waits, else starts them.
  void PauseOrContinue(const std::vector<int>& rows);
  void StartAll();
  void PauseAll();
  // Takes the rows out of the list and, in one write, out of the store.
  void Remove(const std::vector<int>& rows);
  // Takes every finished task out so, their files staying.
  void RemoveFinished();
  // Swaps the task at row with the one after it.
  void MoveDown(int row);

  // The limits of running downloads from now on; queued tasks start when
  // they leave room.
  void SetLimits(const DownloadLimits& limits);
  // A total speed that holds over the limits' own until told otherwise
  // (none: theirs again); running downloads follow it at once.
  void HoldSpeed(std::optional<std::int64_t> bytesPerSecond);
  // The limits the downloads keep to now, a held speed in them.
  DownloadLimits LimitsThatHold() const;
  // The limits of settings, now and whenever they change; settings
  // outlive the manager.
  void FollowLimitsOf(ProgramSettings& settings);
  void OnSettingChanged(SettingKind kind) override;
  void SetRetryPolicy(const RetryPolicy& policy);
  // The program closes: every download stores its progress and stops;
  // returns when no thread runs. Nothing starts afterwards.
  void StopAll();
  bool IsIdle() const { return threads_.IsIdle(); }

  int Count() const { return static_cast<int>(tasks_.size()); }
  // Null for a row outside the list.
  DownloadTask* At(int row) const;
  // The listed task with that id; null when it has left the list.
  DownloadTask* WithId(const wxString& id) const;
  int CountRunning() const;
  // Where the next downloads go, as New Task proposes.
  wxString NextFolder() const;
  // The record's lines of the listed tasks' videos, finished or not.
  std::set<std::string> ListedArchiveKeys() const;

 private:
  // Takes the tasks' records over, leaving them empty.
  template <typename Tasks>
  void Append(Tasks& tasks, bool restored);
  void StartTasks(const std::vector<DownloadTask*>& tasks);
  void ForgetFailures(const std::vector<DownloadTask*>& tasks);
  void Launch(DownloadTask& task);
  void StartQueued();
  void PauseTask(DownloadTask& task);
  std::vector<DownloadTask*> TasksOf(const std::vector<int>& rows,
                                     bool (*test)(TaskStatus)) const;
  std::vector<int> AllRows() const;
  std::set<wxString> ListedPaths() const;
  void Renumber(int first, int end);
  void OnReport(DownloadReportEvent& event);
  void Tell(int row, TaskTurn turn);

  DomainConfig& store_;
  std::vector<std::unique_ptr<DownloadTask>> tasks_;
  std::unordered_map<wxString, DownloadTask*> byId_;
  std::vector<TaskListener*> listeners_;
  DownloadArchive* archive_ = nullptr;
  DownloadLimits limits_;
  std::optional<std::int64_t> heldSpeed_;
  ProgramSettings* followed_ = nullptr;
  // Last, so that its threads have ended before the rest goes.
  DownloadThreads threads_;
};

#endif
