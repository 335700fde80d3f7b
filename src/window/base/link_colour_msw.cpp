/*
 * Gives unvisited and visited links one colour through the control's setters.
 */
#include "window/base/link_colour.h"

void ColourLink(wxHyperlinkCtrl& link, const wxColour& colour) {
  link.SetNormalColour(colour);
  link.SetVisitedColour(colour);
}
