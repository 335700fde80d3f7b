#include "window/base/zl_dazzle_frame.h"

#include <algorithm>

#include "window/base/face_stretch.h"
#include "window/base/window_functions.h"
#include "window/base/window_shape.h"

namespace {

// Resizable, so that the desktop may resize and maximize it; on GTK
// undecorated, it draws no border of its own. On Windows the caption and
// the sizing frame are what the system snaps and sizes by; the frame
// leaves them no room on the screen (zl_dazzle_frame_msw.cpp).
#ifdef __WXGTK__
constexpr long kStyle = wxBORDER_NONE | wxFRAME_SHAPED | wxRESIZE_BORDER |
                        wxMAXIMIZE_BOX | wxMINIMIZE_BOX;
#else
constexpr long kStyle = wxFRAME_SHAPED | wxCAPTION | wxSYSTEM_MENU |
                        wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxMINIMIZE_BOX |
                        wxCLOSE_BOX;
#endif

}  // namespace

bool ZLDazzleFrame::Create(wxWindow* parent, wxWindowID id,
                           const wxString& title, const wxPoint& pos) {
  wxCHECK_MSG(mask_ != NULL, false, "mask != NULL");
  wxCHECK_MSG(mask_->IsOk(), false, "mask->IsOk()");
  if (!wxFrame::Create(parent, id, title, pos, mask_->GetLogicalSize(), kStyle,
                       "frame")) {
    return false;
  }
  SetMinSize(mask_->GetLogicalSize());
  LetTheDesktopMaximize(*this);
  maskShape_ = ShapeOf(*mask_);
  SetShape(maskShape_);
  return true;
}

// What the user added to the size stays added; a maximized window stays
// as it is.
void ZLDazzleFrame::ReplaceMask(wxBitmap* mask) {
  const wxSize growth = Growth();
  const wxSize before = mask_->GetLogicalSize();
  delete mask_;
  mask_ = mask;
  const wxSize smallest = mask_->GetLogicalSize();
  SetMinSize(smallest);
  // The same size asked again would undo a maximize the window manager
  // has not told of yet.
  if (smallest != before && !IsMaximized()) SetSize(smallest + growth);
  maskShape_ = ShapeOf(*mask_);
}

wxSize ZLDazzleFrame::Growth() const {
  if (mask_ == nullptr) return wxSize(0, 0);
  const wxSize smallest = mask_->GetLogicalSize();
  const wxSize now = GetSize();
  return wxSize(std::max(0, now.x - smallest.x),
                std::max(0, now.y - smallest.y));
}

void ZLDazzleFrame::ShapeForSize(const wxPoint& stretch) {
  SetShape(StretchRegion(maskShape_, stretch, Growth()));
}
