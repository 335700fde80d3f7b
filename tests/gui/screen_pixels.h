// The screen's own pixels of a rectangle given in pixels, read through X
// so that no scaling of the toolkit comes between.
#ifndef CLIP_GUI_SCREEN_PIXELS_H
#define CLIP_GUI_SCREEN_PIXELS_H

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace guitest {

wxImage ScreenPixels(const wxRect& pixels);

}  // namespace guitest

#endif
