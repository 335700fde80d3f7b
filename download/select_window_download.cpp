/*
 * Keeps the grid in step with the task manager. The manager's calls arrive with task rows, which
 * change the table's row data; the view then maps task rows to shown rows, and the grid draws
 * those. Filtering, searching and sorting change only the view. All of these meet in UpdateView,
 * which carries selection and current row over by task id and renews counts, note and status line,
 * whereas progress reports only repaint cells. Mixing up the two row numberings addresses the
 * wrong task as soon as a filter or sort is on.
 */
#include "download/select_window_download.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notifmsg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <utility>

#include "core/file_util.h"
#include "tasks/progress_format.h"
#include "tasks/task_status.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/theme_palette.h"
#include "window/base/zq_grid_cell_renderer.h"

namespace {

wxBitmap* Icon(const char* name) {
  return ImageUtil::NewBitmap(wxString("image/grid/") + name + ".png",
                              wxBITMAP_TYPE_PNG);
}

// The picture name of a task stored without one: the stream address's
// host, as older task lists have it.
wxString ThumbnailNameFromAddress(const wxString& url) {
  return url.BeforeLast('/').AfterLast('/');
}

const int kRowHeight = 50;
// Room for a name of two lines, and the progress on one line.
const int kCompactRowHeight = 34;
const char kDefaultPreview[] = "image/base/default-image.png";

}  // namespace

SelectWindowDOWNLOAD::SelectWindowDOWNLOAD(TaskManager& tasks,
                                           wxBitmap* background,
                                           wxWindow* parent, wxWindowID id,
                                           const wxPoint& pos,
                                           const wxSize& size, long style)
    : SelectWindow(background, parent, id, pos, size, style),
      tasks_(tasks),
      view_(tasks),
      table_(new TaskGridTable(
          tasks, view_,
          [this](const wxString& name) { return PictureNamed(name); })),
      downloadIcon_(Icon("download")),
      pauseIcon_(Icon("pause")),
      failIcon_(Icon("fail")),
      finishIcon_(Icon("finish")),
      defaultPreview_(
          ImageUtil::NewBitmap(kDefaultPreview, wxBITMAP_TYPE_PNG)) {
  // The true hands the table over to the grid, which deletes it; table_ is only a borrowed pointer
  // and ends with the grid.
  grid_->SetTable(table_, true, wxGrid::wxGridSelectRows);
  grid_->SetRowLabelSize(0);
  // Bold headers do not fit the narrow status column.
  grid_->SetLabelFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  grid_->EnableEditing(false);
  // Tab leaves the list for the next control at once, as everywhere
  // else: the list selects rows, not cells to walk through.
  grid_->Bind(wxEVT_GRID_TABBING, [this](wxGridEvent& event) {
    grid_->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                      : wxNavigationKeyEvent::IsForward);
  });
  // Only the rows' window hears the list's keys: the toolkit's own walk
  // from control to control must not stop on the grid's frame or headers.
  for (wxWindow* part :
       {static_cast<wxWindow*>(grid_), grid_->GetGridColLabelWindow(),
        grid_->GetGridRowLabelWindow(), grid_->GetGridCornerLabelWindow()}) {
    part->SetCanFocus(false);
  }
  // The bars must exist before the first UpdateView below, which writes to the filter bar, the
  // note and the status line.
  BuildBars();
  BindCommands();
  ExposeAccessibly(*grid_->GetGridWindow(), *this);
  tasks_.AddListener(this);
  // Tasks already in the manager enter by the same path as later ones. With no tasks this call
  // returns at once, so the UpdateView after it is what brings up the note and the counts of an
  // empty list.
  OnTasksAdded(0, tasks_.Count());
  UpdateView();
}

