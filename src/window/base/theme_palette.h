// The palettes of the interface, for the program that draws the theme and
// for what the kit draws itself (the progress bar, the focus ring, the
// list's and the captions' colours). Each look has one; no colour inside
// a window is pure black: black marks the outside of a shaped window.
#ifndef WINDOW_BASE_THEME_PALETTE_H
#define WINDOW_BASE_THEME_PALETTE_H

#include <wx/colour.h>

namespace palette {

inline const wxColour kOutside(0, 0, 0);

struct Palette {
  wxColour night;        // the title band, the bars' dark end
  wxColour slate;        // the dialogs' band, the bars' light end
  wxColour paper;        // the dialogs' ground, the selected tab
  wxColour border;       // lines on paper
  wxColour ink;          // text on paper
  wxColour emblem;       // the program's mark on paper (About)
  wxColour onColour;     // text and glyphs on the bars and on buttons
  wxColour accent;       // the focus ring, the progress bar, the tab's mark
  wxColour barButton;    // the bars' buttons
  wxColour mainButton;   // New Task, GetVideo
  wxColour goButton;     // Download, OK
  wxColour quietButton;  // Cancel
  wxColour quietText;
  wxColour running;  // the status icons' grounds
  wxColour paused;
  wxColour failed;
  wxColour finished;
  wxColour list;          // the list's rows
  wxColour listText;      // their text
  wxColour selection;     // a selected row
  wxColour selectedText;  // its text
  // Buttons and icons edged in onColour (accent while pointed at or
  // pressed), so that their shapes show on a ground of their own colour.
  bool edged;
};

inline const Palette kStandard{{24, 33, 46},     // night
                               {36, 49, 66},     // slate
                               {244, 246, 249},  // paper
                               {214, 220, 229},  // border
                               {33, 41, 52},     // ink
                               {46, 139, 234},   // emblem
                               {255, 255, 255},  // onColour
                               {252, 156, 0},    // accent
                               {52, 68, 90},     // barButton
                               {46, 139, 234},   // mainButton
                               {252, 156, 0},    // goButton
                               {214, 220, 229},  // quietButton
                               {33, 41, 52},     // quietText
                               {46, 139, 234},   // running
                               {252, 156, 0},    // paused
                               {222, 72, 72},    // failed
                               {46, 170, 96},    // finished
                               {255, 255, 255},  // list
                               {33, 41, 52},     // listText
                               {28, 104, 190},   // selection
                               {255, 255, 255},  // selectedText
                               false};

// White and yellow on near-black, as the desktops' high-contrast themes:
// text above 15:1 against its ground; states told by glyphs, not by
// colour alone.
inline const Palette kHighContrast{{12, 12, 12},     // night
                                   {12, 12, 12},     // slate
                                   {12, 12, 12},     // paper
                                   {255, 255, 255},  // border
                                   {255, 255, 255},  // ink
                                   {255, 230, 0},    // emblem
                                   {255, 255, 255},  // onColour
                                   {255, 230, 0},    // accent
                                   {12, 12, 12},     // barButton
                                   {12, 12, 12},     // mainButton
                                   {12, 12, 12},     // goButton
                                   {12, 12, 12},     // quietButton
                                   {255, 255, 255},  // quietText
                                   {12, 12, 12},     // running
                                   {12, 12, 12},     // paused
                                   {12, 12, 12},     // failed
                                   {12, 12, 12},     // finished
                                   {12, 12, 12},     // list
                                   {255, 255, 255},  // listText
                                   {255, 230, 0},    // selection
                                   {12, 12, 12},     // selectedText
                                   true};

// The palette of the look in use: the standard one until told.
const Palette& Current();
void Use(const Palette& palette);

}  // namespace palette

#endif
