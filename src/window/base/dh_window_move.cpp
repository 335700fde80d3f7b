#include "dh_window_move.h"

void DhWindowMove::BeginMove(wxWindow* dragWindow, wxWindow* window,
                             const wxMouseEvent& event, wxPoint& offset) {
  if (dragWindow == nullptr || window == nullptr) return;
  window->CaptureMouse();
  offset =
      window->ClientToScreen(event.GetPosition()) - dragWindow->GetPosition();
}

void DhWindowMove::Move(wxWindow* dragWindow, wxWindow* window,
                        const wxMouseEvent& event, const wxPoint& offset) {
  if (dragWindow == nullptr || window == nullptr) return;
  if (!event.Dragging() || !event.LeftIsDown() || !window->HasCapture()) {
    return;
  }
  dragWindow->Move(window->ClientToScreen(event.GetPosition()) - offset);
}

void DhWindowMove::EndMove(wxWindow* dragWindow, wxWindow* window) {
  if (dragWindow == nullptr || window == nullptr) return;
  if (window->HasCapture()) window->ReleaseMouse();
}
