// A window face drawn for one size, grown to another: the picture's column
// at stretch.x and row at stretch.y repeat, everything left of and above
// them stays, everything right of and below them moves with the edge. So
// corners, edges and the buttons' grounds stay sharp at every size.
// Coordinates in layout units; pictures of any scale.
#ifndef WINDOW_BASE_FACE_STRETCH_H
#define WINDOW_BASE_FACE_STRETCH_H

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/region.h>

// Where an item of the face lies once the face grew by grow: an item past
// the stretch moves, one across it widens (or heightens), others stay.
wxRect StretchRect(const wxRect& item, const wxPoint& stretch,
                   const wxSize& grow);
wxRegion StretchRegion(const wxRegion& region, const wxPoint& stretch,
                       const wxSize& grow);
// face at size (no smaller than face's own), of face's scale.
wxBitmap StretchFace(const wxBitmap& face, const wxSize& size,
                     const wxPoint& stretch);

#endif
