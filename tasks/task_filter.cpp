/*
 * Picks the tasks a filtered list shows and counts the tasks in each state. ShownRows keeps a row
 * that passes both IsInState and MatchesWords. CountTasks uses the same state test, so its counts
 * equal the lengths of the lists when no words are given.
 */
#include "tasks/task_filter.h"

#include <wx/tokenzr.h>

#include "tasks/download_task.h"
#include "tasks/task_manager.h"

// Failed is no status of its own but a paused task with a failure recorded. The paused case
// therefore excludes it, and no task counts as both.
bool IsInState(const DownloadTask& task, TaskShown state) {
  const TaskStatus status = task.Status();
  switch (state) {
    case TaskShown::kAll:
      return true;
    case TaskShown::kActive:
      return status == TaskStatus::kDownloading ||
             status == TaskStatus::kQueued;
    case TaskShown::kPaused:
      return status == TaskStatus::kPause && !task.info.Failed();
    case TaskShown::kFinished:
      return status == TaskStatus::kFinished;
    case TaskShown::kFailed:
      return status == TaskStatus::kPause && task.info.Failed();
  }
  return false;
}

// Every word must occur in the name or the address, in any order and without case. The words "cats
// mp4" match a task named "Cats.mp4", and words left empty match every task.
bool MatchesWords(const DownloadTask& task, const wxString& words) {
  // A yt-dlp task's address is its page's, the one the user gave.
  const wxString address =
      task.info.page.empty() ? task.info.url : task.info.page;
  const wxString name = (task.info.name + task.info.type).Lower();
  const wxString where = address.Lower();
  // wxTOKEN_STRTOK drops empty tokens, so repeated or outer spaces add no words.
  wxStringTokenizer tokens(words.Lower(), " \t\r\n", wxTOKEN_STRTOK);
  while (tokens.HasMoreTokens()) {
    const wxString word = tokens.GetNextToken();
    if (!name.Contains(word) && !where.Contains(word)) return false;
  }
  return true;
}

int TaskCounts::Of(TaskShown state) const {
  switch (state) {
    case TaskShown::kAll:
      return all;
    case TaskShown::kActive:
      return active;
    case TaskShown::kPaused:
      return paused;
    case TaskShown::kFinished:
      return finished;
    case TaskShown::kFailed:
      return failed;
  }
  return 0;
}

bool TaskCounts::operator==(const TaskCounts& other) const {
  return all == other.all && active == other.active && paused == other.paused &&
         finished == other.finished && failed == other.failed;
}

TaskCounts CountTasks(const TaskManager& tasks) {
  TaskCounts counts;
  for (int row = 0; row < tasks.Count(); ++row) {
    const DownloadTask& task = *tasks.At(row);
    ++counts.all;
    // The bool adds 0 or 1.
    counts.active += IsInState(task, TaskShown::kActive);
    counts.paused += IsInState(task, TaskShown::kPaused);
    counts.finished += IsInState(task, TaskShown::kFinished);
    counts.failed += IsInState(task, TaskShown::kFailed);
  }
  return counts;
}

// Rows come out ascending, as queue order.
std::vector<int> ShownRows(const TaskManager& tasks, TaskShown state,
                           const wxString& words) {
  std::vector<int> rows;
  for (int row = 0; row < tasks.Count(); ++row) {
    const DownloadTask& task = *tasks.At(row);
    if (IsInState(task, state) && MatchesWords(task, words)) {
      rows.push_back(row);
    }
  }
  return rows;
}
