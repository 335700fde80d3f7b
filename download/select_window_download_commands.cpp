// The download list's commands: what the toolbar, the popup menu, keys and
// cell clicks ask of the tasks.
#include <wx/msgdlg.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "app_util.h"
#include "browser_launcher.h"
#include "domain_config.h"
#include "download_worker.h"
#include "file_naming.h"
#include "select_window_download.h"
#include "task_row.h"
#include "user_messages.h"
#include "window_ids.h"
#include "ytdlp_runner.h"
#include "zq_grid_cell_renderer.h"

void SelectWindowDOWNLOAD::BindCommands() {
  Bind(wxEVT_MENU, &SelectWindowDOWNLOAD::OnCommand, this,
       ListCommand::kNewTask, ListCommand::kMoveDown);
  grid_->Bind(wxEVT_GRID_SELECT_CELL, &SelectWindowDOWNLOAD::OnSelectCell,
              this);
  grid_->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &SelectWindowDOWNLOAD::OnCellClick,
              this);
  grid_->Bind(wxEVT_GRID_CELL_LEFT_DCLICK,
              &SelectWindowDOWNLOAD::OnCellDoubleClick, this);
  grid_->GetGridWindow()->Bind(wxEVT_RIGHT_DOWN,
                               &SelectWindowDOWNLOAD::OnRightDown, this);
  grid_->GetGridWindow()->Bind(wxEVT_KEY_DOWN, &SelectWindowDOWNLOAD::OnKey,
                               this);
}

void SelectWindowDOWNLOAD::OnCommand(wxCommandEvent& event) {
  RunCommand(event.GetId());
}

void SelectWindowDOWNLOAD::RunCommand(int id) {
  switch (id) {
    case ListCommand::kNewTask:
      if (openNewTask_) openNewTask_();
      break;
    case ListCommand::kDownload:
      DownloadSelected();
      break;
    case ListCommand::kPause:
      PauseSelected();
      break;
    case ListCommand::kDelete:
      DeleteSelected();
      break;
    case ListCommand::kSelectAll:
      grid_->SelectAll();
      break;
    case ListCommand::kClearAll:
      ClearAll();
      break;
    case ListCommand::kStartAll:
      StartAll();
      break;
    case ListCommand::kPauseAll:
      PauseAll();
      break;
    case ListCommand::kOpenFile:
      OpenFile();
      break;
    case ListCommand::kOpenFolder:
      OpenFolder();
      break;
    case ListCommand::kMoveUp:
      Move(true);
      break;
    case ListCommand::kMoveDown:
      Move(false);
      break;
    default:
      break;
  }
}

void SelectWindowDOWNLOAD::Tell(const wxString& text) {
  UserMessages::Get().MessageBox(text, AppUtil::GetProductName(),
                                 wxOK | wxICON_INFORMATION, this);
}

bool SelectWindowDOWNLOAD::Ask(const wxString& text) {
  return UserMessages::Get().Confirm(text, AppUtil::GetProductName(),
                                     wxOK | wxCANCEL | wxICON_INFORMATION,
                                     this) != wxID_CANCEL;
}

std::set<wxString> SelectWindowDOWNLOAD::ListedPaths() const {
  std::set<wxString> paths;
  for (int row = 0; row < table_->Count(); ++row) {
    paths.insert(TaskAt(row).FilePath());
  }
  return paths;
}

void SelectWindowDOWNLOAD::AddNewTasks(std::vector<TaskInfo> tasks) {
  std::set<wxString> taken = ListedPaths();
  std::vector<TaskRow> rows;
  rows.reserve(tasks.size());
  for (TaskInfo& task : tasks) {
    FileNameLimits limits = FileNameLimits::ForThisSystem();
    if (task.IsYtdlpTask()) limits.reservedUnits = kYtdlpWorkingNameUnits;
    const FileNameParts parts = UniqueFileName(
        task.output, task.name, task.type, task.suffix, taken, limits);
    task.name = parts.name;
    task.type = parts.type;
    taken.insert(TaskFilePath(task.output, task.name, task.type, task.suffix));
    rows.push_back(TaskRow{task, StatusText(TaskStatus::kPause)});
  }
  if (theDomainConfig != nullptr) theDomainConfig->AddTasks(tasks);
  const int first = table_->Count();
  AddTaskRows(rows);
  std::vector<DownloadTask*> added;
  for (int row = first; row < table_->Count(); ++row) {
    added.push_back(&TaskAt(row));
  }
  StartTasks(added);
  grid_->Refresh();
}

namespace {

// Running, or waiting for a free place to run.
bool IsActive(TaskStatus status) {
  return status == TaskStatus::kDownloading || status == TaskStatus::kQueued;
}

bool IsPaused(TaskStatus status) {
  return status == TaskStatus::kPause;
}

}  // namespace

void SelectWindowDOWNLOAD::Start(DownloadTask& task) {
  StartTasks({&task});
}

