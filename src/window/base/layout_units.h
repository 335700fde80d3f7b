// Layout units, in which face.xml and the dialogs place things, as window
// coordinates: the same on GTK 3, which places windows in layout units;
// device pixels on Windows, which places them in pixels.
#ifndef WINDOW_BASE_LAYOUT_UNITS_H
#define WINDOW_BASE_LAYOUT_UNITS_H

#include <wx/gdicmn.h>
#include <wx/window.h>

inline wxRect FromLayout(const wxWindow* window, const wxRect& units) {
  return wxRect(window->FromDIP(units.GetPosition()),
                window->FromDIP(units.GetSize()));
}

#endif
