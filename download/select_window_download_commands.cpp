// The download list's commands: what the toolbar, the popup menu, keys and
// cell clicks ask of the tasks.
#include <wx/msgdlg.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "core/app_util.h"
#include "core/browser_launcher.h"
#include "core/user_messages.h"
#include "core/window_ids.h"
#include "download/select_window_download.h"
#include "download/unattended_menu.h"
#include "window/base/zq_grid_cell_renderer.h"

// Turns menu items, keys and mouse clicks into calls on tasks_, which starts, pauses, moves and
// removes the downloads. Menu ids and several keys meet in RunCommand. Rows of the grid are rows
// of the view, which can be sorted or leave tasks out, while tasks_ counts in the queue's order;
// view_ translates with TaskRow and TaskRows, and back with ShownRow, so a grid row must pass
// through it before it reaches tasks_. Opening a file or folder goes by currentRow_, which
// OnSelectCell keeps, and not by the selection.
void SelectWindowDOWNLOAD::BindCommands() {
  Bind(wxEVT_MENU, &SelectWindowDOWNLOAD::OnCommand, this,
       ListCommand::kNewTask, ListCommand::kRemoveFinished);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        // NewPopupMenu leaves these items out under the same condition.
        if (unattended_ == nullptr) return;
        RunUnattendedItem(*unattended_, event.GetId(), event.IsChecked());
        ShowStatus();
      },
      UnattendedItem::kFirstWhenDone, UnattendedItem::kWatchClipboard);
  grid_->Bind(wxEVT_GRID_SELECT_CELL, &SelectWindowDOWNLOAD::OnSelectCell,
              this);
  grid_->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &SelectWindowDOWNLOAD::OnCellClick,
              this);
  grid_->Bind(wxEVT_GRID_CELL_LEFT_DCLICK,
              &SelectWindowDOWNLOAD::OnCellDoubleClick, this);
  // Mouse and key events go to the inner window that draws the cells and do not travel up to the
  // grid, so they are bound there.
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
    case ListCommand::kRemoveFinished:
      tasks_.RemoveFinished();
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
    case ListCommand::kRefreshAddress:
      tasks_.RefreshAddress(SelectedRows());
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
  // Whatever answer is not wxID_CANCEL counts as consent.
  return UserMessages::Get().Confirm(text, AppUtil::GetProductName(),
                                     wxOK | wxCANCEL | wxICON_INFORMATION,
                                     this) != wxID_CANCEL;
}

// Of the tasks, ascending.
std::vector<int> SelectWindowDOWNLOAD::SelectedRows() const {
  wxArrayInt rows;
  GetSelectedRows(rows);
  return view_.TaskRows(std::vector<int>(rows.begin(), rows.end()));
}

// Numbers the grid's rows 0 to Count() - 1 and translates them: with three rows shown, {0, 1, 2}
// becomes the queue rows of those three tasks.
std::vector<int> SelectWindowDOWNLOAD::ShownTaskRows() const {
  std::vector<int> shown(table_->Count());
  std::iota(shown.begin(), shown.end(), 0);
  return view_.TaskRows(shown);
}

