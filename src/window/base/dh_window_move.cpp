#include "window/base/dh_window_move.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include "window/base/window_functions.h"

// The pointer's screen position is asked of the display: a window that is
// being moved may not know its new place yet when the next motion comes.

void DhWindowMove::BeginMove(wxWindow* dragWindow, wxWindow* window,
                             const wxMouseEvent& event, wxPoint& offset) {
  if (dragWindow == nullptr || window == nullptr) return;
  window->CaptureMouse();
  // Where the button went down: the pointer may have gone on since.
  offset =
      window->ClientToScreen(event.GetPosition()) - dragWindow->GetPosition();
}

void DhWindowMove::Move(wxWindow* dragWindow, wxWindow* window,
                        const wxMouseEvent& event, const wxPoint& offset) {
  if (dragWindow == nullptr || window == nullptr) return;
  if (!event.Dragging() || !event.LeftIsDown() || !window->HasCapture()) {
    return;
  }
  auto* topLevel = dynamic_cast<wxTopLevelWindow*>(dragWindow);
  if (topLevel != nullptr &&
      MoveThroughDesktop(*topLevel, *window,
                         dragWindow->GetPosition() + offset)) {
    return;
  }
  dragWindow->Move(wxGetMousePosition() - offset);
}

void DhWindowMove::EndMove(wxWindow* dragWindow, wxWindow* window) {
  if (dragWindow == nullptr || window == nullptr) return;
  if (window->HasCapture()) window->ReleaseMouse();
}

void DhWindowMove::DragTopLevelBy(wxWindow* handle, wxPoint* offset) {
  handle->Bind(wxEVT_LEFT_DOWN, [handle, offset](wxMouseEvent& event) {
    BeginMove(wxGetTopLevelParent(handle), handle, event, *offset);
  });
  handle->Bind(wxEVT_MOTION, [handle, offset](wxMouseEvent& event) {
    Move(wxGetTopLevelParent(handle), handle, event, *offset);
  });
  handle->Bind(wxEVT_LEFT_UP, [handle](wxMouseEvent&) {
    EndMove(wxGetTopLevelParent(handle), handle);
  });
}
