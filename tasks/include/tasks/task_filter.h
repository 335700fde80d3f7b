// Which of the manager's tasks a list shows: those in one state (all,
// active: downloading or queued, paused, finished, failed) whose name or
// address holds every word typed, in any case; and how many are in each
// state. Window-free.
#ifndef TASKS_TASK_FILTER_H
#define TASKS_TASK_FILTER_H

#include <wx/string.h>

#include <vector>

class DownloadTask;
class TaskManager;

enum class TaskShown { kAll, kActive, kPaused, kFinished, kFailed };

// A failed task counts as failed, not as paused.
bool IsInState(const DownloadTask& task, TaskShown state);
// Words: separated by white space; none matches every task.
bool MatchesWords(const DownloadTask& task, const wxString& words);

struct TaskCounts {
  int all = 0;
  int active = 0;
  int paused = 0;
  int finished = 0;
  int failed = 0;

  int Of(TaskShown state) const;
  bool operator==(const TaskCounts& other) const;
};

TaskCounts CountTasks(const TaskManager& tasks);

// The rows shown, in list order.
std::vector<int> ShownRows(const TaskManager& tasks, TaskShown state,
                           const wxString& words);

#endif
