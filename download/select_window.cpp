/*
 * Puts a grid at the pane's top left corner in the size given; as a child window it is destroyed
 * with the pane.
 */
#include "download/select_window.h"

#include "core/window_ids.h"

SelectWindow::SelectWindow(wxBitmap* background, wxWindow* parent,
                           wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style)
    : ZqPieceWindow(parent, background, id, pos, size, style) {
  grid_ = new XyGrid(this, WindowId::kListGrid, wxPoint(0, 0), size,
                     wxWANTS_CHARS, "grid");
}
