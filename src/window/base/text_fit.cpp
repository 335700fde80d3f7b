#include "window/base/text_fit.h"

#include <algorithm>

const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");

namespace {

// The number of characters of text, from the start, that fit width; at
// least one, so that a line always moves on.
size_t LongestFittingStart(const wxString& text, const TextWidth& widthOf,
                           int width) {
  size_t fits = 1, tooLong = text.length() + 1;
  while (tooLong - fits > 1) {
    const size_t middle = fits + (tooLong - fits) / 2;
    if (widthOf(text.Left(middle)) <= width) {
      fits = middle;
    } else {
      tooLong = middle;
    }
  }
  return std::min(fits, text.length());
}

// Where a line of text that can hold `fits` characters ends: after the
// last space in reach, else after those characters.
size_t LineEnd(const wxString& text, size_t fits) {
  if (fits >= text.length()) return text.length();
  const size_t space = text.Left(fits + 1).find_last_of(' ');
  return space != wxString::npos && space > 0 ? space + 1 : fits;
}

}  // namespace

wxString Ellipsized(const wxString& text, const TextWidth& widthOf, int width) {
  if (widthOf(text) <= width) return text;
  const int room = width - widthOf(kEllipsis);
  if (room <= 0 || text.empty()) return kEllipsis;
  size_t fits = LongestFittingStart(text, widthOf, room);
  if (widthOf(text.Left(fits)) > room) fits = 0;
  wxString start = text.Left(fits);
  start.Trim(true);
  return start + kEllipsis;
}

wxString FirstFitting(const std::vector<wxString>& forms,
                      const TextWidth& widthOf, int width) {
  if (forms.empty()) return wxString();
  for (const wxString& form : forms) {
    if (widthOf(form) <= width) return form;
  }
  return Ellipsized(forms.back(), widthOf, width);
}

wxArrayString WrappedLines(const wxString& text, const TextWidth& widthOf,
                           int width, size_t maxLines) {
  wxArrayString lines;
  wxString rest = text;
  while (!rest.empty() && lines.size() < maxLines) {
    if (lines.size() + 1 == maxLines) {
      lines.push_back(Ellipsized(rest, widthOf, width));
      break;
    }
    const size_t end = LineEnd(rest, LongestFittingStart(rest, widthOf, width));
    wxString line = rest.Left(end);
    lines.push_back(line.Trim(true));
    rest = rest.Mid(end);
  }
  return lines;
}
