/*
 * Places a grid over the whole pane and routes its render events through a private forwarder,
 * whose virtual call reaches the OnCellRender of a derived list.
 */
#include "select_window.h"

#include "window_ids.h"

SelectWindow::SelectWindow(wxBitmap* background, wxWindow* parent,
                           wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style)
    : ZqPieceWindow(parent, background, id, pos, size, style) {
  grid_ = new XyGrid(this, WindowId::kListGrid, wxPoint(0, 0), size,
                     wxWANTS_CHARS, "grid");
  // Every worker report, whatever its id, goes to OnCellRender.
  Bind(EVT_GRID_CELL_RENDER, &SelectWindow::DispatchCellRender, this);
}
