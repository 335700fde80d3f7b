/*
 * Paints a picture centred in its grid cell, scaled down when it is too high for the row. Draw
 * paints the cell's ground first and then the bitmap that Fitted returns, which is the picture
 * itself or a cached smaller copy.
 */
#include "download/cjx_preview_image_grid_cell_renderer.h"

#include <wx/dc.h>
#include <wx/image.h>

#include <cmath>

#include "window/base/cell_ground.h"

namespace {

constexpr int kMargin = 2;

}  // namespace

const wxBitmap& CjxPreviewImageGridCellRenderer::Fitted(int height) const {
  const wxSize size = picture_->GetLogicalSize();
  if (size.y <= height || height <= 0) return *picture_;
  // The copy is reused while both the height and the picture's shared data are the same, so
  // repeated paints skip the costly rescale.
  if (fitted_.IsOk() && fittedHeight_ == height &&
      fittedFrom_ == picture_->GetRefData()) {
    return fitted_;
  }
  const double scale = picture_->GetScaleFactor();
  wxImage image = picture_->ConvertToImage();
  // Sizes are in pixels: 320 x 180 logical at scale 2, fitted to 90, gives 320 x 180 pixels, drawn
  // as 160 x 90.
  image.Rescale(std::lround(size.x * height / double(size.y) * scale),
                std::lround(height * scale), wxIMAGE_QUALITY_HIGH);
  fitted_ = wxBitmap(image, -1, scale);
  fittedHeight_ = height;
  fittedFrom_ = picture_->GetRefData();
  return fitted_;
}

void CjxPreviewImageGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr,
                                           wxDC& dc, const wxRect& rect, int,
                                           int, bool isSelected) {
  PaintCellGround(grid, attr, dc, rect, isSelected);
  if (picture_ == nullptr || !picture_->IsOk()) return;
  const wxBitmap& picture = Fitted(rect.height - 2 * kMargin);
  const wxSize size = picture.GetLogicalSize();
  dc.DrawBitmap(picture, rect.x + (rect.width - size.x) / 2,
                rect.y + (rect.height - size.y) / 2, true);
}
