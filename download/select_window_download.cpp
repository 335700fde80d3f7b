#include "select_window_download.h"

#include <wx/intl.h>
#include <wx/settings.h>

#include <cstdlib>

#include "cjx_preview_image_grid_cell_renderer.h"
#include "download_worker.h"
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

void MakeReadOnlyCell(wxGrid& grid, int row, int col, int horizontal) {
  grid.SetCellAlignment(row, col, horizontal, wxALIGN_CENTRE);
  grid.SetReadOnly(row, col);
}

}  // namespace

SelectWindowDOWNLOAD::SelectWindowDOWNLOAD(wxBitmap* background,
                                           wxWindow* parent, wxWindowID id,
                                           const wxPoint& pos,
                                           const wxSize& size, long style)
    : SelectWindow(background, parent, id, pos, size, style),
      downloadIcon_(Icon("download")),
      pauseIcon_(Icon("pause")),
      failIcon_(Icon("fail")),
      finishIcon_(Icon("finish")),
      defaultPreview_(ImageUtil::NewBitmap("image/base/default-image.png",
                                           wxBITMAP_TYPE_PNG)) {
  grid_->CreateGrid(0, 0);
  grid_->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid_->SetRowLabelSize(0);
  // Bold headers do not fit the narrow status column.
  grid_->SetLabelFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  grid_->EnableEditing(false);
  BindCommands();
}

SelectWindowDOWNLOAD::~SelectWindowDOWNLOAD() {
  // The grid's renderers point at the pictures: the grid goes first.
  DestroyChildren();
  for (DownloadTask* task : tasks_) delete task;
  for (DownloadTask* task : removedTasks_) delete task;
}

void SelectWindowDOWNLOAD::AddColumn(const wxString& label, int width) {
  const int col = grid_->GetNumberCols();
  grid_->AppendCols(1);
  grid_->SetColLabelValue(col, label);
  grid_->SetColSize(col, width);
  columnLabels_.push_back(label);
}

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

const wxBitmap* SelectWindowDOWNLOAD::PreviewFor(const TaskInfo& task) {
  const wxString name = !task.thumbnail.empty()
                            ? task.thumbnail
                            : ThumbnailNameFromAddress(task.url);
  wxBitmap* thumbnail = ImageUtil::NewThumbnail(name, wxBITMAP_TYPE_ANY);
  if (thumbnail == nullptr) return defaultPreview_.get();
  thumbnails_.emplace_back(thumbnail);
  return thumbnail;
}

void SelectWindowDOWNLOAD::AddTaskRow(const wxArrayString& rowFields) {
  const int row = grid_->GetNumberRows();
  currentRow_ = row;
  const TaskRow fields = TaskRow::FromFields(rowFields);
  auto* task = new DownloadTask(fields, row, this);
  tasks_.push_back(task);
  grid_->InsertRows(row, 1);
  grid_->SetRowSize(row, 50);
  displayNames_.Insert(task->name + task->type, row);

  MakeReadOnlyCell(*grid_, row, kStatusColumn, wxALIGN_CENTRE);
  grid_->SetCellRenderer(
      row, kStatusColumn,
      new CjxPreviewImageGridCellRenderer(IconOf(task->status)));
  MakeReadOnlyCell(*grid_, row, kPreviewColumn, wxALIGN_CENTRE);
  grid_->SetCellRenderer(
      row, kPreviewColumn,
      new CjxPreviewImageGridCellRenderer(PreviewFor(fields.task)));
  MakeReadOnlyCell(*grid_, row, kNameColumn, wxALIGN_LEFT);
  // Long names wrap onto the row's second line instead of being cut.
  grid_->SetCellRenderer(row, kNameColumn,
                         new wxGridCellAutoWrapStringRenderer);
  grid_->SetCellValue(row, kNameColumn, displayNames_[row]);

  auto* progress = new ZqGridCellRenderer;
  progress->SetStatusText(wxGetTranslation("Analyzing..."));
  if (!fields.task.process.empty()) {
    const StoredProgressParts stored = SplitStoredProgress(fields.task.process);
    progress->percent = stored.percent;
    progress->SetStatusText(stored.text);
  }
  MakeReadOnlyCell(*grid_, row, kProcessColumn, wxALIGN_LEFT);
  grid_->SetCellRenderer(row, kProcessColumn, progress);
  grid_->SetCellValue(row, kProcessColumn, " ");

  pending_ = TaskInfo();
  if (task->status == TaskStatus::kDownloading) StartDownloadThread(task);
}

