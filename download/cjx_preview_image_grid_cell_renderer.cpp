#include "download/cjx_preview_image_grid_cell_renderer.h"

#include <wx/dc.h>

#include "window/base/cell_ground.h"

void CjxPreviewImageGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr,
                                           wxDC& dc, const wxRect& rect, int,
                                           int, bool isSelected) {
  PaintCellGround(grid, attr, dc, rect, isSelected);
  if (picture_ == nullptr || !picture_->IsOk()) return;
  dc.DrawBitmap(
      *picture_, rect.x + (rect.width - picture_->GetLogicalSize().x) / 2,
      rect.y + (rect.height - picture_->GetLogicalSize().y) / 2, true);
}
