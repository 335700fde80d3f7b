// The one palette of the interface, for the program that draws the theme
// and for what the kit draws itself (the progress bar, the focus ring). No
// colour inside a window is pure black: black marks the outside of a
// shaped window.
#ifndef WINDOW_BASE_THEME_PALETTE_H
#define WINDOW_BASE_THEME_PALETTE_H

#include <wx/colour.h>

namespace palette {

inline const wxColour kOutside(0, 0, 0);
inline const wxColour kNight(24, 33, 46);
inline const wxColour kSlate(36, 49, 66);
inline const wxColour kSlateLight(52, 68, 90);
inline const wxColour kPaper(244, 246, 249);
inline const wxColour kLine(214, 220, 229);
inline const wxColour kInk(33, 41, 52);
inline const wxColour kMuted(120, 132, 148);
inline const wxColour kWhite(255, 255, 255);
inline const wxColour kAccent(252, 156, 0);
inline const wxColour kAccentDark(214, 124, 0);
inline const wxColour kBlue(46, 139, 234);
inline const wxColour kBlueDark(28, 104, 190);
inline const wxColour kGreen(46, 170, 96);
inline const wxColour kRed(222, 72, 72);

}  // namespace palette

#endif
