// Fitting text into a cell without cutting it: a choice among shorter
// forms, an ellipsis as the last resort, and wrapping into a few lines.
// The width of a text comes from the caller (a DC's text extent), so the
// rules run without a window.
#ifndef WINDOW_BASE_TEXT_FIT_H
#define WINDOW_BASE_TEXT_FIT_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

using TextWidth = std::function<int(const wxString&)>;

extern const wxString kEllipsis;

// The longest start of text that fits width once an ellipsis follows it,
// with the ellipsis; text itself when it fits whole.
wxString Ellipsized(const wxString& text, const TextWidth& widthOf, int width);

// The first of forms (longest first) that fits width; the last one
// ellipsized when none does.
wxString FirstFitting(const std::vector<wxString>& forms,
                      const TextWidth& widthOf, int width);

// text in at most maxLines lines of width, broken after a space where one
// is in reach and between characters where none is (titles in Chinese or
// Japanese have no spaces); the last line ends with an ellipsis when the
// text goes on.
wxArrayString WrappedLines(const wxString& text, const TextWidth& widthOf,
                           int width, size_t maxLines);

#endif
