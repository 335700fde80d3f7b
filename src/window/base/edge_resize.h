// EdgeResize: a borderless window resized by dragging its edges and
// corners: the margin of a handle (the window's face, under its bars) that
// lies on the window's left, right or bottom edge shows the resize pointer,
// and a drag there resizes the window, never below its minimum size (by
// the desktop's own loop where it has one). The top edge is the title
// bar's, which moves the window. GUI thread.
#ifndef WINDOW_BASE_EDGE_RESIZE_H
#define WINDOW_BASE_EDGE_RESIZE_H

#include <wx/gdicmn.h>
#include <wx/window.h>

class EdgeResize {
 public:
  enum Edge { kNone = 0, kLeft = 1, kRight = 2, kBottom = 4 };

  // The edges of a window of size that a point within margin of them lies
  // on.
  static int EdgesAt(const wxPoint& point, const wxSize& size, int margin);
  // The width of the margin that resizes window, at its scale.
  static int MarginOf(const wxWindow* window);
  // start resized by a drag of moved on edges, no smaller than minimum; a
  // left edge moves the window, keeping its right edge.
  static wxRect Resized(const wxRect& start, int edges, const wxPoint& moved,
                        const wxSize& minimum);

  // From now on handle's margins resize its top-level window; the resizer
  // lives as long as handle (it deletes itself with it).
  static void Attach(wxWindow* handle);

 private:
  explicit EdgeResize(wxWindow* handle) : handle_(handle) {}
  void OnMotion(wxMouseEvent& event);
  void OnDown(wxMouseEvent& event);
  void OnUp(wxMouseEvent& event);
  void OnLost(wxMouseCaptureLostEvent& event);

  wxWindow* handle_;
  int edges_ = kNone;
  wxRect start_;
  wxPoint pressed_;
};

#endif
