/*
 * Shows download tasks as grid rows and keeps each row in step with its worker. AddTaskRow creates
 * the task, its renderers and its table row, then starts it if its status says so. Worker reports
 * come back as events carrying a task id; OnCellRender looks the task up, changes its row's
 * renderers and repaints the cell. Rows hold plain pointers to bitmaps owned by this pane, so
 * those bitmaps must outlive the grid and are replaced in place.
 */
#include "select_window_download.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notifmsg.h>
#include <wx/settings.h>

#include <utility>

#include "download_worker.h"
#include "file_util.h"
#include "image_util.h"
#include "progress_format.h"
#include "task_row.h"
#include "zq_grid_cell_renderer.h"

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
const char kDefaultPreview[] = "image/base/default-image.png";

}  // namespace

SelectWindowDOWNLOAD::SelectWindowDOWNLOAD(wxBitmap* background,
                                           wxWindow* parent, wxWindowID id,
                                           const wxPoint& pos,
                                           const wxSize& size, long style)
    : SelectWindow(background, parent, id, pos, size, style),
      table_(new TaskGridTable(
          [this](const wxString& name) { return PictureNamed(name); })),
      downloadIcon_(Icon("download")),
      pauseIcon_(Icon("pause")),
      failIcon_(Icon("fail")),
      finishIcon_(Icon("finish")),
      defaultPreview_(
          ImageUtil::NewBitmap(kDefaultPreview, wxBITMAP_TYPE_PNG)) {
  // The true hands the table to the grid, which deletes it; table_ must not be used once the grid
  // is gone.
  grid_->SetTable(table_, true, wxGrid::wxGridSelectRows);
  grid_->SetRowLabelSize(0);
  // Bold headers do not fit the narrow status column.
  grid_->SetLabelFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  grid_->EnableEditing(false);
  BindCommands();
}

// Members are destroyed before the base class would remove its child windows, so without this
// explicit call the grid would outlive the icons and thumbnails.
SelectWindowDOWNLOAD::~SelectWindowDOWNLOAD() {
  // The grid's table and renderers point at the pictures: the grid goes
  // first.
  DestroyChildren();
}

void SelectWindowDOWNLOAD::AddColumns() {
  // One column is appended for each entry, in order, so that a column number also indexes kColumns
  // when the widths are set.
  for (const TaskGridTable::ColumnSpec& column : TaskGridTable::kColumns) {
    table_->AppendColumn(column.label);
  }
  SizeRowsAndColumns();
}

void SelectWindowDOWNLOAD::SizeRowsAndColumns() {
  // The true resizes the rows already present too, which a change of scale needs. FromDIP is
  // worked out anew on each call, so the sizes follow the window's present scale.
  grid_->SetDefaultRowSize(FromDIP(kRowHeight), true);
  for (int col = 0; col < grid_->GetNumberCols(); ++col) {
    grid_->SetColSize(col, FromDIP(TaskGridTable::kColumns[col].width));
  }
}

void SelectWindowDOWNLOAD::FollowScale(wxBitmap* background,
                                       const wxRect& rect) {
  ReplaceBackground(background);
  SetSize(rect);
  grid_->SetSize(rect.GetSize());
  SizeRowsAndColumns();
  ReloadIcons();
  grid_->Refresh();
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
    // Assigning to the existing bitmap keeps its address, which the renderers hold. If the new
    // picture did not load, the old one stays.
    if (icon != nullptr && loaded != nullptr) *icon = *loaded;
  }
  const std::unique_ptr<wxBitmap> preview(
      ImageUtil::NewBitmap(kDefaultPreview, wxBITMAP_TYPE_PNG));
  if (defaultPreview_ != nullptr && preview != nullptr) {
    *defaultPreview_ = *preview;
  }
}

const wxBitmap* SelectWindowDOWNLOAD::IconOf(TaskStatus status) const {
  switch (status) {
    case TaskStatus::kDownloading:
      return downloadIcon_.get();
    case TaskStatus::kFinished:
      return finishIcon_.get();
    // A task in any other state gets the pause icon. The fail icon is set by a failure report in
    // OnCellRender, not chosen from a status here.
    default:
      return pauseIcon_.get();
  }
}

