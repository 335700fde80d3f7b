// DhWindowMove: dragging a window by a control under the mouse: begin,
// move, end. Stateless; the caller keeps the offset.
#ifndef WINDOW_BASE_DH_WINDOW_MOVE_H
#define WINDOW_BASE_DH_WINDOW_MOVE_H

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

class DhWindowMove {
 public:
  // Captures the mouse for window; offset = press on the screen minus the
  // position of dragWindow.
  static void BeginMove(wxWindow* dragWindow, wxWindow* window,
                        const wxMouseEvent& event, wxPoint& offset);
  // Moves dragWindow with a motion while the left button is held and
  // window holds the capture.
  static void Move(wxWindow* dragWindow, wxWindow* window,
                   const wxMouseEvent& event, const wxPoint& offset);
  static void EndMove(wxWindow* dragWindow, wxWindow* window);
  // Lets a left-button drag on handle move handle's top-level window;
  // offset, owned by the caller, lives as long as handle.
  static void DragTopLevelBy(wxWindow* handle, wxPoint* offset);
};

#endif
