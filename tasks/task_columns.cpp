/*
 * Turns download tasks into table cells and puts the table's rows in order. ColumnText gives a
 * cell's text, and SortRows orders row numbers by keys from the same helpers, so size, speed and
 * time left are shown and sorted by one figure. Keys are read once per row, as text or as 64-bit
 * numbers, before any sorting. NextSortOnClick steps through the sort states that header clicks
 * lead to.
 */
#include "tasks/task_columns.h"

#include <wx/uri.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

#include "tasks/download_task.h"
#include "tasks/progress_format.h"
#include "tasks/task_manager.h"

// Built on the first call and kept until the program ends, so pointers into it stay valid. The
// queue order, TaskColumn::kQueue, is a way to sort with no entry here.
const std::vector<TaskColumnInfo>& TaskColumnList() {
  static const std::vector<TaskColumnInfo> infos = {
      {TaskColumn::kStatus, "status", "Status", 45, true},
      {TaskColumn::kPreview, "preview", "Preview", 65, true},
      {TaskColumn::kName, "name", "Name", 180, true},
      {TaskColumn::kProgress, "progress", "Process", 322, true},
      {TaskColumn::kSize, "size", "Size", 80, true},
      {TaskColumn::kSpeed, "speed", "Speed", 80, true},
      {TaskColumn::kTimeLeft, "time-left", "Time left", 90, true},
      {TaskColumn::kAdded, "added", "Added", 130, true},
      {TaskColumn::kSource, "source", "Source", 130, true},
      {TaskColumn::kFolder, "folder", "Folder", 200, false},
  };
  return infos;
}

// The result points into the static list and must not be freed; a key that no column has gives
// nullptr.
const TaskColumnInfo* ColumnWithKey(const wxString& key) {
  for (const TaskColumnInfo& info : TaskColumnList()) {
    if (key == info.key) return &info;
  }
  return nullptr;
}

// Repeated clicks on one column go round three states. Clicking Name three times from another
// column's sort gives ascending, then descending, then the default TaskSort.
TaskSort NextSortOnClick(const TaskSort& now, TaskColumn clicked) {
  // A picture is nothing to sort by.
  if (clicked == TaskColumn::kPreview) return now;
  if (now.column != clicked) return {clicked, false};
  if (!now.descending) return {clicked, true};
  return TaskSort();
}

// The page counts before the file's own url. Lower case lets hosts sort without regard to case,
// and an address without a server gives an empty text.
wxString SourceOf(const DownloadTask& task) {
  const wxString& address =
      task.info.page.empty() ? task.info.url : task.info.page;
  return wxURI(address).GetServer().Lower();
}

std::uint64_t SizeOf(const DownloadTask& task) {
  // A total reported by the running download wins over the stored text.
  if (task.figures.total > 0) return task.figures.total;
  unsigned long long stored = 0;
  // ToULongLong can leave a partial number behind when it fails, so its result decides; unreadable
  // text counts as 0, which ColumnText shows as blank.
  return task.info.size.ToULongLong(&stored) ? stored : 0;
}

