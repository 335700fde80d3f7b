// XyGrid: the download list's grid. Ctrl+click toggles a whole row, a press
// below the last row clears the selection. GUI thread.
#ifndef WINDOW_BASE_XY_GRID_H
#define WINDOW_BASE_XY_GRID_H

#include <wx/grid.h>

class XyGrid : public wxGrid {
 public:
  XyGrid() = default;
  XyGrid(wxWindow* parent, wxWindowID id,
         const wxPoint& pos = wxDefaultPosition,
         const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
         const wxString& name = wxGridNameStr);

  bool Create(wxWindow* parent, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
              const wxString& name = wxGridNameStr);

  // Selected rows, then every row of each selection block; a row may come
  // more than once.
  wxArrayInt GetSelectedRowList() const;
  void RefreshCell(int row, int col);
  // The cell's renderer without a reference for the caller to give back.
  wxGridCellRenderer* PeekCellRenderer(int row, int col) const;
  // Rows, headers and selection in the colours of the look in use.
  void TakeLookColours();

 private:
  void OnCellsLeftDown(wxMouseEvent& event);
  void OnCellLeftClick(wxGridEvent& event);

  wxDECLARE_DYNAMIC_CLASS(XyGrid);
  wxDECLARE_EVENT_TABLE();
};

#endif