void SelectWindowDOWNLOAD::DownloadSelected() {
  if (!HasRows()) return;
  const std::vector<int> rows = SelectedRows();
  // An empty list is passed over in silence; only a missing selection in a filled list earns a
  // message.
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

// Takes a row of the grid; one that the view maps to no task is ignored.
void SelectWindowDOWNLOAD::Toggle(int row) {
  if (view_.TaskRow(row) >= 0) tasks_.PauseOrContinue({view_.TaskRow(row)});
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
  // Only the shown tasks go; those the view leaves out stay in the list. The rows are read after
  // the answer, not before the question.
  tasks_.Remove(ShownTaskRows());
}

// Every task when the list shows them all, else the shown ones.
void SelectWindowDOWNLOAD::StartAll() {
  if (view_.ShowsAllInQueueOrder()) return tasks_.StartAll();
  tasks_.Start(ShownTaskRows());
}

void SelectWindowDOWNLOAD::PauseAll() {
  if (view_.ShowsAllInQueueOrder()) return tasks_.PauseAll();
  tasks_.Pause(ShownTaskRows());
}

void SelectWindowDOWNLOAD::OpenFile() {
  const DownloadTask* task = GetTask(currentRow_);
  // Enter and the menu both come here, so an unfinished task is quietly ignored.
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
  // In the queue's order, whatever the list's.
  const int row = view_.TaskRow(rows[0]);
  const int other = up ? row - 1 : row + 1;
  if (row < 0 || other < 0 || other >= tasks_.Count()) return;
  // The id is kept because the task's row is a different one after the move.
  const wxString moved = tasks_.At(row)->Id();
  // Both directions exchange two neighbours, named by the upper one: moving row 3 up gives
  // MoveDown(2), moving it down gives MoveDown(3).
  tasks_.MoveDown(std::min(row, other));
  // From id to new queue row to grid row. In a sorted list the grid row may not be the
  // neighbouring one, and it is negative when the view does not show the task.
  const int shown = view_.ShownRow(tasks_.WithId(moved)->row);
  grid_->ClearSelection();
  if (shown >= 0) {
    grid_->SelectRow(shown);
    // SelectRow does not move the grid's cursor, so OnSelectCell does not run and the row is set
    // by hand.
    currentRow_ = shown;
  }
}

// Each item has a mnemonic of its own, for the keyboard.
wxMenu* SelectWindowDOWNLOAD::NewPopupMenu() const {
  auto* menu = new wxMenu;
  wxArrayInt rows;
  // The items for one file appear only with exactly one row selected. GetTask takes the grid's
  // row, CanRefreshAddress the queue's.
  if (GetSelectedRows(rows) == 1) {
    if (GetTask(rows[0])->Status() == TaskStatus::kFinished)
      menu->Append(ListCommand::kOpenFile, wxGetTranslation("Open &File"));
    menu->Append(ListCommand::kOpenFolder, "&Open Folder");
    if (tasks_.CanRefreshAddress(view_.TaskRow(rows[0]))) {
      menu->Append(ListCommand::kRefreshAddress, "&Refresh Address");
    }
    menu->AppendSeparator();
  }
  menu->Append(ListCommand::kStartAll, "&Start All");
  menu->Append(ListCommand::kPauseAll, "&Pause All");
  menu->AppendSeparator();
  menu->Append(ListCommand::kDelete, "&Delete");
  menu->Append(ListCommand::kClearAll, "&Clear All");
  menu->Append(ListCommand::kRemoveFinished,
               wxGetTranslation("Re&move Finished"));
  menu->AppendSeparator();
  menu->Append(ListCommand::kMoveUp, "Move &Up");
  menu->Append(ListCommand::kMoveDown, "Move Do&wn");
  menu->Append(ListCommand::kSelectAll, "Select &All");
  if (unattended_ != nullptr) {
    menu->AppendSeparator();
    AppendUnattendedItems(*menu, *unattended_);
  }
  return menu;
}

// The event is not skipped, so the grid's own right-click handling does not run and the selection
// stays as it was.
void SelectWindowDOWNLOAD::OnRightDown(wxMouseEvent& event) {
  ShowPopupMenu(grid_->GetGridWindow()->ClientToScreen(event.GetPosition()));
}

void SelectWindowDOWNLOAD::ShowPopupMenu(const wxPoint& onScreen) {
  std::unique_ptr<wxMenu> menu(NewPopupMenu());
  // PopupMenu wants a position within this window, while callers measure in the grid's inner
  // window; screen coordinates serve both.
  PopupMenu(menu.get(), ScreenToClient(onScreen));
}

// The menu key and Shift+F10 show the menu at the current row, as a
// right click there would.
void SelectWindowDOWNLOAD::ShowPopupMenuAtCurrentRow() {
  // Clamped to the list: with 5 rows, 7 becomes 4, and -1, no current row yet, becomes 0. An empty
  // list also gives 0.
  const int row = std::max(0, std::min(currentRow_, table_->Count() - 1));
  const wxRect cell = grid_->CellToRect(row, TaskGridTable::kNameColumn);
  int x = 0;
  int y = 0;
  // CellToRect ignores scrolling; this turns its result into a place in the visible window, at the
  // cell's lower left corner.
  grid_->CalcScrolledPosition(cell.x, cell.GetBottom(), &x, &y);
  ShowPopupMenu(grid_->GetGridWindow()->ClientToScreen(wxPoint(x, y)));
}

// Keys handled here are not skipped, so the grid does not act on them as well; Enter, for one,
// would move its cursor.
void SelectWindowDOWNLOAD::OnKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool plain = !event.HasAnyModifiers();
  if (key == 'A' && event.ControlDown()) {
    RunCommand(ListCommand::kSelectAll);
  } else if (key == WXK_DELETE) {
    RunCommand(ListCommand::kDelete);
  } else if (key == WXK_SPACE && plain) {
    PauseOrContinueSelected();
  } else if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && plain) {
    RunCommand(ListCommand::kOpenFile);
  } else if (key == WXK_MENU || (key == WXK_F10 && event.ShiftDown())) {
    ShowPopupMenuAtCurrentRow();
  } else if ((key == WXK_HOME || key == WXK_END) && plain && HasRows()) {
    // The grid's own Home and End stay in the row; a list's go to its ends.
    GoToRow(key == WXK_HOME ? 0 : table_->Count() - 1);
  } else {
    // The selection is only queued here; the grid moves its cursor after Skip lets the key
    // through.
    if (MovesTheCurrentRow(event)) SelectCurrentRowAfterTheMove();
    event.Skip();
  }
}