// The filter above the grid, the status line under it, the note in it.
void SelectWindowDOWNLOAD::BuildBars() {
  filterBar_ = new TaskFilterBar(
      this, [this](TaskShown state) { ShowState(state); },
      [this](const wxString& words) { ShowWords(words); });
  statusLine_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition,
                                 wxDefaultSize, wxST_NO_AUTORESIZE, "status");
  // A child of the rows' window, not of the pane, so the note lies over the empty rows and is
  // placed in that window's coordinates.
  emptyNote_ = new wxStaticText(grid_->GetGridWindow(), wxID_ANY, wxString(),
                                wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL, "note");
  TakeTextColours();
  auto* column = new wxBoxSizer(wxVERTICAL);
  const int gap = FromLayout(this, 3);
  column->Add(filterBar_, 0, wxEXPAND | wxALL, gap);
  column->Add(grid_, 1, wxEXPAND);
  column->Add(statusLine_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP | wxBOTTOM,
              gap);
  SetSizer(column);
  // Made at its size, the list gets no size event on Windows to lay it
  // out.
  Layout();
  // The filter and the field come before the rows, the status line after.
  filterBar_->MoveBeforeInTabOrder(grid_);
  // Keeps the note centred when the rows' area changes size; Skip lets the grid handle the same
  // event.
  grid_->GetGridWindow()->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    PlaceEmptyNote();
    event.Skip();
  });
  statusTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowStatus(); });
  // Once a second, because free disk space can change without any task event.
  statusTimer_.Start(1000);
}

// The status line and the note in the list's colours of the look, as
// the rows' own text.
void SelectWindowDOWNLOAD::TakeTextColours() {
  const palette::Palette& colours = palette::Current();
  for (wxStaticText* text : {statusLine_, emptyNote_}) {
    text->SetBackgroundColour(colours.list);
    text->SetForegroundColour(colours.listText);
  }
  filterBar_->SetBackgroundColour(colours.list);
}

void SelectWindowDOWNLOAD::ShowStatus() {
  ListStatus status = StatusOf(tasks_);
  if (unattended_ != nullptr) {
    status.slowMode = unattended_->SlowModeHoldsNow();
    status.whenDone = unattended_->Chosen();
  }
  // The leading :: picks the free function; without it the name would find this class's
  // StatusLine() getter.
  const wxString line = ::StatusLine(status, FreeSpaceAt(tasks_.NextFolder()));
  // The label is touched only when its text differs, so the timer does not redraw an unchanged
  // line each second.
  if (statusLine_->GetLabel() != line) statusLine_->SetLabel(line);
}

void SelectWindowDOWNLOAD::PlaceEmptyNote() {
  const bool empty = table_->Count() == 0;
  // Empty means no shown row, which has two causes: no tasks at all, or tasks that the filter
  // leaves out. The text is set before measuring, since the best size depends on it. A note 100
  // wide in an area of 400 starts at x = 150.
  if (empty) {
    emptyNote_->SetLabel(
        tasks_.Count() == 0
            ? wxGetTranslation(
                  "Paste a video address with Ctrl+V, or press New Task")
            : wxGetTranslation("No task matches"));
    const wxSize area = grid_->GetGridWindow()->GetClientSize();
    const wxSize size = emptyNote_->GetBestSize();
    emptyNote_->SetSize((area.x - size.x) / 2, (area.y - size.y) / 2, size.x,
                        size.y);
  }
  emptyNote_->Show(empty);
}

SelectWindowDOWNLOAD::~SelectWindowDOWNLOAD() {
  // Done first, so that the manager cannot call into a list whose grid is already gone.
  tasks_.RemoveListener(this);
  ForgetAccessibly(*grid_->GetGridWindow());
  // The grid's table and renderers point at the pictures: the grid goes
  // first.
  DestroyChildren();
}

void SelectWindowDOWNLOAD::AddColumns() {
  // The table needs its columns before widths and order can be applied to them.
  table_->AppendColumns();
  SizeRowsAndColumns();
  BindHeader();
}

void SelectWindowDOWNLOAD::SizeRowsAndColumns() {
  // The true resizes rows already in the grid too, so a change of scale or of compact rows reaches
  // the whole list and not just rows added later.
  grid_->SetDefaultRowSize(
      FromLayout(this, compactRows_ ? kCompactRowHeight : kRowHeight), true);
  ApplyColumns();
}