void SelectWindowDOWNLOAD::SetStatusIcon(int row, const wxBitmap* icon) {
  grid_->SetCellRenderer(row, kStatusColumn,
                         new CjxPreviewImageGridCellRenderer(icon));
  grid_->Refresh();
}

void SelectWindowDOWNLOAD::OnCellRender(DhGridCellRenderCommandEvent& event) {
  DownloadTask* task = event.task;
  if (task == nullptr || task->removed) return;
  const int row = task->row;
  ZqGridCellRenderer* renderer = ProcessRenderer(row);
  if (renderer == nullptr) return;
  switch (event.kind) {
    case kRenderProgress:
      renderer->percent = event.GetInt();
      renderer->SetStatusText(event.GetString());
      break;
    case kRenderPaused:
      renderer->SetStatusText("Pause");
      break;
    case kRenderFailed:
      renderer->SetStatusText("Fail");
      SetStatusIcon(row, failIcon_.get());
      break;
    case kRenderRenamed:
      task->suffix = event.GetString();
      break;
    case kRenderFinished:
      SetStatusIcon(row, finishIcon_.get());
      renderer->percent = event.GetInt();
      renderer->SetStatusText(event.GetString());
      break;
    default:
      break;
  }
  grid_->RefreshCell(row, event.column);
}

void SelectWindowDOWNLOAD::Update(CjxSubject*, void* data) {
  if (data != nullptr) pending_ = *static_cast<const TaskInfo*>(data);
}

int SelectWindowDOWNLOAD::GetRowCount() const {
  return grid_->GetNumberRows();
}

wxString SelectWindowDOWNLOAD::GetRowName(int row) const {
  return row >= 0 && row < static_cast<int>(displayNames_.size())
             ? displayNames_[row]
             : wxString();
}

// wxWidgets 3.2 keeps selected rows as blocks as well, so the grid's list
// names each row twice: every row counts once here.
int SelectWindowDOWNLOAD::GetSelectedRows(wxArrayInt& rows) const {
  const wxArrayInt listed = grid_->GetSelectedRowList();
  const std::set<int> unique(listed.begin(), listed.end());
  rows.assign(unique.begin(), unique.end());
  return static_cast<int>(rows.size());
}

wxString SelectWindowDOWNLOAD::GetCellText(int row, int col) const {
  return grid_->GetCellValue(row, col);
}

DownloadTask* SelectWindowDOWNLOAD::GetTask(int row) const {
  return row >= 0 && row < static_cast<int>(tasks_.size()) ? tasks_[row]
                                                           : nullptr;
}

ZqGridCellRenderer* SelectWindowDOWNLOAD::ProcessRenderer(int row) const {
  if (row < 0 || row >= grid_->GetNumberRows()) return nullptr;
  return dynamic_cast<ZqGridCellRenderer*>(
      grid_->PeekCellRenderer(row, kProcessColumn));
}

const wxBitmap* SelectWindowDOWNLOAD::StatusIcon(int row) const {
  auto* renderer = dynamic_cast<CjxPreviewImageGridCellRenderer*>(
      grid_->PeekCellRenderer(row, kStatusColumn));
  return renderer != nullptr ? renderer->GetPicture() : nullptr;
}

const wxBitmap* SelectWindowDOWNLOAD::Preview(int row) const {
  auto* renderer = dynamic_cast<CjxPreviewImageGridCellRenderer*>(
      grid_->PeekCellRenderer(row, kPreviewColumn));
  return renderer != nullptr ? renderer->GetPicture() : nullptr;
}