const wxBitmap* SelectWindowDOWNLOAD::PictureNamed(const wxString& name) {
  // The table asks for pictures through the callback given to it in the constructor. A picture
  // that could not be loaded is stored as null, so its file is tried once and the default preview
  // is shown from then on.
  auto known = thumbnails_.find(name);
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

void SelectWindowDOWNLOAD::AddTaskRows(const std::vector<TaskRow>& rows) {
  // The batch holds back repainting until all rows are in, so a long task list does not redraw the
  // grid for each row.
  grid_->BeginBatch();
  table_->Reserve(table_->Count() + rows.size());
  for (const TaskRow& row : rows) AddTaskRow(row);
  grid_->EndBatch();
}

void SelectWindowDOWNLOAD::AddTaskRow(const wxArrayString& fields) {
  AddTaskRow(TaskRow::FromFields(fields));
}

void SelectWindowDOWNLOAD::AddTaskRow(const TaskRow& fields) {
  // The count before appending is the index the new row will get; the task keeps it, and
  // OnCellRender uses it to find the row again.
  const int row = table_->Count();
  currentRow_ = row;
  TaskGridTable::Row shown;
  shown.task = std::make_unique<DownloadTask>(fields, row, this);
  DownloadTask* task = shown.task.get();
  // The lookup holds a plain pointer, while the row owns the task. The pointer stays good when the
  // row is moved into the table, since only the owner moves. A later task with the same id would
  // take over the entry.
  listedById_[task->id] = task;
  shown.name = task->name + task->type;
  shown.pictureName = !fields.task.thumbnail.empty()
                          ? fields.task.thumbnail
                          : ThumbnailNameFromAddress(fields.task.url);
  shown.status = new CjxPreviewImageGridCellRenderer(IconOf(task->Status()));
  shown.progress = new ZqGridCellRenderer;
  // A task without stored progress shows a waiting text. Otherwise a stored "45:12.3MB / 27.5MB"
  // sets the bar to 45 and shows the sizes after the colon.
  if (fields.task.process.empty()) {
    shown.progress->SetStatusText(wxGetTranslation("Analyzing..."));
  } else {
    const StoredProgressParts stored = SplitStoredProgress(fields.task.process);
    shown.progress->percent = stored.percent;
    shown.progress->SetStatusForms(ProgressLineForms(stored.text));
  }
  table_->AppendRow(std::move(shown));

  // Started last, when the id lookup and the table both know the task, so that its reports find a
  // row.
  if (task->Status() == TaskStatus::kDownloading) threads_.Start(*task);
}

namespace {

// A desktop notification naming the task's file. Without a notification
// service on the desktop nothing is shown, and nothing is said about it.
void TellDesktop(const wxString& title, const DownloadTask& task) {
  wxLogNull quiet;
  wxNotificationMessage notice(title,
                               wxFileName(task.FilePath()).GetFullName());
  notice.Show();
}

// A progress report's numbers as the texts of progress take them.
ProgressFigures FiguresOf(const DhGridCellRenderCommandEvent& event) {
  ProgressFigures figures{event.downloaded, event.total, std::nullopt};
  // Negative figures mean not known. Without a speed the rate stays empty and no speed text is
  // shown, even if a time left was given.
  if (event.bytesPerSecond >= 0) {
    figures.rate = TransferRate{
        static_cast<std::uint64_t>(event.bytesPerSecond), std::nullopt};
    if (event.secondsLeft >= 0) figures.rate->secondsLeft = event.secondsLeft;
  }
  return figures;
}

}  // namespace

void SelectWindowDOWNLOAD::SetStatusIcon(int row, const wxBitmap* icon) {
  // The row is not checked here; OnCellRender calls this only after ProcessRenderer has accepted
  // the row.
  table_->At(row).status->SetPicture(icon);
  grid_->RefreshCell(row, TaskGridTable::kStatusColumn);
}

DownloadTask* SelectWindowDOWNLOAD::TaskWithId(const wxString& id) const {
  const auto found = listedById_.find(id);
  return found != listedById_.end() ? found->second : nullptr;
}

void SelectWindowDOWNLOAD::OnCellRender(DhGridCellRenderCommandEvent& event) {
  DownloadTask* task = TaskWithId(event.taskId);
  // Handled before the null check, so that queued tasks get their turn even when the task whose
  // thread ended is no longer listed.
  if (event.kind == kRenderThreadEnded) {
    StartQueued();
    return;
  }
  if (task == nullptr) return;
  const int row = task->row;
  ZqGridCellRenderer* renderer = ProcessRenderer(row);
  if (renderer == nullptr) return;
  switch (event.kind) {
    case kRenderProgress:
      // 50 of 200 bytes at 10 bytes a second with 15 seconds left sets 25 percent and "50.0B /
      // 200.0B, 10.0B/s, 15 seconds remaining". With an unknown total the bar stays at 0 and the
      // text gives only the size and speed.
      renderer->percent = ProgressPercent(event.downloaded, event.total);
      renderer->SetStatusForms(
          ProgressLineForms(ProgressReportText(FiguresOf(event))));
      break;
    // The percentage is left as it was, so the bar still shows how far the download came.
    case kRenderPaused:
      renderer->SetStatusText("Pause");
      break;
    case kRenderFailed:
      renderer->SetStatusText("Fail");
      SetStatusIcon(row, failIcon_.get());
      TellDesktop(wxGetTranslation("Download failed"), *task);
      break;
    case kRenderRenamed:
      task->suffix = event.GetString();
      break;
    case kRenderFinished:
      SetStatusIcon(row, finishIcon_.get());
      // Set outright, because the last progress report may have stopped short of the end or had no
      // total to count against.
      renderer->percent = 100;
      renderer->SetStatusText("Finished");
      TellDesktop(wxGetTranslation("Download finished"), *task);
      break;
    default:
      break;
  }
  // Repaints the column named by the report; a changed status icon has already had its own cell
  // refreshed.
  grid_->RefreshCell(row, event.column);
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
  // The set also sorts: a list of 5, 2, 5 becomes 2, 5, and the count returned is 2.
  const std::set<int> unique(listed.begin(), listed.end());
  rows.assign(unique.begin(), unique.end());
  return static_cast<int>(rows.size());
}

wxString SelectWindowDOWNLOAD::GetCellText(int row, int col) const {
  return table_->GetValue(row, col);
}

DownloadTask* SelectWindowDOWNLOAD::GetTask(int row) const {
  // A row outside the table, such as -1 for no selection, gives null, so callers must test the
  // result.
  return row >= 0 && row < table_->Count() ? &TaskAt(row) : nullptr;
}

ZqGridCellRenderer* SelectWindowDOWNLOAD::ProcessRenderer(int row) const {
  // OnCellRender relies on this null to drop a report whose row is not in the table.
  return row >= 0 && row < table_->Count() ? table_->At(row).progress.get()
                                           : nullptr;
}

const wxBitmap* SelectWindowDOWNLOAD::StatusIcon(int row) const {
  return row >= 0 && row < table_->Count()
             ? table_->At(row).status->GetPicture()
             : nullptr;
}

const wxBitmap* SelectWindowDOWNLOAD::Preview(int row) {
  return row >= 0 && row < table_->Count() ? table_->Picture(row) : nullptr;
}
