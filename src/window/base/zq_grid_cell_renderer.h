// ZqGridCellRenderer: a progress cell: the percentage, a bar and a status
// text, drawn in the first of its forms that fits the cell: the percentage
// above the bar and the status under it, or, in a row too low for that
// (compact rows), both on one line above the bar. One renderer per cell,
// held by the grid. GUI thread.
#ifndef WINDOW_BASE_ZQ_GRID_CELL_RENDERER_H
#define WINDOW_BASE_ZQ_GRID_CELL_RENDERER_H

#include <wx/grid.h>

#include <vector>

class ZqGridCellRenderer : public wxGridCellStringRenderer {
 public:
  // The look's accent, unless the row's selection has that colour: the bar
  // then takes the selected text's.
  static const wxColour& BarColour(bool selected);

  ZqGridCellRenderer() = default;

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
            int row, int col, bool isSelected) override;
  wxGridCellRenderer* Clone() const override;

  void SetStatusText(const wxString& text) { statusForms_ = {text}; }
  // The text first, then shorter forms of it, longest first.
  void SetStatusForms(std::vector<wxString> forms);
  wxString GetStatusText() const;
  // The form drawn in a cell of that width: one that fits, or the shortest
  // with an ellipsis. Sets dc's font to the one the cell is drawn in.
  wxString FittedStatusText(wxDC& dc, int cellWidth) const;

  // Whether a cell has room for a line of text above and under the bar,
  // for text lines of that height.
  static bool HasRoomAroundBar(const wxRect& cell, int lineHeight);
  // The bar's rectangle in a cell (empty width at 0 %).
  static wxRect BarRect(const wxRect& cell, int lineHeight, int percent);
  static wxRect FrameRect(const wxRect& cell, int lineHeight);

  int percent = 0;

 private:
  std::vector<wxString> statusForms_;
};

#endif
