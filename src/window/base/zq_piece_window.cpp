/*
 * Paints one picture at the panel's top left corner and takes the panel's best size from it. The
 * constructor and Create share one path, which stores the pointer and then makes the window. A
 * missing or invalid picture is allowed: nothing is drawn then.
 */
#include "window/base/zq_piece_window.h"

#include <wx/dcclient.h>

#include "window/base/image_util.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZqPieceWindow, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(ZqPieceWindow, wxPanel)
  EVT_PAINT(ZqPieceWindow::OnPaint)
wxEND_EVENT_TABLE();
// clang-format on

ZqPieceWindow::ZqPieceWindow(wxWindow* parent, wxBitmap* background,
                             wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style,
                             const wxString& name) {
  Create(parent, background, id, pos, size, style, name);
}

bool ZqPieceWindow::Create(wxWindow* parent, wxBitmap* background,
                           wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style,
                           const wxString& name) {
  // Set before the window is made, so that a request for its size can already use the picture.
  background_ = background;
  return wxPanel::Create(parent, id, pos, size, style, name);
}

// Children may point at the picture (labels paint from it).
void ZqPieceWindow::ReplaceBackground(wxBitmap* background) {
  ImageUtil::TakeInPlace(background_, background);
  Refresh();
}

wxSize ZqPieceWindow::DoGetBestSize() const {
  // Without a usable picture the panel asks for the size it has.
  return background_ != nullptr && background_->IsOk()
             ? background_->GetLogicalSize()
             : GetSize();
}

void ZqPieceWindow::OnPaint(wxPaintEvent&) {
  // Made even when there is nothing to draw, since a paint handler has to create a wxPaintDC.
  wxPaintDC dc(this);
  if (background_ != nullptr && background_->IsOk()) {
    dc.DrawBitmap(*background_, 0, 0, true);
  }
}
