// TaskView: the rows a list shows of the manager's tasks: those of one
// state whose name or address holds the words typed, in the order of a
// column or the queue's. It maps a shown row to its task's row and back;
// Update takes up the tasks as they are now (added, removed, moved, turned
// to another state). Window-free.
#ifndef TASKS_TASK_VIEW_H
#define TASKS_TASK_VIEW_H

#include <wx/string.h>

#include <vector>

#include "tasks/task_columns.h"
#include "tasks/task_filter.h"

class TaskManager;

class TaskView {
 public:
  explicit TaskView(const TaskManager& tasks) : tasks_(tasks) {}

  void SetState(TaskShown state) { state_ = state; }
  void SetWords(const wxString& words) { words_ = words; }
  void SetSort(const TaskSort& sort) { sort_ = sort; }
  TaskShown State() const { return state_; }
  const wxString& Words() const { return words_; }
  const TaskSort& Sort() const { return sort_; }
  // Every task shown, in the queue's order: nothing filtered, no sort.
  bool ShowsAllInQueueOrder() const;

  // False when the same rows are shown in the same order as before.
  bool Update();

  int Count() const { return static_cast<int>(shown_.size()); }
  // The task's row of a shown row; -1 beyond the shown ones.
  int TaskRow(int shown) const;
  // The shown row of a task's row; -1 when it is not shown.
  int ShownRow(int taskRow) const;
  std::vector<int> TaskRows(const std::vector<int>& shown) const;

 private:
  const TaskManager& tasks_;
  TaskShown state_ = TaskShown::kAll;
  wxString words_;
  TaskSort sort_;
  std::vector<int> shown_;
  std::vector<int> shownOf_;
};

#endif
