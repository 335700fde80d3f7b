// The outline of a shaped top-level window: every pixel of its picture in
// the shape colour lies outside.
#ifndef WINDOW_BASE_WINDOW_SHAPE_H
#define WINDOW_BASE_WINDOW_SHAPE_H

#include <wx/bitmap.h>
#include <wx/region.h>
#include <wx/toplevel.h>

#include "image_util.h"

inline wxRegion ShapeOf(const wxBitmap& picture) {
  return wxRegion(picture, ImageUtil::ShapeColour(picture), 0);
}

inline bool ApplyShape(wxTopLevelWindow& window, const wxBitmap& picture) {
  return window.SetShape(ShapeOf(picture));
}

#endif
