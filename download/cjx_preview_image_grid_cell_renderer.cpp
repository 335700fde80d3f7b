/*
 * Draws a grid cell as the string renderer does, then puts a picture, if there is a valid one,
 * centred on top.
 */
#include "cjx_preview_image_grid_cell_renderer.h"

#include <wx/dc.h>

void CjxPreviewImageGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr,
                                           wxDC& dc, const wxRect& rect,
                                           int row, int col, bool isSelected) {
  wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
  if (picture_ == nullptr || !picture_->IsOk()) return;
  // An 80 wide picture in a 120 wide cell starts 20 from its left edge.
  dc.DrawBitmap(
      *picture_, rect.x + (rect.width - picture_->GetLogicalSize().x) / 2,
      rect.y + (rect.height - picture_->GetLogicalSize().y) / 2, true);
}
