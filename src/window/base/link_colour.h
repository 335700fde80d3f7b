// A link in a colour of the look's, whatever the desktop's theme gives
// links: GTK's link button takes its colour from the theme alone.
#ifndef WINDOW_BASE_LINK_COLOUR_H
#define WINDOW_BASE_LINK_COLOUR_H

#include <wx/colour.h>
#include <wx/hyperlink.h>

void ColourLink(wxHyperlinkCtrl& link, const wxColour& colour);

#endif
