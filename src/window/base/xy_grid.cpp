/*
 * Adds row toggling, targeted repainting and the palette's colours to wxGrid. Create makes the
 * grid, hooks presses on its cell window and then takes the colours. A press passes
 * OnCellsLeftDown first, which skips it so that the grid can still turn it into the cell click
 * that OnCellLeftClick receives.
 */
#include "window/base/xy_grid.h"

#include "window/base/theme_palette.h"

wxIMPLEMENT_DYNAMIC_CLASS(XyGrid, wxGrid);

// clang-format off
wxBEGIN_EVENT_TABLE(XyGrid, wxGrid)
  EVT_GRID_CELL_LEFT_CLICK(XyGrid::OnCellLeftClick)
wxEND_EVENT_TABLE();
// clang-format on

XyGrid::XyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos,
               const wxSize& size, long style, const wxString& name) {
  Create(parent, id, pos, size, style, name);
}

bool XyGrid::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                    const wxSize& size, long style, const wxString& name) {
  if (!wxGrid::Create(parent, id, pos, size, style, name)) return false;
  GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &XyGrid::OnCellsLeftDown, this);
  TakeLookColours();
  return true;
}

void XyGrid::OnCellsLeftDown(wxMouseEvent& event) {
  const wxPoint unscrolled = CalcUnscrolledPosition(event.GetPosition());
  // Rows are measured from the top of the whole grid, hence the unscrolled position; false keeps
  // YToRow from clipping to the last row, so a press below it gives wxNOT_FOUND.
  if (YToRow(unscrolled.y, false) == wxNOT_FOUND) ClearSelection();
  event.Skip();
}

void XyGrid::OnCellLeftClick(wxGridEvent& event) {
  if (!event.ControlDown()) {
    event.Skip();
    return;
  }
  const int row = event.GetRow();
  // Column 0 answers for the whole row. Neither branch skips the event, so the grid's own click
  // handling doesn't run and undo the toggle.
  if (IsInSelection(row, 0)) {
    DeselectRow(row);
    Refresh(true);
  } else {
    SelectRow(row, true);
  }
}

wxArrayInt XyGrid::GetSelectedRowList() const {
  wxArrayInt rows = GetSelectedRows();
  const wxGridCellCoordsArray tops = GetSelectionBlockTopLeft();
  const wxGridCellCoordsArray bottoms = GetSelectionBlockBottomRight();
  for (size_t block = 0; block < tops.size() && block < bottoms.size();
       ++block) {
    // Both corners belong to the block: one from row 2 to row 4 adds 2, 3 and 4.
    for (int row = tops[block].GetRow(); row <= bottoms[block].GetRow();
         ++row) {
      rows.push_back(row);
    }
  }
  return rows;
}

void XyGrid::RefreshCell(int row, int col) {
  wxRect rect = CellToRect(row, col);
  // A hidden row or column leaves an empty rectangle, with nothing to repaint.
  if (rect.width <= 0 || rect.height <= 0) return;
  rect.SetPosition(CalcScrolledPosition(rect.GetPosition()));
  GetGridWindow()->Refresh(true, &rect);
}

wxGridCellRenderer* XyGrid::PeekCellRenderer(int row, int col) const {
  wxGridCellRenderer* renderer = GetCellRenderer(row, col);
  // GetCellRenderer hands out a counted reference, given back here while another holder remains.
  // At a count of 1, DecRef would delete the renderer and the returned pointer would dangle.
  if (renderer != nullptr && renderer->GetRefCount() > 1) renderer->DecRef();
  return renderer;
}

void XyGrid::TakeLookColours() {
  const palette::Palette& colours = palette::Current();
  SetDefaultCellBackgroundColour(colours.list);
  SetDefaultCellTextColour(colours.listText);
  SetSelectionBackground(colours.selection);
  SetSelectionForeground(colours.selectedText);
  SetLabelBackgroundColour(colours.paper);
  SetLabelTextColour(colours.ink);
  SetGridLineColour(colours.border);
  SetCellHighlightColour(colours.listText);
  GetGridWindow()->SetBackgroundColour(colours.list);
  Refresh();
}
