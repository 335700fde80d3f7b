// TaskGridTable: the download list's rows as the grid reads them, on
// demand. The grid keeps nothing per row: a row's name, status icon,
// picture and progress live here, and a command on thousands of rows tells
// the grid once. A row's renderers are made, and its picture loaded, the
// first time they are asked for (in practice: drawn or changed), so that
// a long list costs little more than its names. GUI thread.
#ifndef DOWNLOAD_TASK_GRID_TABLE_H
#define DOWNLOAD_TASK_GRID_TABLE_H

#include <wx/grid.h>

#include <functional>
#include <memory>
#include <vector>

#include "download/cjx_preview_image_grid_cell_renderer.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/base/zq_name_cell_renderer.h"

class TaskGridTable : public wxGridTableBase {
 public:
  enum Column { kStatusColumn, kPreviewColumn, kNameColumn, kProcessColumn };
  struct ColumnSpec {
    const char* label;
    int width;
  };
  // The list's columns in Column order: their headers and widths.
  static constexpr ColumnSpec kColumns[] = {
      {"Status", 45}, {"Preview", 65}, {"Name", 180}, {"Process", 322}};

  // Gives the picture of that name, or the default one.
  using PictureLoader = std::function<const wxBitmap*(const wxString& name)>;

  struct Row {
    wxString name;
    wxString pictureName;
    const wxBitmap* statusIcon = nullptr;
    // The progress stored with the task, which the row shows until its
    // download reports.
    wxString storedProgress;
    // Each null until first asked for.
    wxObjectDataPtr<CjxPreviewImageGridCellRenderer> status;
    wxObjectDataPtr<CjxPreviewImageGridCellRenderer> preview;
    wxObjectDataPtr<ZqGridCellRenderer> progress;
  };

  explicit TaskGridTable(PictureLoader loadPicture);

  void AppendColumn(const wxString& label);
  // The grid is told once, however many rows come.
  void AppendRows(std::vector<Row> rows);
  // rows ascending; returns the rows taken out, in list order.
  std::vector<Row> RemoveRows(const std::vector<int>& rows);
  void SwapRows(int a, int b);

  int Count() const { return static_cast<int>(rows_.size()); }
  Row& At(int row) { return rows_[row]; }
  const Row& At(int row) const { return rows_[row]; }
  const wxBitmap* Picture(int row);
  ZqGridCellRenderer& Progress(int row);
  void SetStatusIcon(int row, const wxBitmap* icon);

  int GetNumberRows() override { return Count(); }
  int GetNumberCols() override { return static_cast<int>(labels_.size()); }
  wxString GetValue(int row, int col) override;
  void SetValue(int, int, const wxString&) override {}
  wxString GetColLabelValue(int col) override;
  wxGridCellAttr* GetAttr(int row, int col,
                          wxGridCellAttr::wxAttrKind kind) override;

 private:
  void Tell(int message, int position, int count);
  wxGridCellRenderer* RendererOf(int row, int col);
  CjxPreviewImageGridCellRenderer& Status(int row);

  PictureLoader loadPicture_;
  std::vector<Row> rows_;
  wxArrayString labels_;
  wxObjectDataPtr<ZqNameCellRenderer> nameRenderer_;
};

#endif