// Starts the tasks in order while the limit leaves places; the others wait,
// queued, for a running one to end.
void SelectWindowDOWNLOAD::StartTasks(const std::vector<DownloadTask*>& tasks) {
  const int limit = RunningLimit(limits_);
  int running = CountRunning();
  for (DownloadTask* task : tasks) {
    if (running >= limit) {
      Queue(*task);
      continue;
    }
    Launch(*task);
    ++running;
  }
}

void SelectWindowDOWNLOAD::Launch(DownloadTask& task) {
  SetStatusIcon(task.row, downloadIcon_.get());
  task.SetStatus(TaskStatus::kDownloading);
  threads_.Start(task);
}

void SelectWindowDOWNLOAD::Queue(DownloadTask& task) {
  task.SetStatus(TaskStatus::kQueued);
  SetStatusIcon(task.row, pauseIcon_.get());
  table_->At(task.row).progress->SetStatusText(wxGetTranslation("Queued"));
  grid_->RefreshCell(task.row, TaskGridTable::kProcessColumn);
}

// The queued tasks that the limit now leaves room for, in list order.
void SelectWindowDOWNLOAD::StartQueued() {
  int room = RunningLimit(limits_) - CountRunning();
  for (int row = 0; row < table_->Count() && room > 0; ++row) {
    if (TaskAt(row).Status() != TaskStatus::kQueued) continue;
    Launch(TaskAt(row));
    --room;
  }
}

int SelectWindowDOWNLOAD::CountRunning() const {
  int running = 0;
  for (int row = 0; row < table_->Count(); ++row) {
    running += TaskAt(row).Status() == TaskStatus::kDownloading;
  }
  return running;
}

void SelectWindowDOWNLOAD::SetLimits(const DownloadLimits& limits) {
  limits_ = limits;
  threads_.SetLimits(limits);
  StartQueued();
}

void SelectWindowDOWNLOAD::Pause(DownloadTask& task) {
  if (task.Status() == TaskStatus::kQueued) {
    table_->At(task.row).progress->SetStatusText("Pause");
    grid_->RefreshCell(task.row, TaskGridTable::kProcessColumn);
  }
  SetStatusIcon(task.row, pauseIcon_.get());
  task.SetStatus(TaskStatus::kPause);
}

// The tasks of the rows (ascending) whose status passes the test.
std::vector<DownloadTask*> SelectWindowDOWNLOAD::TasksOf(
    const wxArrayInt& rows, bool (*test)(TaskStatus)) const {
  std::vector<DownloadTask*> tasks;
  for (const int row : rows) {
    if (test(TaskAt(row).Status())) tasks.push_back(&TaskAt(row));
  }
  return tasks;
}

void SelectWindowDOWNLOAD::DownloadSelected() {
  if (!HasRows()) return;
  wxArrayInt rows;
  if (GetSelectedRows(rows) == 0)
    return Tell("Download failed! No selected file!");
  StartTasks(TasksOf(rows, IsPaused));
}

void SelectWindowDOWNLOAD::PauseSelected() {
  if (!HasRows()) return;
  wxArrayInt rows;
  if (GetSelectedRows(rows) == 0)
    return Tell("Paused failed! No selected file!");
  for (DownloadTask* task : TasksOf(rows, IsActive)) Pause(*task);
}

void SelectWindowDOWNLOAD::PauseOrContinueSelected() {
  wxArrayInt rows;
  GetSelectedRows(rows);
  const std::vector<DownloadTask*> active = TasksOf(rows, IsActive);
  if (active.empty()) return StartTasks(TasksOf(rows, IsPaused));
  for (DownloadTask* task : active) Pause(*task);
}

void SelectWindowDOWNLOAD::Toggle(int row) {
  DownloadTask* task = GetTask(row);
  if (task == nullptr || task->Status() == TaskStatus::kFinished) return;
  if (task->Status() == TaskStatus::kPause) {
    Start(*task);
  } else {
    Pause(*task);
  }
}

void SelectWindowDOWNLOAD::StartAll() {
  wxArrayInt all(table_->Count());
  std::iota(all.begin(), all.end(), 0);
  StartTasks(TasksOf(all, IsPaused));
}

void SelectWindowDOWNLOAD::PauseAll() {
  for (int row = 0; row < table_->Count(); ++row) {
    if (IsActive(TaskAt(row).Status())) Pause(TaskAt(row));
  }
}

// Takes the rows out of the list and, in one change, out of the task list
// file; rows are in ascending order.
void SelectWindowDOWNLOAD::RemoveRows(const std::vector<int>& rows) {
  for (const int row : rows) {
    TaskAt(row).SetStatus(TaskStatus::kPause);
    TaskAt(row).control->removed = true;
  }
  grid_->ClearSelection();
  if (theDomainConfig != nullptr) {
    std::vector<wxString> ids;
    ids.reserve(rows.size());
    for (const int row : rows) ids.push_back(TaskAt(row).id);
    theDomainConfig->RemoveTasks(ids);
  }
  for (const TaskGridTable::Row& removed : table_->RemoveRows(rows)) {
    listedById_.erase(removed.task->id);
  }
  Renumber(0, table_->Count());
  grid_->Refresh();
}

