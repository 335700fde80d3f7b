// The scales at which the theme holds each picture beside its original,
// and the archive names of those copies: "image/base/close-normal.png"
// drawn at twice the size is "image/base/close-normal@2x.png".
#ifndef WINDOW_BASE_PICTURE_SCALES_H
#define WINDOW_BASE_PICTURE_SCALES_H

#include <wx/string.h>

inline constexpr double kPictureScales[] = {1.5, 2.0};

inline wxString ScaledPictureName(const wxString& name, double scale) {
  const int dot = name.Find('.', true);
  const wxString suffix = "@" + wxString::FromCDouble(scale) + "x";
  if (dot == wxNOT_FOUND) return name + suffix;
  return name.Left(dot) + suffix + name.Mid(dot);
}

#endif
