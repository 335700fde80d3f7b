// CjxPreviewImageGridCellRenderer: a picture in the middle of a list cell
// (status icon, thumbnail), made smaller to fit a lower row (compact
// rows). The picture belongs to the list. GUI thread.
#ifndef DOWNLOAD_CJX_PREVIEW_IMAGE_GRID_CELL_RENDERER_H
#define DOWNLOAD_CJX_PREVIEW_IMAGE_GRID_CELL_RENDERER_H

#include <wx/bitmap.h>
#include <wx/grid.h>

class CjxPreviewImageGridCellRenderer : public wxGridCellStringRenderer {
 public:
  explicit CjxPreviewImageGridCellRenderer(const wxBitmap* picture)
      : picture_(picture) {}

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
            int row, int col, bool isSelected) override;
  wxGridCellRenderer* Clone() const override {
    return new CjxPreviewImageGridCellRenderer(picture_);
  }
  const wxBitmap* GetPicture() const { return picture_; }
  void SetPicture(const wxBitmap* picture) { picture_ = picture; }
  // The picture as drawn in a cell of that height.
  const wxBitmap& Fitted(int height) const;

 private:
  const wxBitmap* picture_;
  // The last picture made smaller, for the height and the picture's data
  // it was made for.
  mutable wxBitmap fitted_;
  mutable int fittedHeight_ = 0;
  mutable const wxObjectRefData* fittedFrom_ = nullptr;
};

#endif
