// SelectWindowDOWNLOAD: the download list (window 2005), a view of the task
// manager: it shows the manager's tasks and what their downloads report,
// and sends the user's commands to the manager. It owns no task, thread or
// store. Screen readers read it as a list of one line a task. GUI thread.
#ifndef DOWNLOAD_SELECT_WINDOW_DOWNLOAD_H
#define DOWNLOAD_SELECT_WINDOW_DOWNLOAD_H

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "download/select_window.h"
#include "download/task_filter_bar.h"
#include "download/task_grid_table.h"
#include "tasks/task_manager.h"
#include "tasks/task_view.h"
#include "tasks/unattended.h"
#include "tasks/window_layout.h"
#include "window/base/accessible_face.h"

class SelectWindowDOWNLOAD : public SelectWindow,
                             public AccessibleFace,
                             private TaskListener {
 public:
  // Shows tasks' tasks from the start; tasks outlives the window.
  SelectWindowDOWNLOAD(TaskManager& tasks, wxBitmap* background,
                       wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style);
  ~SelectWindowDOWNLOAD() override;

  // The list's columns, as TaskColumnList() gives them.
  void AddColumns();
  // The list in a face built again, for another scale or look: its new
  // piece of the face and place, with row heights, column widths, icons
  // and colours for them; its tasks and their downloads go on.
  void FollowFace(wxBitmap* background, const wxRect& rect);
  // The list of a window that grew: at rect, on background, which it takes.
  void Place(wxBitmap* background, const wxRect& rect);

  int GetRowCount() const override;
  wxString GetRowName(int row) const override;
  int GetSelectedRows(wxArrayInt& rows) const override;
  wxString GetCellText(int row, int col) const override;
  int GetCurrentIndex() const override { return -1; }

  // What the New Task command runs: the main frame's New Task flow.
  void SetNewTaskOpener(std::function<void()> open) {
    openNewTask_ = std::move(open);
  }

  // One of the list's commands (ListCommand).
  void RunCommand(int id);
  void Toggle(int row);
  // Space: pauses the selected tasks when any of them runs, else continues
  // them.
  void PauseOrContinueSelected();
  // The popup menu as it would be shown now.
  wxMenu* NewPopupMenu() const;

  // Which tasks the list shows, and in which order: the rows of every
  // other call are the shown ones.
  void ShowState(TaskShown state);
  void ShowWords(const wxString& words);
  void SortBy(const TaskSort& sort);
  const TaskView& View() const { return view_; }
  TaskFilterBar* FilterBar() const { return filterBar_; }
  // The line under the list, and the one in its middle when it shows no
  // row.
  wxStaticText* StatusLine() const { return statusLine_; }
  wxStaticText* EmptyNote() const { return emptyNote_; }
  void FocusSearch() { filterBar_->FocusSearch(); }
  // The columns in the order, widths and choice given, and the sort.
  void UseLayout(const std::vector<ColumnLayout>& columns,
                 const TaskSort& sort);
  // The columns as the user has them now.
  std::vector<ColumnLayout> ColumnsNow() const { return columns_; }
  // What runs unattended, in the menu and the status line; it outlives
  // the list.
  void UseUnattended(Unattended& unattended) { unattended_ = &unattended; }
  // Lower rows, more of them shown (the header's menu).
  void UseCompactRows(bool compact);
  bool CompactRows() const { return compactRows_; }
  // Told when the user moved, sized, showed or hid a column, sorted, or
  // made the rows compact.
  void SetLayoutWatcher(std::function<void()> watch) {
    watchLayout_ = std::move(watch);
  }
  // The header's menu: the columns that may be shown or hidden, and
  // compact rows.
  wxMenu* NewHeaderMenu() const;
  void ShowColumn(TaskColumn column, bool shown);
  // A click on the header of col.
  void ClickHeader(int col);
  // The status line's figures as they are now.
  void ShowStatus();
  // Told when the counts of the states or the shown rows may have changed.
  void SetViewWatcher(std::function<void()> watch) {
    watchView_ = std::move(watch);
  }

  TaskManager& Tasks() const { return tasks_; }
  DownloadTask* GetTask(int row) const { return tasks_.At(view_.TaskRow(row)); }
  ZqGridCellRenderer* ProcessRenderer(int row) const;
  const wxBitmap* StatusIcon(int row) const;
  // The row's picture, loaded now if it has not been drawn yet.
  const wxBitmap* Preview(int row);

  wxString AccessibleName() const override;
  // How the list is sorted.
  wxString AccessibleDescription() const override;
  AccessibleRole GetAccessibleRole() const override {
    return AccessibleRole::kList;
  }
  int AccessibleRowCount() const override { return GetRowCount(); }
  wxString AccessibleRowText(int row) const override;
  bool IsAccessibleRowSelected(int row) const override;

 private:
  void OnTasksAdded(int first, int count) override;
  void OnTasksRemoved(const std::vector<int>& rows) override;
  void OnTasksSwapped(int a, int b) override;
  void OnTaskTurn(int row, TaskTurn turn) override;
  void OnTaskProgress(int row, const ProgressFigures& figures) override;
  TaskGridTable::Row RowOf(const DownloadTask& task) const;
  // The view taken up again, the selected tasks kept selected.
  void UpdateView();
  // Once for any number of turns in a row, a turn later.
  void UpdateViewSoon();
  void RefreshTaskCell(int taskRow, int col);
  void BuildBars();
  void TakeTextColours();
  void PlaceEmptyNote();
  void BindHeader();
  void ApplyColumns();
  void ShowSortIndicator();
  void TakeColumnOrder();
  void TakeColumnWidth(int col);
  void TellLayout();
  // "downloading", "queued", "paused", "failed" or "finished".
  wxString StateOf(int row) const;

  void BindCommands();
  void OnCommand(wxCommandEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnCellClick(wxGridEvent& event);
  void OnCellDoubleClick(wxGridEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void ShowPopupMenu(const wxPoint& onScreen);
  void ShowPopupMenuAtCurrentRow();
  static bool MovesTheCurrentRow(const wxKeyEvent& event);
  void SelectCurrentRowAfterTheMove();
  void GoToRow(int row);
  void OnKey(wxKeyEvent& event);

  std::vector<int> SelectedRows() const;
  std::vector<int> ShownTaskRows() const;
  void StartAll();
  void PauseAll();
  void DownloadSelected();
  void PauseSelected();
  void DeleteSelected();
  void ClearAll();
  void OpenFile();
  void OpenFolder();
  void Move(bool up);
  void Tell(const wxString& text);
  bool Ask(const wxString& text);

  const wxBitmap* IconOf(TaskStatus status) const;
  void SetStatusIcon(int row, const wxBitmap* icon);
  void SetProgressText(int row, const wxString& text);
  const wxBitmap* PictureNamed(const wxString& name);
  bool HasRows() const { return table_->Count() > 0; }

  TaskManager& tasks_;
  Unattended* unattended_ = nullptr;
  TaskView view_;
  TaskGridTable* table_;
  TaskFilterBar* filterBar_ = nullptr;
  wxStaticText* statusLine_ = nullptr;
  wxStaticText* emptyNote_ = nullptr;
  wxTimer statusTimer_;
  std::function<void()> watchView_;
  std::function<void()> watchLayout_;
  // In the order shown, widths in layout units.
  std::vector<ColumnLayout> columns_ = FirstColumns();
  bool compactRows_ = false;
  bool viewUpdateDue_ = false;
  std::function<void()> openNewTask_;
  int currentRow_ = -1;
  std::unique_ptr<wxBitmap> downloadIcon_, pauseIcon_, failIcon_, finishIcon_;
  std::unique_ptr<wxBitmap> defaultPreview_;
  void SizeRowsAndColumns();
  void ReloadIcons();
  // Pictures by name: rows of one picture share it.
  std::map<wxString, std::unique_ptr<wxBitmap>> thumbnails_;
};

#endif
