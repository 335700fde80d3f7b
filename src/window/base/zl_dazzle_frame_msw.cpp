#include <windows.h>
#include <windowsx.h>

#include "window/base/edge_resize.h"
#include "window/base/zl_dazzle_frame.h"

namespace {

LRESULT HitTestOf(int edges) {
  const bool left = edges & EdgeResize::kLeft;
  const bool right = edges & EdgeResize::kRight;
  if (edges & EdgeResize::kBottom) {
    return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  }
  return left ? HTLEFT : right ? HTRIGHT : HTCLIENT;
}

// Without this, a maximized window with a sizing frame hangs the frame's
// width over every edge of the screen.
void FillWorkArea(HWND window, MINMAXINFO& limits) {
  MONITORINFO screen{};
  screen.cbSize = sizeof(screen);
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST),
                       &screen)) {
    return;
  }
  limits.ptMaxPosition.x = screen.rcWork.left - screen.rcMonitor.left;
  limits.ptMaxPosition.y = screen.rcWork.top - screen.rcMonitor.top;
  limits.ptMaxSize.x = screen.rcWork.right - screen.rcWork.left;
  limits.ptMaxSize.y = screen.rcWork.bottom - screen.rcWork.top;
}

}  // namespace

WXLRESULT ZLDazzleFrame::MSWWindowProc(WXUINT message, WXWPARAM wParam,
                                       WXLPARAM lParam) {
  switch (message) {
    case WM_NCCALCSIZE:
      // The client area is the whole window: no caption or frame drawn.
      return 0;
    case WM_NCHITTEST: {
      // The system's own answer would be from the frame it no longer has.
      const wxPoint point =
          ScreenToClient(wxPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      if (!GetClientRect().Contains(point)) break;
      if (IsMaximized()) return HTCLIENT;
      return HitTestOf(EdgeResize::EdgesAt(point, GetClientSize(),
                                           EdgeResize::MarginOf(this)));
    }
    case WM_GETMINMAXINFO: {
      const WXLRESULT result = wxFrame::MSWWindowProc(message, wParam, lParam);
      FillWorkArea(GetHWND(), *reinterpret_cast<MINMAXINFO*>(lParam));
      return result;
    }
    default:
      break;
  }
  return wxFrame::MSWWindowProc(message, wParam, lParam);
}
