// ZqGridCellRenderer: a progress cell: the percentage, a bar and a status
// text. One renderer per cell, held by the grid. GUI thread.
#ifndef WINDOW_BASE_ZQ_GRID_CELL_RENDERER_H
#define WINDOW_BASE_ZQ_GRID_CELL_RENDERER_H

#include <wx/grid.h>

class ZqGridCellRenderer : public wxGridCellStringRenderer {
 public:
  static const wxColour kBarColour;

  ZqGridCellRenderer() = default;

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
            int row, int col, bool isSelected) override;
  wxGridCellRenderer* Clone() const override;

  void SetStatusText(const wxString& text) { statusText_ = text; }
  wxString GetStatusText() const { return statusText_; }

  // The bar's rectangle in a cell (empty width at 0 %).
  static wxRect BarRect(const wxRect& cell, int percent);
  static wxRect FrameRect(const wxRect& cell);

  int percent = 0;

 private:
  wxString statusText_;
};

#endif
