#include "download/task_grid_table.h"

#include <wx/intl.h>

#include <utility>

#include "tasks/progress_format.h"

TaskGridTable::TaskGridTable(const TaskManager& tasks, const TaskView& view,
                             PictureLoader loadPicture)
    : tasks_(tasks),
      view_(view),
      loadPicture_(std::move(loadPicture)),
      // Long names wrap onto the row's second line instead of being cut.
      nameRenderer_(new ZqNameCellRenderer) {}

void TaskGridTable::Tell(int message, int position, int count) {
  // Without a grid attached there is nobody to tell. For the appended notes, position carries the
  // number added.
  if (GetView() == nullptr) return;
  wxGridTableMessage note(this, message, position, count);
  GetView()->ProcessTableMessage(note);
}

void TaskGridTable::AppendColumns() {
  columns_ = static_cast<int>(TaskColumnList().size());
  Tell(wxGRIDTABLE_NOTIFY_COLS_APPENDED, columns_, 0);
}

void TaskGridTable::AppendRows(std::vector<Row> rows) {
  rows_.reserve(rows_.size() + rows.size());
  for (Row& row : rows) rows_.push_back(std::move(row));
}

// The grid holds nothing per row, so a note of the count suffices.
void TaskGridTable::ShowView() {
  const int shown = Count();
  if (shown > gridRows_) {
    Tell(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, shown - gridRows_, 0);
  } else if (shown < gridRows_) {
    Tell(wxGRIDTABLE_NOTIFY_ROWS_DELETED, shown, gridRows_ - shown);
  }
  gridRows_ = shown;
}

int TaskGridTable::Count() const {
  return view_.Count();
}

std::vector<TaskGridTable::Row> TaskGridTable::RemoveRows(
    const std::vector<int>& rows) {
  std::vector<Row> removed, kept;
  kept.reserve(rows_.size());
  auto next = rows.begin();
  for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
    if (next != rows.end() && *next == row) {
      removed.push_back(std::move(rows_[row]));
      ++next;
    } else {
      kept.push_back(std::move(rows_[row]));
    }
  }
  rows_ = std::move(kept);
  return removed;
}

void TaskGridTable::SwapRows(int a, int b) {
  // The count stays the same, so the grid gets no note; the caller redraws.
  std::swap(rows_[a], rows_[b]);
}

const wxBitmap* TaskGridTable::Picture(int row) {
  Row& shown = At(row);
  if (!shown.preview) {
    shown.preview =
        new CjxPreviewImageGridCellRenderer(loadPicture_(shown.pictureName));
  }
  return shown.preview->GetPicture();
}

CjxPreviewImageGridCellRenderer& TaskGridTable::Status(int row) {
  Row& shown = At(row);
  if (!shown.status) {
    shown.status = new CjxPreviewImageGridCellRenderer(shown.statusIcon);
  }
  return *shown.status;
}

void TaskGridTable::SetStatusIcon(int taskRow, const wxBitmap* icon) {
  Row& row = rows_[taskRow];
  row.statusIcon = icon;
  if (row.status) row.status->SetPicture(icon);
}

ZqGridCellRenderer& TaskGridTable::Progress(int row) {
  return ProgressOfTask(view_.TaskRow(row));
}

ZqGridCellRenderer& TaskGridTable::ProgressOfTask(int taskRow) {
  Row& shown = rows_[taskRow];
  if (!shown.progress) {
    shown.progress = new ZqGridCellRenderer;
    if (shown.storedProgress.empty()) {
      shown.progress->SetStatusText(wxGetTranslation("Analyzing..."));
    } else {
      const StoredProgressParts stored =
          SplitStoredProgress(shown.storedProgress);
      shown.progress->percent = stored.percent;
      shown.progress->SetStatusForms(ProgressLineForms(stored.text));
    }
  }
  return *shown.progress;
}

wxString TaskGridTable::GetValue(int row, int col) {
  if (row < 0 || row >= Count()) return wxString();
  if (col == kNameColumn) return At(row).name;
  // A cell with text is drawn even when the renderer draws no text.
  if (col == kProcessColumn) return " ";
  const DownloadTask* task = tasks_.At(view_.TaskRow(row));
  return task != nullptr && col < columns_
             ? ColumnText(*task, TaskColumnList()[col].column)
             : wxString();
}

wxString TaskGridTable::GetColLabelValue(int col) {
  return col >= 0 && col < columns_
             ? wxGetTranslation(TaskColumnList()[col].label)
             : wxString();
}

wxGridCellRenderer* TaskGridTable::RendererOf(int row, int col) {
  switch (col) {
    case kStatusColumn:
      return &Status(row);
    case kPreviewColumn:
      Picture(row);
      return At(row).preview.get();
    case kProcessColumn:
      return &Progress(row);
    default:
      return nameRenderer_.get();
  }
}

wxGridCellAttr* TaskGridTable::GetAttr(int row, int col,
                                       wxGridCellAttr::wxAttrKind) {
  if (row < 0 || row >= Count()) return nullptr;
  wxGridCellRenderer* renderer = RendererOf(row, col);
  if (renderer == nullptr) return nullptr;
  auto* attr = new wxGridCellAttr;
  // SetRenderer takes over one reference, so this adds one for it and the row keeps its own.
  renderer->IncRef();
  attr->SetRenderer(renderer);
  const bool picture = col == kStatusColumn || col == kPreviewColumn;
  attr->SetAlignment(picture ? wxALIGN_CENTRE : wxALIGN_LEFT, wxALIGN_CENTRE);
  attr->SetReadOnly();
  return attr;
}
