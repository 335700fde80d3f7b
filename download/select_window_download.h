// SelectWindowDOWNLOAD: the download list (window 2005). Owns the
// DownloadTask of each row; shows what the download threads report; adds
// the tasks that New Task confirms. GUI thread.
#ifndef DOWNLOAD_SELECT_WINDOW_DOWNLOAD_H
#define DOWNLOAD_SELECT_WINDOW_DOWNLOAD_H

#include <wx/menu.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "download_limits.h"
#include "download_task.h"
#include "download_worker.h"
#include "select_window.h"
#include "task_grid_table.h"
#include "task_info.h"
#include "task_row.h"

class SelectWindowDOWNLOAD : public SelectWindow {
 public:
  SelectWindowDOWNLOAD(wxBitmap* background, wxWindow* parent, wxWindowID id,
                       const wxPoint& pos, const wxSize& size, long style);
  ~SelectWindowDOWNLOAD() override;

  // The list's four columns, as TaskGridTable::kColumns gives them.
  void AddColumns();
  // The list at the window's new scale: its new piece of the face and
  // place, with row heights, column widths and icons for the scale; its
  // tasks and their downloads go on.
  void FollowScale(wxBitmap* background, const wxRect& rect);
  // fields: url, name, process, output, type, suffix, status, and
  // optionally the picture's name, the page and the format of a yt-dlp
  // task.
  void AddTaskRow(const wxArrayString& fields);
  void AddTaskRow(const TaskRow& fields);
  // Many rows at once, as at start-up.
  void AddTaskRows(const std::vector<TaskRow>& rows);

  int GetRowCount() const override;
  wxString GetRowName(int row) const override;
  int GetSelectedRows(wxArrayInt& rows) const override;
  wxString GetCellText(int row, int col) const override;
  int GetCurrentIndex() const override { return -1; }
  void OnCellRender(DhGridCellRenderCommandEvent& event) override;

  // What the New Task command runs: the main frame's New Task flow.
  void SetNewTaskOpener(std::function<void()> open) {
    openNewTask_ = std::move(open);
  }
  // Tasks that New Task, a playlist or --add confirmed: each named so that
  // no listed or existing file is overwritten, all stored in one write of
  // the task list, and started (queued beyond the limit).
  void AddNewTasks(std::vector<TaskInfo> tasks);

  // One of the list's commands (ListCommand).
  void RunCommand(int id);
  void Toggle(int row);
  // Space: pauses the selected tasks when any of them runs, else continues
  // them.
  void PauseOrContinueSelected();
  // The limits of running downloads from now on; queued tasks start when
  // they leave room.
  void SetLimits(const DownloadLimits& limits);
  // The popup menu as it would be shown now.
  wxMenu* NewPopupMenu() const;

  DownloadTask* GetTask(int row) const;
  // The list's download threads; the frame stops them when the program
  // closes.
  DownloadThreads& Downloads() { return threads_; }
  ZqGridCellRenderer* ProcessRenderer(int row) const;
  const wxBitmap* StatusIcon(int row) const;
  // The row's picture, loaded now if it has not been drawn yet.
  const wxBitmap* Preview(int row);

 private:
  void BindCommands();
  void OnCommand(wxCommandEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnCellClick(wxGridEvent& event);
  void OnCellDoubleClick(wxGridEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);

  void Start(DownloadTask& task);
  void StartTasks(const std::vector<DownloadTask*>& tasks);
  void Launch(DownloadTask& task);
  void Queue(DownloadTask& task);
  void StartQueued();
  int CountRunning() const;
  std::vector<DownloadTask*> TasksOf(const wxArrayInt& rows,
                                     bool (*test)(TaskStatus)) const;
  void Pause(DownloadTask& task);
  void DownloadSelected();
  void PauseSelected();
  void DeleteSelected();
  void ClearAll();
  void StartAll();
  void PauseAll();
  void OpenFile();
  void OpenFolder();
  void Move(bool up);
  void RemoveRows(const std::vector<int>& rows);
  void Swap(int a, int b);
  void Renumber(int first, int end);
  void Tell(const wxString& text);
  bool Ask(const wxString& text);
  std::set<wxString> ListedPaths() const;

  const wxBitmap* IconOf(TaskStatus status) const;
  void SetStatusIcon(int row, const wxBitmap* icon);
  const wxBitmap* PictureNamed(const wxString& name);
  bool HasRows() const { return table_->Count() > 0; }
  DownloadTask& TaskAt(int row) const { return *table_->At(row).task; }
  // The listed task with that id; null when it has left the list.
  DownloadTask* TaskWithId(const wxString& id) const;

  TaskGridTable* table_;
  std::map<wxString, DownloadTask*> listedById_;
  DownloadLimits limits_;
  std::function<void()> openNewTask_;
  int currentRow_ = -1;
  std::unique_ptr<wxBitmap> downloadIcon_, pauseIcon_, failIcon_, finishIcon_;
  std::unique_ptr<wxBitmap> defaultPreview_;
  void SizeRowsAndColumns();
  void ReloadIcons();
  // Pictures by name: rows of one picture share it.
  std::map<wxString, std::unique_ptr<wxBitmap>> thumbnails_;
  // Last, so that its threads have ended before the rest goes.
  DownloadThreads threads_;
};

#endif
