/*
 * Wraps a cell's value into lines and lets the grid draw them by the cell's alignment. Lines
 * measures with the font dc has at that moment, so Draw sets the font before it calls it.
 */
#include "window/base/zq_name_cell_renderer.h"

#include <wx/dc.h>

#include "window/base/cell_ground.h"
#include "window/base/text_fit.h"

namespace {
constexpr int kMargin = 2;
}

wxArrayString ZqNameCellRenderer::Lines(wxDC& dc, const wxString& text,
                                        int cellWidth) {
  return WrappedLines(
      text, [&dc](const wxString& part) { return dc.GetTextExtent(part).x; },
      cellWidth - 2 * kMargin, kMaxLines);
}

void ZqNameCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                              const wxRect& rect, int row, int col,
                              bool isSelected) {
  PaintCellGround(grid, attr, dc, rect, isSelected);
  SetTextColoursAndFont(grid, attr, dc, isSelected);
  int horizontal = 0, vertical = 0;
  attr.GetAlignment(&horizontal, &vertical);
  // Takes off the same margin on each side as Lines does, so the wrapped lines fit: a cell 100
  // wide wraps and draws in 96.
  const wxRect inner = rect.Deflate(kMargin, 0);
  grid.DrawTextRectangle(
      dc, Lines(dc, grid.GetTable()->GetValue(row, col), rect.width), inner,
      horizontal, vertical);
}
