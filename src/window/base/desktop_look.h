// What the desktop asks of the program's look: high contrast (Windows'
// setting; on GTK a high-contrast theme, by the GTK_THEME variable or the
// desktop's theme setting). GUI thread.
#ifndef WINDOW_BASE_DESKTOP_LOOK_H
#define WINDOW_BASE_DESKTOP_LOOK_H

#include <string>

bool DesktopAsksHighContrast();

// A GTK theme name such as "HighContrast", "HighContrastInverse" or
// GTK_THEME's "HighContrast:dark".
bool IsHighContrastThemeName(const std::string& name);

#endif