void SelectWindowDOWNLOAD::Renumber(int first, int end) {
  for (int row = first; row < end; ++row) TaskAt(row).row = row;
}

void SelectWindowDOWNLOAD::DeleteSelected() {
  if (!HasRows()) return;
  wxArrayInt rows;
  if (GetSelectedRows(rows) == 0)
    return Tell("Delete failed! No selected file!");
  if (!Ask("Are you sure you want to remove the selected items from the "
           "list?")) {
    return;
  }
  RemoveRows(std::vector<int>(rows.begin(), rows.end()));
}

void SelectWindowDOWNLOAD::ClearAll() {
  if (!HasRows()) return;
  if (!Ask("Are you sure you want to clear all the items from the list?"))
    return;
  std::vector<int> all(table_->Count());
  std::iota(all.begin(), all.end(), 0);
  RemoveRows(all);
}

void SelectWindowDOWNLOAD::OpenFile() {
  const DownloadTask* task = GetTask(currentRow_);
  if (task == nullptr || task->Status() != TaskStatus::kFinished) return;
  BrowserLauncher::Get().OpenFile(task->FilePath());
}

void SelectWindowDOWNLOAD::OpenFolder() {
  if (DownloadTask* task = GetTask(currentRow_)) {
    AppUtil::OpenFolder(task->outputDir);
  }
}

void SelectWindowDOWNLOAD::Move(bool up) {
  if (!HasRows()) return Tell("Move failed! No file!");
  wxArrayInt rows;
  const int selected = GetSelectedRows(rows);
  if (selected == 0) return Tell("Move failed! No selected file!");
  if (selected > 1) {
    return Tell(up ? "Move up failed! Please select one file!"
                   : "Move down failed! Please select one file!");
  }
  const int row = rows[0];
  const int other = up ? row - 1 : row + 1;
  if (other < 0 || other >= table_->Count()) return;
  Swap(other, row);
}

void SelectWindowDOWNLOAD::Swap(int a, int b) {
  if (theDomainConfig != nullptr) {
    theDomainConfig->MoveTaskDown(TaskAt(std::min(a, b)).id);
  }
  table_->SwapRows(a, b);
  Renumber(std::min(a, b), std::max(a, b) + 1);
  grid_->ClearSelection();
  grid_->SelectRow(a);
  grid_->Refresh();
}

wxMenu* SelectWindowDOWNLOAD::NewPopupMenu() const {
  auto* menu = new wxMenu;
  wxArrayInt rows;
  if (GetSelectedRows(rows) == 1) {
    if (TaskAt(rows[0]).Status() == TaskStatus::kFinished)
      menu->Append(ListCommand::kOpenFile, wxGetTranslation("Open File"));
    menu->Append(ListCommand::kOpenFolder, "Open Folder");
    menu->AppendSeparator();
  }
  menu->Append(ListCommand::kStartAll, "Start All");
  menu->Append(ListCommand::kPauseAll, "Pause All");
  menu->AppendSeparator();
  menu->Append(ListCommand::kDelete, "Delete");
  menu->Append(ListCommand::kClearAll, "Clear All");
  menu->AppendSeparator();
  menu->Append(ListCommand::kMoveUp, "Move Up");
  menu->Append(ListCommand::kMoveDown, "Move Down");
  menu->Append(ListCommand::kSelectAll, "Select All");
  return menu;
}

void SelectWindowDOWNLOAD::OnRightDown(wxMouseEvent& event) {
  std::unique_ptr<wxMenu> menu(NewPopupMenu());
  PopupMenu(menu.get(), ScreenToClient(grid_->GetGridWindow()->ClientToScreen(
                            event.GetPosition())));
}

void SelectWindowDOWNLOAD::OnKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == 'A' && event.ControlDown()) {
    RunCommand(ListCommand::kSelectAll);
  } else if (event.GetKeyCode() == WXK_DELETE) {
    RunCommand(ListCommand::kDelete);
  } else if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers()) {
    PauseOrContinueSelected();
  } else {
    event.Skip();
  }
}

void SelectWindowDOWNLOAD::OnSelectCell(wxGridEvent& event) {
  currentRow_ = event.GetRow();
  event.Skip();
}

void SelectWindowDOWNLOAD::OnCellClick(wxGridEvent& event) {
  const DownloadTask* task = GetTask(event.GetRow());
  if (event.GetCol() == TaskGridTable::kStatusColumn && task != nullptr) {
    if (task->Status() == TaskStatus::kFinished) return;
    Toggle(event.GetRow());
  }
  event.Skip();
}

void SelectWindowDOWNLOAD::OnCellDoubleClick(wxGridEvent& event) {
  const DownloadTask* task = GetTask(event.GetRow());
  if (event.GetCol() != TaskGridTable::kStatusColumn && task != nullptr) {
    if (task->Status() == TaskStatus::kFinished) return;
    Toggle(event.GetRow());
  }
  event.Skip();
}
