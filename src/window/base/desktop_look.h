// What the desktop asks of the program's look: high contrast (Windows'
// setting; on GTK a high-contrast theme, by the GTK_THEME variable or the
// desktop's theme setting), and larger text. GUI thread.
#ifndef WINDOW_BASE_DESKTOP_LOOK_H
#define WINDOW_BASE_DESKTOP_LOOK_H

#include <string>

bool DesktopAsksHighContrast();
// How much larger than the standard the desktop draws text: Windows' text
// size setting; GTK's font resolution against 96 dots an inch (the
// desktop's text scaling, or GDK_DPI_SCALE).
double DesktopTextScale();

// A GTK theme name such as "HighContrast", "HighContrastInverse" or
// GTK_THEME's "HighContrast:dark".
bool IsHighContrastThemeName(const std::string& name);

#endif
