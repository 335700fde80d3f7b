/*
 * Fills a cell's rectangle with the grid's selection colour or the cell's own background, without
 * an outline.
 */
#include "window/base/cell_ground.h"

#include <wx/dc.h>

void PaintCellGround(const wxGrid& grid, const wxGridCellAttr& attr, wxDC& dc,
                     const wxRect& rect, bool selected) {
  dc.SetBrush(selected ? grid.GetSelectionBackground()
                       : attr.GetBackgroundColour());
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(rect);
}
