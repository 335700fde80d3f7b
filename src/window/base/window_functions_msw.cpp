#include <windows.h>

#include "window/base/window_functions.h"

namespace {

LPARAM ScreenPoint(const wxPoint& screen) {
  return MAKELPARAM(static_cast<short>(screen.x), static_cast<short>(screen.y));
}

}  // namespace

void LetTheDesktopMaximize(wxTopLevelWindow&) {}

// The button-down the system would have sent had the face not covered the
// edge: its size loop runs until the button is released.
bool ResizeThroughDesktop(wxTopLevelWindow& window, const wxPoint& screen) {
  HWND handle = window.GetHWND();
  const LRESULT edge =
      SendMessageW(handle, WM_NCHITTEST, 0, ScreenPoint(screen));
  if (edge < HTLEFT || edge > HTBOTTOMRIGHT) return false;
  ReleaseCapture();
  SendMessageW(handle, WM_NCLBUTTONDOWN, edge, ScreenPoint(screen));
  return true;
}

// The loop moves the window by the pointer's way from the press, which
// the first motion has already left.
bool MoveThroughDesktop(wxTopLevelWindow& window, wxWindow& holder,
                        const wxPoint& pressed) {
  if (holder.HasCapture()) holder.ReleaseMouse();
  SendMessageW(window.GetHWND(), WM_NCLBUTTONDOWN, HTCAPTION,
               ScreenPoint(pressed));
  return true;
}
