// The outline of a shaped top-level window: every pixel of its picture in
// the shape colour lies outside.
#ifndef WINDOW_BASE_WINDOW_SHAPE_H
#define WINDOW_BASE_WINDOW_SHAPE_H

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/toplevel.h>

#include "window/base/image_util.h"

// Shapes are in window coordinates: on GTK 3, where those are layout
// units, a picture drawn for a larger scale is sampled down to one pixel
// per unit first.
inline wxRegion ShapeOf(const wxBitmap& picture) {
  const wxColour outside = ImageUtil::ShapeColour(picture);
  if (picture.GetScaleFactor() == 1) return wxRegion(picture, outside, 0);
  const wxSize size = picture.GetLogicalSize();
  const wxImage units =
      picture.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_NEAREST);
  return wxRegion(wxBitmap(units), outside, 0);
}

inline bool ApplyShape(wxTopLevelWindow& window, const wxBitmap& picture) {
  return window.SetShape(ShapeOf(picture));
}

#endif