// Up, Down, Page Up, Page Down, Home and End without Shift: the row the
// grid moves to becomes the selection, as in any list.
bool SelectWindowDOWNLOAD::MovesTheCurrentRow(const wxKeyEvent& event) {
  // Shift is left to the grid, which extends the selection with it. Ctrl passes, and that is how
  // Home and End usually get here, since OnKey takes the plain ones.
  if (event.ShiftDown() || event.AltDown()) return false;
  switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_HOME:
    case WXK_END:
      return true;
    default:
      return false;
  }
}

void SelectWindowDOWNLOAD::GoToRow(int row) {
  // Moving the cursor raises the select event, through which OnSelectCell updates currentRow_;
  // SelectRow alone would not.
  grid_->GoToCell(row, TaskGridTable::kNameColumn);
  grid_->SelectRow(row);
}

void SelectWindowDOWNLOAD::SelectCurrentRowAfterTheMove() {
  CallAfter([this] {
    const int row = grid_->GetGridCursorRow();
    // Checked when the call runs, as the list may have shrunk by then or have no cursor.
    if (row >= 0 && row < table_->Count()) grid_->SelectRow(row);
  });
}

void SelectWindowDOWNLOAD::OnSelectCell(wxGridEvent& event) {
  currentRow_ = event.GetRow();
  TellAccessibleRowSelected(*grid_->GetGridWindow(), currentRow_);
  event.Skip();
}

void SelectWindowDOWNLOAD::OnCellClick(wxGridEvent& event) {
  const DownloadTask* task = GetTask(event.GetRow());
  if (event.GetCol() == TaskGridTable::kStatusColumn && task != nullptr) {
    // Returns without Skip, so the grid does not handle a click on a finished task's status; other
    // clicks go on to it.
    if (task->Status() == TaskStatus::kFinished) return;
    Toggle(event.GetRow());
  }
  event.Skip();
}

void SelectWindowDOWNLOAD::OnCellDoubleClick(wxGridEvent& event) {
  const DownloadTask* task = GetTask(event.GetRow());
  // The status column is left out because the first click of the pair has already toggled the task
  // in OnCellClick; a second toggle would undo it.
  if (event.GetCol() != TaskGridTable::kStatusColumn && task != nullptr) {
    if (task->Status() == TaskStatus::kFinished) return;
    Toggle(event.GetRow());
  }
  event.Skip();
}
