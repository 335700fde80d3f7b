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

// The share of the picture's opaque pixels that the screen shot shows in a
// clearly different colour; its transparent edge shows what lies beneath
// and is not compared. Flat fills match whatever the scale, so what counts
// is the edges: of the label, the glyph, the outline. 1 when the sizes
// differ.
double ShareDiffering(const wxImage& shot, const wxImage& picture);

}  // namespace guitest

#endif
