/*
 * Recognises high-contrast themes by how the name starts, in any letter case, ignoring what
 * follows ':'.
 */
#include "window/base/desktop_look.h"

#include <wx/string.h>

bool IsHighContrastThemeName(const std::string& name) {
  const wxString theme = wxString::FromUTF8(name).BeforeFirst(':').Lower();
  return theme.StartsWith("highcontrast") ||
         theme.StartsWith("high-contrast") || theme.StartsWith("high contrast");
}
