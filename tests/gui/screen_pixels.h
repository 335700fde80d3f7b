// The screen as the X server tells it, with no scaling of the toolkit in
// between: its own pixels, and the window under the pointer.
#ifndef CLIP_GUI_SCREEN_PIXELS_H
#define CLIP_GUI_SCREEN_PIXELS_H

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace guitest {

wxImage ScreenPixels(const wxRect& pixels);

// The top-level window that a click where the pointer is would reach (0:
// none, the pointer is on the desktop).
unsigned long TopWindowUnderPointer();

}  // namespace guitest

#endif
