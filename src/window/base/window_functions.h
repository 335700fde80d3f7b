// What a borderless window lets the desktop do with it. The toolkit tells
// the window manager that a window without a border can neither be resized
// nor maximized; a face that draws its own title bar can, and says so.
// Where the desktop has a loop of its own for moving and resizing (Windows:
// the one that snaps a window to a screen's edges and halves), a drag that
// starts on the face is handed to it. GUI thread.
#ifndef WINDOW_BASE_WINDOW_FUNCTIONS_H
#define WINDOW_BASE_WINDOW_FUNCTIONS_H

#include <wx/gdicmn.h>
#include <wx/toplevel.h>

// Whenever the window is shown (GTK: the window manager's functions);
// nothing to do on Windows, where the window's own style says it.
void LetTheDesktopMaximize(wxTopLevelWindow& window);

// Hands a left-button drag that starts at screen point on the edges the
// window answers there to the desktop's resize loop, which returns once
// the button is released; false where the desktop has none or the point
// is on no edge: the caller resizes.
bool ResizeThroughDesktop(wxTopLevelWindow& window, const wxPoint& screen);

// Hands a drag of the window by its title, pressed at screen point
// pressed, to the desktop's move loop, the left button held and captured
// by holder, which lets it go; false where the caller moves the window
// itself.
bool MoveThroughDesktop(wxTopLevelWindow& window, wxWindow& holder,
                        const wxPoint& pressed);

#endif
