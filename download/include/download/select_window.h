// SelectWindow: a skinned pane that holds a list grid. The download list
// derives from it. GUI thread.
#ifndef DOWNLOAD_SELECT_WINDOW_H
#define DOWNLOAD_SELECT_WINDOW_H

#include <wx/arrstr.h>

#include "window/base/xy_grid.h"
#include "window/base/zq_piece_window.h"

class SelectWindow : public ZqPieceWindow {
 public:
  SelectWindow() = default;
  SelectWindow(wxBitmap* background, wxWindow* parent, wxWindowID id,
               const wxPoint& pos, const wxSize& size, long style);

  XyGrid* GetGrid() const { return grid_; }

  virtual void Hook() {}
  virtual int GetRowCount() const { return 0; }
  virtual wxString GetRowName(int) const { return wxString(); }
  virtual int GetSelectedRows(wxArrayInt&) const { return 0; }
  virtual wxString GetCellText(int, int) const { return wxString(); }
  virtual int GetCurrentIndex() const { return 0; }

 protected:
  XyGrid* grid_ = nullptr;
};

#endif
