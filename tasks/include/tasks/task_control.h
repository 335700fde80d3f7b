// TaskControl: what the download list and a task's download thread share:
// the task's state as commands set it, its removal, and the claim that lets
// one thread at a time work on it. Both hold it; it is freed when the list
// has dropped the task and the thread has ended.
#ifndef TASKS_TASK_CONTROL_H
#define TASKS_TASK_CONTROL_H

#include <atomic>
#include <mutex>

// kQueued: started, waiting for a place under the limit of running
// downloads; it has no thread.
enum class TaskStatus { kDownloading, kPause, kFinished, kQueued };

class TaskControl {
 public:
  explicit TaskControl(TaskStatus initial) : status(initial) {}

  std::atomic<TaskStatus> status;
  // Taken out of the list: the thread stops and stores nothing more.
  std::atomic<bool> removed{false};
  // Its next start asks its page for a fresh address first.
  std::atomic<bool> refreshFirst{false};

  // At most one thread works on a task: a start that comes while its
  // thread still runs is carried out by that thread when it ends.
  bool ClaimThread();
  bool ContinueOrReleaseThread();

 private:
  std::mutex threadMutex_;
  bool threadRunning_ = false;
  bool startPending_ = false;
};

#endif
