// TaskGridTable: the download list's rows as the grid reads them, on
// demand, in the order and choice of a TaskView. The grid keeps nothing per
// row: a row's name, status icon, picture and progress live here, and a command
// on thousands of rows tells the grid once. A row's renderers are made, and its
// picture loaded, the first time they are asked for (in practice: drawn or
// changed), so that a long list costs little more than its names. GUI thread.
#ifndef DOWNLOAD_TASK_GRID_TABLE_H
#define DOWNLOAD_TASK_GRID_TABLE_H

#include <wx/grid.h>

#include <functional>
#include <memory>
#include <vector>

#include "download/cjx_preview_image_grid_cell_renderer.h"
#include "tasks/task_manager.h"
#include "tasks/task_view.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/base/zq_name_cell_renderer.h"

class TaskGridTable : public wxGridTableBase {
 public:
  // The grid's columns are TaskColumnList(), in their first order: a
  // column's index is its TaskColumn.
  enum Column { kStatusColumn, kPreviewColumn, kNameColumn, kProcessColumn };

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

  // Rows are kept for every task, in the tasks' order; the grid sees those
  // the view shows, in its order. Both outlive the table.
  TaskGridTable(const TaskManager& tasks, const TaskView& view,
                PictureLoader loadPicture);

  void AppendColumns();
  // Rows of tasks, in the tasks' order; the grid learns of them in
  // ShowView.
  void AppendRows(std::vector<Row> rows);
  // rows ascending; returns the rows taken out, in list order.
  std::vector<Row> RemoveRows(const std::vector<int>& rows);
  void SwapRows(int a, int b);
  // The grid told how many rows the view now shows, once.
  void ShowView();

  // Of the shown rows.
  int Count() const;
  Row& At(int row) { return rows_[view_.TaskRow(row)]; }
  const Row& At(int row) const { return rows_[view_.TaskRow(row)]; }
  const wxBitmap* Picture(int row);
  ZqGridCellRenderer& Progress(int row);
  // Of a task's row, shown or not.
  Row& OfTask(int taskRow) { return rows_[taskRow]; }
  ZqGridCellRenderer& ProgressOfTask(int taskRow);
  void SetStatusIcon(int taskRow, const wxBitmap* icon);

  int GetNumberRows() override { return Count(); }
  int GetNumberCols() override { return columns_; }
  wxString GetValue(int row, int col) override;
  void SetValue(int, int, const wxString&) override {}
  wxString GetColLabelValue(int col) override;
  wxGridCellAttr* GetAttr(int row, int col,
                          wxGridCellAttr::wxAttrKind kind) override;

 private:
  void Tell(int message, int position, int count);
  wxGridCellRenderer* RendererOf(int row, int col);
  CjxPreviewImageGridCellRenderer& Status(int row);

  const TaskManager& tasks_;
  const TaskView& view_;
  PictureLoader loadPicture_;
  std::vector<Row> rows_;
  int columns_ = 0;
  // The rows the grid was last told of.
  int gridRows_ = 0;
  wxObjectDataPtr<ZqNameCellRenderer> nameRenderer_;
};

#endif
