/*
 * Maps between the rows a person sees and the rows of the task list, after filtering and sorting.
 * Update rebuilds two tables that are each other's inverse, and the lookups read them as they
 * stood at the last Update.
 */
#include "tasks/task_view.h"

#include <algorithm>

#include "tasks/task_manager.h"

bool TaskView::ShowsAllInQueueOrder() const {
  return state_ == TaskShown::kAll && words_.Strip(wxString::both).empty() &&
         sort_ == TaskSort();
}

bool TaskView::Update() {
  std::vector<int> rows = ShownRows(tasks_, state_, words_);
  SortRows(tasks_, rows, sort_);
  // The count is compared too: a task added but filtered out leaves the shown rows equal.
  const bool changed =
      rows != shown_ || static_cast<int>(shownOf_.size()) != tasks_.Count();
  shown_ = std::move(rows);
  shownOf_.assign(tasks_.Count(), -1);
  for (int shown = 0; shown < Count(); ++shown) shownOf_[shown_[shown]] = shown;
  return changed;
}

int TaskView::TaskRow(int shown) const {
  return shown >= 0 && shown < Count() ? shown_[shown] : -1;
}

int TaskView::ShownRow(int taskRow) const {
  return taskRow >= 0 && taskRow < static_cast<int>(shownOf_.size())
             ? shownOf_[taskRow]
             : -1;
}

// Rows out of range are dropped; the rest come back in task order, not in the order shown.
std::vector<int> TaskView::TaskRows(const std::vector<int>& shown) const {
  std::vector<int> rows;
  for (int row : shown) {
    if (TaskRow(row) >= 0) rows.push_back(TaskRow(row));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}