void SelectWindowDOWNLOAD::FollowFace(wxBitmap* background,
                                      const wxRect& rect) {
  ReplaceBackground(background);
  SetSize(rect);
  Layout();
  SizeRowsAndColumns();
  ReloadIcons();
  grid_->TakeLookColours();
  TakeTextColours();
  Refresh();
}

// Only the room changes here, so the row heights, column widths, icons and colours that FollowFace
// renews are left alone.
void SelectWindowDOWNLOAD::Place(wxBitmap* background, const wxRect& rect) {
  ReplaceBackground(background);
  SetSize(rect);
  Layout();
  PlaceEmptyNote();
}

// Loaded into the icons the rows already show, so that they stay valid.
void SelectWindowDOWNLOAD::ReloadIcons() {
  const std::pair<wxBitmap*, const char*> icons[] = {
      {downloadIcon_.get(), "download"},
      {pauseIcon_.get(), "pause"},
      {failIcon_.get(), "fail"},
      {finishIcon_.get(), "finish"}};
  for (const auto& [icon, name] : icons) {
    const std::unique_ptr<wxBitmap> loaded(Icon(name));
    // Copying into the existing object keeps its address, which the rows hold and StateOf compares
    // to tell the states apart. When nothing was loaded the old picture stays.
    if (icon != nullptr && loaded != nullptr) *icon = *loaded;
  }
  const std::unique_ptr<wxBitmap> preview(
      ImageUtil::NewBitmap(kDefaultPreview, wxBITMAP_TYPE_PNG));
  if (defaultPreview_ != nullptr && preview != nullptr) {
    *defaultPreview_ = *preview;
  }
}

// Knows no failure: a failed task would get the pause icon here, which is why RowOf sets the fail
// icon itself.
const wxBitmap* SelectWindowDOWNLOAD::IconOf(TaskStatus status) const {
  switch (status) {
    case TaskStatus::kDownloading:
      return downloadIcon_.get();
    case TaskStatus::kFinished:
      return finishIcon_.get();
    default:
      return pauseIcon_.get();
  }
}

const wxBitmap* SelectWindowDOWNLOAD::PictureNamed(const wxString& name) {
  auto known = thumbnails_.find(name);
  // A name is looked up on disk once. A null result is stored as well, so a missing thumbnail is
  // not tried again on each draw and its rows show the default picture. The bitmaps are held by
  // pointer, so addresses given out stay valid as the map grows.
  if (known == thumbnails_.end()) {
    known =
        thumbnails_
            .emplace(name,
                     std::unique_ptr<wxBitmap>(ImageUtil::NewThumbnail(
                         FileUtil::GetThumbnailPath(name), wxBITMAP_TYPE_ANY)))
            .first;
  }
  return known->second ? known->second.get() : defaultPreview_.get();
}

TaskGridTable::Row SelectWindowDOWNLOAD::RowOf(const DownloadTask& task) const {
  TaskGridTable::Row shown;
  shown.name = task.info.name + task.info.type;
  shown.pictureName = !task.info.thumbnail.empty()
                          ? task.info.thumbnail
                          : ThumbnailNameFromAddress(task.info.url);
  shown.statusIcon = IconOf(task.Status());
  shown.storedProgress = task.info.process;
  // A failed task keeps the percentage it had reached but gets the failure's line as text: stored
  // at 42 percent, the row's progress becomes "42:" followed by that line.
  if (task.info.Failed()) {
    shown.statusIcon = failIcon_.get();
    shown.storedProgress =
        wxString::Format("%d:",
                         SplitStoredProgress(task.info.process).percent) +
        FailedLine(task.info.failure);
  }
  return shown;
}

void SelectWindowDOWNLOAD::OnTasksAdded(int first, int count) {
  if (count <= 0) return;
  std::vector<TaskGridTable::Row> rows;
  rows.reserve(count);
  for (int row = first; row < first + count; ++row) {
    rows.push_back(RowOf(*tasks_.At(row)));
  }
  // The table must hold the new rows before UpdateView, since the view's row numbers index into
  // it.
  table_->AppendRows(std::move(rows));
  UpdateView();
  // The last task added becomes the current row: with first 3 and count 2 that is task row 4. If
  // the filter hides it, the current row stays as UpdateView left it.
  const int last = view_.ShownRow(first + count - 1);
  if (last >= 0) currentRow_ = last;
  TellAccessibleChange(*grid_->GetGridWindow());
}

