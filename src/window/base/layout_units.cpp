/*
 * Turns layout units into window coordinates in two steps, first by the text zoom held here for
 * the whole program, then by the toolkit's FromDIP for the window's display; ToLayout and
 * LayoutSizeOf go the other way. UseTextZoom stores a number and touches no window, so coordinates
 * worked out earlier stay as they were.
 */
#include "window/base/layout_units.h"

#include <algorithm>
#include <cmath>

namespace {

double zoom = 1;

int Zoomed(int units) {
  // Scaled as a length, -1 would become -2 at zoom 2 and no longer mean the default.
  if (units == wxDefaultCoord) return units;
  // At zoom 1.25, 3 units give 3.75 and so 4.
  return static_cast<int>(std::lround(units * zoom));
}

}  // namespace

double TextZoom() {
  return zoom;
}

void UseTextZoom(double textZoom) {
  zoom = ZoomStep(textZoom);
}

double ZoomStep(double textScale) {
  // NaN would pass through clamp, as it compares false with both limits.
  if (!std::isfinite(textScale)) return 1;
  // 1.3 gives 5.2, rounds to 5 and becomes 1.25; 0.8 gives 0.75 and is raised to 1.
  return std::clamp(std::round(textScale * 4) / 4, 1.0, 3.0);
}

int FromLayout(const wxWindow* window, int units) {
  return wxWindow::FromDIP(Zoomed(units), window);
}

int ToLayout(const wxWindow* window, int coordinate) {
  return static_cast<int>(
      std::lround(wxWindow::ToDIP(coordinate, window) / TextZoom()));
}

wxPoint FromLayout(const wxWindow* window, const wxPoint& units) {
  return wxWindow::FromDIP(wxPoint(Zoomed(units.x), Zoomed(units.y)), window);
}

wxSize FromLayout(const wxWindow* window, const wxSize& units) {
  return wxWindow::FromDIP(wxSize(Zoomed(units.x), Zoomed(units.y)), window);
}

wxRect FromLayout(const wxWindow* window, const wxRect& units) {
  return wxRect(FromLayout(window, units.GetPosition()),
                FromLayout(window, units.GetSize()));
}

wxSize LayoutSizeOf(const wxBitmap& picture) {
  const wxSize size = picture.GetDIPSize();
  return wxSize(static_cast<int>(std::lround(size.x / zoom)),
                static_cast<int>(std::lround(size.y / zoom)));
}
