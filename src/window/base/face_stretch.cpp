/*
 * Enlarges a face picture by repeating one column and one row, and moves the face's rectangles and
 * regions by the same rule. StretchRect and StretchRegion work in layout units, while StretchFace
 * converts size and stretch point to the picture's pixels and builds the result row by row with
 * CopyRow.
 */
#include "window/base/face_stretch.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One axis of StretchRect: start and length.
void StretchSpan(int& start, int& length, int at, int grow) {
  // With at 50 and grow 20, a span from 60 moves to 80, one from 40 to 60 now ends at 80, and one
  // ending at 50 stays. Spans that touched still touch afterwards.
  if (start > at) {
    start += grow;
  } else if (start + length > at) {
    length += grow;
  }
}

// Copies row from of in into row to of out, its column at repeating grow
// more times.
void CopyRow(const unsigned char* in, unsigned char* out, int width, int at,
             int grow, int bytes) {
  std::memcpy(out, in, static_cast<std::size_t>(at) * bytes);
  // The bound is inclusive, as the column itself is written too: with width 5, at 2 and grow 3,
  // column 2 fills 2 to 5 and columns 3 and 4 land on 6 and 7.
  for (int x = at; x <= at + grow; ++x) {
    std::memcpy(out + static_cast<std::size_t>(x) * bytes,
                in + static_cast<std::size_t>(at) * bytes, bytes);
  }
  std::memcpy(out + static_cast<std::size_t>(at + grow + 1) * bytes,
              in + static_cast<std::size_t>(at + 1) * bytes,
              static_cast<std::size_t>(width - at - 1) * bytes);
}

}  // namespace

wxRect StretchRect(const wxRect& item, const wxPoint& stretch,
                   const wxSize& grow) {
  wxRect placed = item;
  StretchSpan(placed.x, placed.width, stretch.x, grow.x);
  StretchSpan(placed.y, placed.height, stretch.y, grow.y);
  return placed;
}

wxRegion StretchRegion(const wxRegion& region, const wxPoint& stretch,
                       const wxSize& grow) {
  wxRegion grown;
  for (wxRegionIterator part(region); part; ++part) {
    grown.Union(StretchRect(part.GetRect(), stretch, grow));
  }
  return grown;
}

wxBitmap StretchFace(const wxBitmap& face, const wxSize& size,
                     const wxPoint& stretch) {
  const double scale = face.GetScaleFactor();
  const wxImage in = face.ConvertToImage();
  const int width = in.GetWidth();
  const int height = in.GetHeight();
  // Growth never goes below 0: a smaller size leaves the picture at its own width.
  const int growX =
      std::max(0, static_cast<int>(std::lround(size.x * scale)) - width);
  const int growY =
      std::max(0, static_cast<int>(std::lround(size.y * scale)) - height);
  const int atX = std::clamp(static_cast<int>(stretch.x * scale), 0, width - 1);
  const int atY =
      std::clamp(static_cast<int>(stretch.y * scale), 0, height - 1);
  // The pixels are not cleared first, because the loop below writes every one.
  wxImage out(width + growX, height + growY, false);
  if (in.HasAlpha()) out.SetAlpha();
  if (in.HasMask()) {
    out.SetMaskColour(in.GetMaskRed(), in.GetMaskGreen(), in.GetMaskBlue());
  }
  for (int y = 0; y < out.GetHeight(); ++y) {
    // With atY 10 and growY 5, rows 0 to 10 come from themselves, 11 to 15 from row 10, and 16
    // from row 11.
    const int from = y <= atY ? y : (y <= atY + growY ? atY : y - growY);
    CopyRow(in.GetData() + static_cast<std::size_t>(from) * width * 3,
            out.GetData() + static_cast<std::size_t>(y) * out.GetWidth() * 3,
            width, atX, growX, 3);
    // Alpha is a separate plane of one byte a pixel and must stretch exactly like the colours.
    if (in.HasAlpha()) {
      CopyRow(in.GetAlpha() + static_cast<std::size_t>(from) * width,
              out.GetAlpha() + static_cast<std::size_t>(y) * out.GetWidth(),
              width, atX, growX, 1);
    }
  }
  return wxBitmap(out, -1, scale);
}
