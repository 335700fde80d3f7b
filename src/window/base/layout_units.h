// Layout units, in which face.xml and the dialogs place things, as window
// coordinates: the same on GTK 3, which places windows in layout units;
// device pixels on Windows, which places them in pixels. Both times the
// desktop's text scale: when the desktop draws its text larger, the face
// grows with it, from the pictures drawn for the larger size.
#ifndef WINDOW_BASE_LAYOUT_UNITS_H
#define WINDOW_BASE_LAYOUT_UNITS_H

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

// How much larger than the standard the desktop draws its text, in steps
// of a quarter from 1 (never smaller) to 3; until told, 1.
double TextZoom();
void UseTextZoom(double zoom);
// A text scale as the face follows it: quarter steps, from 1 to 3.
double ZoomStep(double textScale);

// A window's coordinate for layout units (null: the main display's); the
// toolkit's default coordinate stays itself.
int FromLayout(const wxWindow* window, int units);
wxPoint FromLayout(const wxWindow* window, const wxPoint& units);
wxSize FromLayout(const wxWindow* window, const wxSize& units);
wxRect FromLayout(const wxWindow* window, const wxRect& units);

// A window's coordinate in layout units: FromLayout's reverse, rounded.
int ToLayout(const wxWindow* window, int coordinate);

// A picture's size in layout units.
wxSize LayoutSizeOf(const wxBitmap& picture);

#endif
