// ZqNameCellRenderer: a text cell of at most two whole lines, wrapped at
// spaces or, in titles without them, between characters; a text that goes
// on ends its last line with an ellipsis. GUI thread.
#ifndef WINDOW_BASE_ZQ_NAME_CELL_RENDERER_H
#define WINDOW_BASE_ZQ_NAME_CELL_RENDERER_H

#include <wx/grid.h>

class ZqNameCellRenderer : public wxGridCellStringRenderer {
 public:
  static constexpr size_t kMaxLines = 2;

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
            int row, int col, bool isSelected) override;
  wxGridCellRenderer* Clone() const override { return new ZqNameCellRenderer; }

  // The lines drawn for text in a cell of that width, in dc's font.
  static wxArrayString Lines(wxDC& dc, const wxString& text, int cellWidth);
};

#endif