namespace {

int PercentOf(const DownloadTask& task) {
  // Tested before the figures, so a finished task is at 100 whatever they say.
  if (task.Status() == TaskStatus::kFinished) return 100;
  if (task.figures.downloaded > 0) {
    return ProgressPercent(task.figures.downloaded, task.figures.total);
  }
  // With no bytes reported yet, the stored progress text still tells how far the task got.
  return SplitStoredProgress(task.info.process).percent;
}

// Bytes a second while it downloads, else none.
std::uint64_t SpeedOf(const DownloadTask& task) {
  if (task.Status() != TaskStatus::kDownloading || !task.figures.rate) return 0;
  return task.figures.rate->bytesPerSecond;
}

// Unknown sorts after every known time.
std::int64_t SecondsLeftOf(const DownloadTask& task) {
  if (task.Status() == TaskStatus::kDownloading && task.figures.rate &&
      task.figures.rate->secondsLeft) {
    return *task.figures.rate->secondsLeft;
  }
  // ColumnText tests for this same value to leave the cell blank, so the two must change together.
  return std::numeric_limits<std::int64_t>::max();
}

// Downloading, queued, paused, failed, finished.
int StateRank(const DownloadTask& task) {
  switch (task.Status()) {
    case TaskStatus::kDownloading:
      return 0;
    case TaskStatus::kQueued:
      return 1;
    case TaskStatus::kFinished:
      return 4;
    // Any other status ranks as paused, and a recorded failure moves it one place further back.
    default:
      return task.info.Failed() ? 3 : 2;
  }
}

std::int64_t NumberKey(const DownloadTask& task, TaskColumn column) {
  switch (column) {
    case TaskColumn::kStatus:
      return StateRank(task);
    case TaskColumn::kProgress:
      return PercentOf(task);
    case TaskColumn::kSize:
      return static_cast<std::int64_t>(SizeOf(task));
    case TaskColumn::kSpeed:
      return static_cast<std::int64_t>(SpeedOf(task));
    case TaskColumn::kTimeLeft:
      return SecondsLeftOf(task);
    // A column without a number of its own sorts by row, which is the queue's order.
    default:
      return task.row;
  }
}

// Must agree with TextKey: a column added here without a case there would sort by name.
bool SortsByText(TaskColumn column) {
  return column == TaskColumn::kName || column == TaskColumn::kAdded ||
         column == TaskColumn::kSource || column == TaskColumn::kFolder;
}

// Compared without case; the added date's text sorts as its moment, and a
// task without one first.
std::wstring TextKey(const DownloadTask& task, TaskColumn column) {
  switch (column) {
    case TaskColumn::kAdded:
      return task.info.added.ToStdWstring();
    case TaskColumn::kSource:
      return SourceOf(task).ToStdWstring();
    case TaskColumn::kFolder:
      return task.info.output.Lower().ToStdWstring();
    default:
      return (task.info.name + task.info.type).Lower().ToStdWstring();
  }
}

// Sorts positions instead of the rows, since keys[i] belongs to rows[i]. Rows {0, 2, 5} with keys
// {30, 10, 20} give the order {1, 2, 0} and so the rows {2, 5, 0}.
template <typename Key>
void SortByKeys(std::vector<int>& rows, const std::vector<Key>& keys,
                bool descending) {
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&keys, descending](std::size_t a, std::size_t b) {
                     // Descending swaps the operands instead of reversing the result, so tasks
                     // with equal keys stay in queue order both ways.
                     return descending ? keys[b] < keys[a] : keys[a] < keys[b];
                   });
  std::vector<int> sorted;
  sorted.reserve(rows.size());
  for (std::size_t index : order) sorted.push_back(rows[index]);
  rows = std::move(sorted);
}

}  // namespace

// Status, preview and progress have no text here and fall to the empty default, as do unknown
// sizes, speeds and times.
wxString ColumnText(const DownloadTask& task, TaskColumn column) {
  switch (column) {
    case TaskColumn::kName:
      return task.info.name + task.info.type;
    case TaskColumn::kSize: {
      const std::uint64_t size = SizeOf(task);
      return size > 0 ? FormatSize(size) : wxString();
    }
    case TaskColumn::kSpeed: {
      const std::uint64_t speed = SpeedOf(task);
      return speed > 0 ? FormatSize(speed) + "/s" : wxString();
    }
    case TaskColumn::kTimeLeft: {
      const std::int64_t left = SecondsLeftOf(task);
      return left == std::numeric_limits<std::int64_t>::max()
                 ? wxString()
                 : FormatDuration(static_cast<std::int32_t>(left));
    }
    case TaskColumn::kAdded: {
      // A stored date that can't be parsed leaves the cell blank, though TextKey still sorts by
      // its raw text.
      const wxDateTime added = AddedMoment(task.info.added);
      return added.IsValid() ? added.Format("%Y-%m-%d %H:%M") : wxString();
    }
    case TaskColumn::kSource:
      return SourceOf(task);
    case TaskColumn::kFolder:
      return task.info.output;
    default:
      return wxString();
  }
}

// Reorders rows in place. Each entry must be a row of the list, as the result of At is used
// without a null test.
void SortRows(const TaskManager& tasks, std::vector<int>& rows,
              const TaskSort& sort) {
  // Rows come in queue order; the queue's order is kept as it is, or
  // reversed.
  std::sort(rows.begin(), rows.end());
  if (sort.column == TaskColumn::kQueue) {
    if (sort.descending) std::reverse(rows.begin(), rows.end());
    return;
  }
  if (SortsByText(sort.column)) {
    // Filled in the order of rows, as SortByKeys pairs the two by position.
    std::vector<std::wstring> keys;
    keys.reserve(rows.size());
    for (int row : rows) keys.push_back(TextKey(*tasks.At(row), sort.column));
    return SortByKeys(rows, keys, sort.descending);
  }
  std::vector<std::int64_t> keys;
  keys.reserve(rows.size());
  for (int row : rows) keys.push_back(NumberKey(*tasks.At(row), sort.column));
  SortByKeys(rows, keys, sort.descending);
}
