/*
 * Reads the real screen through Xlib and compares such shots with pictures. Both X functions open
 * a display connection of their own and close it before returning, so they share no state with the
 * toolkit or each other. ShareDiffering works on two images alone.
 */
#include "screen_pixels.h"

#include "gui_test_support.h"

// Xlib's macros clash with gtest's names: X stays in this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace guitest {

wxImage ScreenPixels(const wxRect& pixels) {
  Display* display = XOpenDisplay(nullptr);
  // Without a display the caller gets an invalid image, to be told by IsOk().
  if (display == nullptr) return wxImage();
  XImage* shot =
      XGetImage(display, DefaultRootWindow(display), pixels.x, pixels.y,
                pixels.width, pixels.height, AllPlanes, ZPixmap);
  wxImage image(pixels.GetSize());
  for (int y = 0; shot != nullptr && y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      // Takes the pixel as 0xRRGGBB: 0x0AC81E becomes red 10, green 200, blue 30.
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff,
                   pixel & 0xff);
    }
  }
  if (shot != nullptr) XDestroyImage(shot);
  XCloseDisplay(display);
  return image;
}

unsigned long TopWindowUnderPointer() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX,
                &rootY, &x, &y, &buttons);
  XCloseDisplay(display);
  // The direct child of the root that holds the pointer, or 0 when there is none.
  return child;
}

double ShareDiffering(const wxImage& shot, const wxImage& picture) {
  if (shot.GetSize() != picture.GetSize()) return 1;
  long differing = 0, count = 0;
  for (int y = 0; y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) {
      if (picture.HasAlpha() && picture.GetAlpha(x, y) != 255) continue;
      const wxColour seen(shot.GetRed(x, y), shot.GetGreen(x, y),
                          shot.GetBlue(x, y));
      const wxColour drawn(picture.GetRed(x, y), picture.GetGreen(x, y),
                           picture.GetBlue(x, y));
      if (!guitest::SameColour(seen, drawn, 24)) ++differing;
      ++count;
    }
  }
  // With 200 opaque pixels of which 10 differ the result is 0.05. A picture without opaque pixels
  // gives 1, so it cannot pass for a match.
  return count == 0 ? 1 : static_cast<double>(differing) / count;
}

}  // namespace guitest