// The current row stays where it was, on the task now there.
void SelectWindowDOWNLOAD::OnTasksRemoved(const std::vector<int>& rows) {
  // Selection and current row are dropped before UpdateView, which would otherwise turn old row
  // numbers into ids although the manager's tasks have already moved up.
  grid_->ClearSelection();
  const int current = currentRow_;
  currentRow_ = -1;
  table_->RemoveRows(rows);
  UpdateView();
  // With row 5 current and three rows left, this gives 2; with none left it gives -1, no current
  // row.
  currentRow_ = std::min(current, table_->Count() - 1);
  TellAccessibleChange(*grid_->GetGridWindow());
}

// Whoever moved the task selects it again.
void SelectWindowDOWNLOAD::OnTasksSwapped(int a, int b) {
  // Cleared for the same reason as after a removal: the old numbers would now name the other task
  // of the pair.
  grid_->ClearSelection();
  currentRow_ = -1;
  table_->SwapRows(a, b);
  UpdateView();
}

void SelectWindowDOWNLOAD::ShowState(TaskShown state) {
  view_.SetState(state);
  UpdateView();
}

void SelectWindowDOWNLOAD::ShowWords(const wxString& words) {
  view_.SetWords(words);
  UpdateView();
}

void SelectWindowDOWNLOAD::SortBy(const TaskSort& sort) {
  view_.SetSort(sort);
  UpdateView();
}

void SelectWindowDOWNLOAD::UpdateView() {
  // An update made now also covers one that UpdateViewSoon has queued, which then finds the flag
  // down and does nothing.
  viewUpdateDue_ = false;
  // Ids are collected before view_.Update(), because afterwards the same row numbers may stand for
  // other tasks.
  std::vector<wxString> selected;
  for (int row : SelectedRows()) selected.push_back(tasks_.At(row)->Id());
  const DownloadTask* current = GetTask(currentRow_);
  const wxString currentId = current != nullptr ? current->Id() : "";
  if (view_.Update()) {
    grid_->ClearSelection();
    table_->ShowView();
    // Tasks that the view no longer shows have a negative shown row and lose their selection; the
    // current row likewise becomes negative when its task is hidden. The ids were read from the
    // manager in this same call, so looking them up relies on no task being removed in between.
    for (const wxString& id : selected) {
      const int shown = view_.ShownRow(tasks_.WithId(id)->row);
      if (shown >= 0) grid_->SelectRow(shown, true);
    }
    if (const DownloadTask* task = tasks_.WithId(currentId)) {
      currentRow_ = view_.ShownRow(task->row);
    }
    TellAccessibleChange(*grid_->GetGridWindow());
  }
  // Runs even when the view is unchanged, because the contents of the cells may have changed all
  // the same.
  grid_->Refresh();
  filterBar_->ShowCounts(CountTasks(tasks_));
  PlaceEmptyNote();
  ShowStatus();
  if (watchView_) watchView_();
}

void SelectWindowDOWNLOAD::UpdateViewSoon() {
  // Pausing 500 tasks at once brings 500 turns but a single update, run when control is back in
  // the event loop.
  if (viewUpdateDue_) return;
  viewUpdateDue_ = true;
  CallAfter([this] {
    if (viewUpdateDue_) UpdateView();
  });
}

// Takes a task row and translates it for the grid. A task that is filtered out has no cell to
// repaint, but its data in the table has already been changed by the caller.
void SelectWindowDOWNLOAD::RefreshTaskCell(int taskRow, int col) {
  const int shown = view_.ShownRow(taskRow);
  if (shown >= 0) grid_->RefreshCell(shown, col);
}

