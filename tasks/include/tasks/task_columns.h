// The download list's columns as data: what each shows of a task, as text
// and as the key it sorts by, and the order of rows a sort gives. The queue's
// own order (which task starts next) is the default sort. Window-free.
#ifndef TASKS_TASK_COLUMNS_H
#define TASKS_TASK_COLUMNS_H

#include <wx/string.h>

#include <cstdint>
#include <vector>

class DownloadTask;
class TaskManager;

// In the list's first order; kQueue is no column but the queue's order.
enum class TaskColumn {
  kStatus,
  kPreview,
  kName,
  kProgress,
  kSize,
  kSpeed,
  kTimeLeft,
  kAdded,
  kSource,
  kFolder,
  kQueue
};

struct TaskColumnInfo {
  TaskColumn column;
  // The stored name, which does not change with the language.
  const char* key;
  const char* label;
  // In layout units.
  int width;
  bool shownAtFirst;
};
// The columns in their first order.
const std::vector<TaskColumnInfo>& TaskColumnList();
const TaskColumnInfo* ColumnWithKey(const wxString& key);

struct TaskSort {
  TaskColumn column = TaskColumn::kQueue;
  bool descending = false;

  bool operator==(const TaskSort& other) const {
    return column == other.column && descending == other.descending;
  }
};
// A click on a column's header: sorted by it, then the other way, then
// back to the queue's order.
TaskSort NextSortOnClick(const TaskSort& now, TaskColumn clicked);

// The task's site: the host of its page, or of its stream when it has none.
wxString SourceOf(const DownloadTask& task);
// The file's whole size in bytes; 0 while unknown.
std::uint64_t SizeOf(const DownloadTask& task);
// The text a column's cell shows; "" for the pictures and the progress bar.
wxString ColumnText(const DownloadTask& task, TaskColumn column);

// rows (of tasks) sorted as sort asks, ties kept in queue order.
void SortRows(const TaskManager& tasks, std::vector<int>& rows,
              const TaskSort& sort);

#endif
