/*
 * Lets the user resize a window by the margins of a handle inside it. Attach binds one resizer to
 * the handle's mouse events. OnMotion shows the pointer for the edges beneath it until OnDown
 * finds an edge and either passes the drag to the desktop or captures the mouse. From then on
 * OnMotion sizes the window from the rectangle and pointer position saved at the press, until OnUp
 * or OnLost ends the drag.
 */
#include "window/base/edge_resize.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

#include "window/base/layout_units.h"
#include "window/base/window_functions.h"

namespace {

constexpr int kMarginUnits = 8;

wxStockCursor CursorFor(int edges) {
  const bool left = edges & EdgeResize::kLeft;
  const bool right = edges & EdgeResize::kRight;
  const bool bottom = edges & EdgeResize::kBottom;
  // Corners come first, since a corner also has the flag of each single edge tested below.
  if (bottom && right) return wxCURSOR_SIZENWSE;
  if (bottom && left) return wxCURSOR_SIZENESW;
  if (bottom) return wxCURSOR_SIZENS;
  if (left || right) return wxCURSOR_SIZEWE;
  return wxCURSOR_ARROW;
}

}  // namespace

// The flags add up at corners: with size 800 by 600 and margin 8, the point (2, 598) gives kLeft
// and kBottom, 5 in all. The right margin starts at x 792.
int EdgeResize::EdgesAt(const wxPoint& point, const wxSize& size, int margin) {
  int edges = kNone;
  if (point.x < margin) edges |= kLeft;
  if (point.x >= size.x - margin) edges |= kRight;
  if (point.y >= size.y - margin) edges |= kBottom;
  return edges;
}

int EdgeResize::MarginOf(const wxWindow* window) {
  return FromLayout(window, kMarginUnits);
}

wxRect EdgeResize::Resized(const wxRect& start, int edges, const wxPoint& moved,
                           const wxSize& minimum) {
  wxRect resized = start;
  if (edges & kRight)
    resized.width = std::max(minimum.x, start.width + moved.x);
  if (edges & kLeft) {
    resized.width = std::max(minimum.x, start.width - moved.x);
    // GetRight is the last column inside, hence the + 1. A window at x 100, 400 wide, dragged 50
    // to the right becomes 350 wide at x 150; with a minimum of 380 it stops at x 120, its right
    // edge still at 500.
    resized.x = start.GetRight() + 1 - resized.width;
  }
  if (edges & kBottom) {
    resized.height = std::max(minimum.y, start.height + moved.y);
  }
  return resized;
}

void EdgeResize::Attach(wxWindow* handle) {
  // Owned by the handle's bindings: freed with the last of them.
  auto resizer = std::shared_ptr<EdgeResize>(new EdgeResize(handle));
  handle->Bind(wxEVT_MOTION,
               [resizer](wxMouseEvent& event) { resizer->OnMotion(event); });
  handle->Bind(wxEVT_LEFT_DOWN,
               [resizer](wxMouseEvent& event) { resizer->OnDown(event); });
  handle->Bind(wxEVT_LEFT_UP,
               [resizer](wxMouseEvent& event) { resizer->OnUp(event); });
  handle->Bind(
      wxEVT_MOUSE_CAPTURE_LOST,
      [resizer](wxMouseCaptureLostEvent& event) { resizer->OnLost(event); });
}

void EdgeResize::OnMotion(wxMouseEvent& event) {
  auto* window = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(handle_));
  if (window == nullptr) return event.Skip();
  if (handle_->HasCapture() && edges_ != kNone) {
    // Each step is worked out from the state at the press, not from the last step, so clamping at
    // the minimum leaves no error behind when the pointer comes back.
    window->SetSize(Resized(start_, edges_, wxGetMousePosition() - pressed_,
                            window->GetMinSize()));
    return;
  }
  const wxPoint inWindow =
      window->ScreenToClient(handle_->ClientToScreen(event.GetPosition()));
  const int edges =
      window->IsMaximized()
          ? kNone
          : EdgesAt(inWindow, window->GetClientSize(), MarginOf(window));
  handle_->SetCursor(wxCursor(CursorFor(edges)));
  event.Skip();
}

void EdgeResize::OnDown(wxMouseEvent& event) {
  auto* window = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(handle_));
  if (window == nullptr || window->IsMaximized()) return event.Skip();
  const wxPoint inWindow =
      window->ScreenToClient(handle_->ClientToScreen(event.GetPosition()));
  edges_ = EdgesAt(inWindow, window->GetClientSize(), MarginOf(window));
  if (edges_ == kNone) return event.Skip();
  if (ResizeThroughDesktop(*window,
                           handle_->ClientToScreen(event.GetPosition()))) {
    // The desktop now runs the drag, so no edge may stay set and the mouse is not captured here.
    edges_ = kNone;
    return;
  }
  start_ = window->GetRect();
  pressed_ = wxGetMousePosition();
  handle_->CaptureMouse();
}

void EdgeResize::OnUp(wxMouseEvent& event) {
  edges_ = kNone;
  if (handle_->HasCapture()) handle_->ReleaseMouse();
  event.Skip();
}

// The capture is already gone, so there is nothing to release; wxWidgets expects a window that
// captures the mouse to handle this event.
void EdgeResize::OnLost(wxMouseCaptureLostEvent&) {
  edges_ = kNone;
}