namespace {

// A desktop notification naming the task's file. Without a notification
// service on the desktop nothing is shown, and nothing is said about it.
void TellDesktop(const wxString& title, const DownloadTask& task) {
  wxLogNull quiet;
  // Only the last part of the path is shown: /videos/clip.mp4 appears as clip.mp4.
  wxNotificationMessage notice(title,
                               wxFileName(task.FilePath()).GetFullName());
  notice.Show();
}

}  // namespace

// row is a task row here, while StatusIcon() takes a shown row. The icon is more than decoration,
// as StateOf reads the state from it.
void SelectWindowDOWNLOAD::SetStatusIcon(int row, const wxBitmap* icon) {
  table_->SetStatusIcon(row, icon);
  RefreshTaskCell(row, TaskGridTable::kStatusColumn);
}

void SelectWindowDOWNLOAD::SetProgressText(int row, const wxString& text) {
  // Asking for the renderer makes it if the row has never been drawn, so the text is kept until
  // the row comes into sight.
  table_->ProgressOfTask(row).SetStatusText(text);
  RefreshTaskCell(row, TaskGridTable::kProcessColumn);
}

// Changes the row's icon and text at once, but leaves filtering, sorting and counts to the queued
// update, so that a burst of turns stays cheap. Starting and pausing change the icon alone; their
// text stays until a progress report or the next turn replaces it.
void SelectWindowDOWNLOAD::OnTaskTurn(int row, TaskTurn turn) {
  switch (turn) {
    case TaskTurn::kStarted:
      SetStatusIcon(row, downloadIcon_.get());
      break;
    case TaskTurn::kQueued:
      SetStatusIcon(row, pauseIcon_.get());
      // Queued and paused tasks share an icon, and StateOf tells them apart by exactly this
      // translated text, so both places must change together.
      SetProgressText(row, wxGetTranslation("Queued"));
      break;
    case TaskTurn::kPausing:
      SetStatusIcon(row, pauseIcon_.get());
      break;
    case TaskTurn::kPaused:
      SetStatusIcon(row, pauseIcon_.get());
      SetProgressText(row, "Pause");
      break;
    case TaskTurn::kFailed:
      SetStatusIcon(row, failIcon_.get());
      SetProgressText(row, FailedLine(tasks_.At(row)->info.failure));
      TellDesktop(wxGetTranslation("Download failed"), *tasks_.At(row));
      break;
    case TaskTurn::kNoRoom:
      SetStatusIcon(row, pauseIcon_.get());
      SetProgressText(row, wxGetTranslation("Paused: disk full"));
      TellDesktop(wxGetTranslation("Download paused: the disk is full"),
                  *tasks_.At(row));
      break;
    case TaskTurn::kFinished:
      SetStatusIcon(row, finishIcon_.get());
      // Set before the text, whose call repaints the cell, so the bar is full whatever the last
      // progress report said.
      table_->ProgressOfTask(row).percent = 100;
      SetProgressText(row, "Finished");
      TellDesktop(wxGetTranslation("Download finished"), *tasks_.At(row));
      break;
    case TaskTurn::kRenamed:
      break;
  }
  // A turn may take the task into or out of the rows shown, or move it,
  // and changes the counts.
  UpdateViewSoon();
  // Told once a turn, never a progress tick.
  TellAccessibleChange(*grid_->GetGridWindow());
}

wxString SelectWindowDOWNLOAD::AccessibleName() const {
  return wxGetTranslation("Downloads");
}

wxString SelectWindowDOWNLOAD::StateOf(int row) const {
  // The state is found by comparing icon addresses, not pictures, so each state needs its own
  // bitmap object. What matches none of the three is told apart by its text; a task stopped by a
  // full disk therefore counts as paused.
  const wxBitmap* icon = table_->At(row).statusIcon;
  if (icon == downloadIcon_.get()) return "downloading";
  if (icon == failIcon_.get()) return "failed";
  if (icon == finishIcon_.get()) return "finished";
  return table_->Progress(row).GetStatusText() == wxGetTranslation("Queued")
             ? "queued"
             : "paused";
}

