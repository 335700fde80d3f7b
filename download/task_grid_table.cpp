#include "download/task_grid_table.h"

#include <wx/intl.h>

#include <utility>

#include "tasks/progress_format.h"

TaskGridTable::TaskGridTable(PictureLoader loadPicture)
    : loadPicture_(std::move(loadPicture)),
      // Long names wrap onto the row's second line instead of being cut.
      nameRenderer_(new ZqNameCellRenderer) {}

void TaskGridTable::Tell(int message, int position, int count) {
  if (GetView() == nullptr) return;
  wxGridTableMessage note(this, message, position, count);
  GetView()->ProcessTableMessage(note);
}

void TaskGridTable::AppendColumn(const wxString& label) {
  labels_.push_back(label);
  Tell(wxGRIDTABLE_NOTIFY_COLS_APPENDED, 1, 0);
}

void TaskGridTable::AppendRows(std::vector<Row> rows) {
  if (rows.empty()) return;
  rows_.reserve(rows_.size() + rows.size());
  for (Row& row : rows) rows_.push_back(std::move(row));
  Tell(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(rows.size()), 0);
}

std::vector<TaskGridTable::Row> TaskGridTable::RemoveRows(
    const std::vector<int>& rows) {
  std::vector<Row> removed, kept;
  kept.reserve(rows_.size());
  auto next = rows.begin();
  for (int row = 0; row < Count(); ++row) {
    if (next != rows.end() && *next == row) {
      removed.push_back(std::move(rows_[row]));
      ++next;
    } else {
      kept.push_back(std::move(rows_[row]));
    }
  }
  rows_ = std::move(kept);
  // The grid holds nothing per row, so one note of the count suffices.
  if (!removed.empty()) {
    Tell(wxGRIDTABLE_NOTIFY_ROWS_DELETED, Count(),
         static_cast<int>(removed.size()));
  }
  return removed;
}

void TaskGridTable::SwapRows(int a, int b) {
  std::swap(rows_[a], rows_[b]);
}

const wxBitmap* TaskGridTable::Picture(int row) {
  Row& shown = rows_[row];
  if (!shown.preview) {
    shown.preview =
        new CjxPreviewImageGridCellRenderer(loadPicture_(shown.pictureName));
  }
  return shown.preview->GetPicture();
}

CjxPreviewImageGridCellRenderer& TaskGridTable::Status(int row) {
  Row& shown = rows_[row];
  if (!shown.status) {
    shown.status = new CjxPreviewImageGridCellRenderer(shown.statusIcon);
  }
  return *shown.status;
}

void TaskGridTable::SetStatusIcon(int row, const wxBitmap* icon) {
  rows_[row].statusIcon = icon;
  if (rows_[row].status) rows_[row].status->SetPicture(icon);
}

ZqGridCellRenderer& TaskGridTable::Progress(int row) {
  Row& shown = rows_[row];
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
  if (col == kNameColumn) return rows_[row].name;
  // A cell with text is drawn even when the renderer draws no text.
  return col == kProcessColumn ? " " : "";
}

wxString TaskGridTable::GetColLabelValue(int col) {
  return col >= 0 && col < GetNumberCols() ? labels_[col] : wxString();
}

wxGridCellRenderer* TaskGridTable::RendererOf(int row, int col) {
  switch (col) {
    case kStatusColumn:
      return &Status(row);
    case kPreviewColumn:
      Picture(row);
      return rows_[row].preview.get();
    case kNameColumn:
      return nameRenderer_.get();
    case kProcessColumn:
      return &Progress(row);
    default:
      return nullptr;
  }
}

wxGridCellAttr* TaskGridTable::GetAttr(int row, int col,
                                       wxGridCellAttr::wxAttrKind) {
  if (row < 0 || row >= Count()) return nullptr;
  wxGridCellRenderer* renderer = RendererOf(row, col);
  if (renderer == nullptr) return nullptr;
  auto* attr = new wxGridCellAttr;
  renderer->IncRef();
  attr->SetRenderer(renderer);
  const bool picture = col == kStatusColumn || col == kPreviewColumn;
  attr->SetAlignment(picture ? wxALIGN_CENTRE : wxALIGN_LEFT, wxALIGN_CENTRE);
  attr->SetReadOnly();
  return attr;
}
