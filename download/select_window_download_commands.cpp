// The download list's commands: what the toolbar, the popup menu, keys and
// cell clicks ask of the tasks.
#include <wx/msgdlg.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "app_util.h"
#include "browser_launcher.h"
#include "select_window_download.h"
#include "user_messages.h"
#include "window_ids.h"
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
      tasks_.StartAll();
      break;
    case ListCommand::kPauseAll:
      tasks_.PauseAll();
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

std::vector<int> SelectWindowDOWNLOAD::SelectedRows() const {
  wxArrayInt rows;
  GetSelectedRows(rows);
  return std::vector<int>(rows.begin(), rows.end());
}

void SelectWindowDOWNLOAD::DownloadSelected() {
  if (!HasRows()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return Tell("Download failed! No selected file!");
  tasks_.Start(rows);
}

void SelectWindowDOWNLOAD::PauseSelected() {
  if (!HasRows()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return Tell("Paused failed! No selected file!");
  tasks_.Pause(rows);
}

void SelectWindowDOWNLOAD::PauseOrContinueSelected() {
  tasks_.PauseOrContinue(SelectedRows());
}

void SelectWindowDOWNLOAD::Toggle(int row) {
  tasks_.PauseOrContinue({row});
}

void SelectWindowDOWNLOAD::DeleteSelected() {
  if (!HasRows()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return Tell("Delete failed! No selected file!");
  if (!Ask("Are you sure you want to remove the selected items from the "
           "list?")) {
    return;
  }
  tasks_.Remove(rows);
}

void SelectWindowDOWNLOAD::ClearAll() {
  if (!HasRows()) return;
  if (!Ask("Are you sure you want to clear all the items from the list?"))
    return;
  std::vector<int> all(table_->Count());
  std::iota(all.begin(), all.end(), 0);
  tasks_.Remove(all);
}

void SelectWindowDOWNLOAD::OpenFile() {
  const DownloadTask* task = GetTask(currentRow_);
  if (task == nullptr || task->Status() != TaskStatus::kFinished) return;
  BrowserLauncher::Get().OpenFile(task->FilePath());
}

void SelectWindowDOWNLOAD::OpenFolder() {
  if (const DownloadTask* task = GetTask(currentRow_)) {
    AppUtil::OpenFolder(task->info.output);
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
  tasks_.MoveDown(std::min(row, other));
  grid_->ClearSelection();
  grid_->SelectRow(other);
}

wxMenu* SelectWindowDOWNLOAD::NewPopupMenu() const {
  auto* menu = new wxMenu;
  wxArrayInt rows;
  if (GetSelectedRows(rows) == 1) {
    if (GetTask(rows[0])->Status() == TaskStatus::kFinished)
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
  TellAccessibleRowSelected(*grid_->GetGridWindow(), currentRow_);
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