wxString SelectWindowDOWNLOAD::AccessibleRowText(int row) const {
  if (row < 0 || row >= table_->Count()) return wxString();
  const ZqGridCellRenderer& progress = table_->Progress(row);
  wxString line = SpokenTaskLine(GetRowName(row), StateOf(row),
                                 progress.percent, progress.GetStatusText());
  // The columns shown beside the progress, which its line does not say.
  for (const ColumnLayout& column : columns_) {
    const bool said = column.column == TaskColumn::kAdded ||
                      column.column == TaskColumn::kSource ||
                      column.column == TaskColumn::kFolder;
    const wxString text = ColumnText(*GetTask(row), column.column);
    // Columns are spoken in the user's order, leaving out hidden ones, empty ones and those the
    // progress line already covers.
    if (!said || !column.shown || text.empty()) continue;
    // Indexed by the column's enum value, not by its place in columns_, so moving columns does not
    // mix up the labels.
    const char* label = TaskColumnList()[static_cast<int>(column.column)].label;
    line += ", " + wxGetTranslation(label) + " " + text;
  }
  return line;
}

bool SelectWindowDOWNLOAD::IsAccessibleRowSelected(int row) const {
  // Column 0 stands for the whole row, since the grid selects rows only.
  return grid_->IsInSelection(row, 0);
}

void SelectWindowDOWNLOAD::OnTaskProgress(int row,
                                          const ProgressFigures& figures) {
  if (row < 0 || row >= tasks_.Count()) return;
  ZqGridCellRenderer& renderer = table_->ProgressOfTask(row);
  renderer.percent = ProgressPercent(figures.downloaded, figures.total);
  renderer.SetStatusForms(ProgressLineForms(ProgressReportText(figures)));
  const int shown = view_.ShownRow(row);
  // The figures are stored before this test, so a task hidden by the filter shows its latest
  // progress when it comes back.
  if (shown < 0) return;
  // The progress bar and the figures' own columns.
  for (int col = TaskGridTable::kProcessColumn;
       col <= static_cast<int>(TaskColumn::kTimeLeft); ++col) {
    // A report repaints only these cells and does not update the view, which would be costly for
    // something that arrives so often. The numbers are column indexes, not places on screen.
    grid_->RefreshCell(shown, col);
  }
}

int SelectWindowDOWNLOAD::GetRowCount() const {
  return table_->Count();
}

wxString SelectWindowDOWNLOAD::GetRowName(int row) const {
  return row >= 0 && row < table_->Count() ? table_->At(row).name : wxString();
}

// wxWidgets 3.2 keeps selected rows as blocks as well, so the grid's list
// names each row twice: every row counts once here.
int SelectWindowDOWNLOAD::GetSelectedRows(wxArrayInt& rows) const {
  const wxArrayInt listed = grid_->GetSelectedRowList();
  // The set also sorts: a list of 4, 2, 4, 2 becomes 2, 4 and the result is 2. What the caller's
  // array held before is replaced.
  const std::set<int> unique(listed.begin(), listed.end());
  rows.assign(unique.begin(), unique.end());
  return static_cast<int>(rows.size());
}

wxString SelectWindowDOWNLOAD::GetCellText(int row, int col) const {
  return table_->GetValue(row, col);
}

ZqGridCellRenderer* SelectWindowDOWNLOAD::ProcessRenderer(int row) const {
  // Null for a row outside the shown ones; otherwise the renderer is made on first request and
  // still belongs to the table's row.
  return row >= 0 && row < table_->Count() ? &table_->Progress(row) : nullptr;
}

const wxBitmap* SelectWindowDOWNLOAD::StatusIcon(int row) const {
  return row >= 0 && row < table_->Count() ? table_->At(row).statusIcon
                                           : nullptr;
}

const wxBitmap* SelectWindowDOWNLOAD::Preview(int row) {
  // Goes through the table's Picture, which may load the thumbnail, so unlike StatusIcon this
  // method is not const.
  return row >= 0 && row < table_->Count() ? table_->Picture(row) : nullptr;
}
