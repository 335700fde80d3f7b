// CjxPreviewImageGridCellRenderer: a picture in the middle of a list cell
// (status icon, thumbnail). The picture belongs to the list. GUI thread.
#ifndef DOWNLOAD_CJX_PREVIEW_IMAGE_GRID_CELL_RENDERER_H
#define DOWNLOAD_CJX_PREVIEW_IMAGE_GRID_CELL_RENDERER_H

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

 private:
  const wxBitmap* picture_;
};

#endif
