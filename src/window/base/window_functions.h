// What a borderless window lets the desktop do with it. The toolkit tells
// the window manager that a window without a border can neither be resized
// nor maximized; a face that draws its own title bar can, and says so.
// GUI thread.
#ifndef WINDOW_BASE_WINDOW_FUNCTIONS_H
#define WINDOW_BASE_WINDOW_FUNCTIONS_H

#include <wx/toplevel.h>

// Whenever the window is shown (GTK: the window manager's functions);
// nothing to do on Windows, where the window maximizes itself.
void LetTheDesktopMaximize(wxTopLevelWindow& window);

#endif
