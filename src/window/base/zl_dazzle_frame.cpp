#include "window/base/zl_dazzle_frame.h"

#include "window/base/window_shape.h"

bool ZLDazzleFrame::Create(wxWindow* parent, wxWindowID id,
                           const wxString& title, const wxPoint& pos) {
  wxCHECK_MSG(mask_ != NULL, false, "mask != NULL");
  wxCHECK_MSG(mask_->IsOk(), false, "mask->IsOk()");
  if (!wxFrame::Create(parent, id, title, pos, mask_->GetLogicalSize(),
                       wxBORDER_NONE | wxFRAME_SHAPED, "frame")) {
    return false;
  }
  ApplyShape(*this, *mask_);
  return true;
}

void ZLDazzleFrame::ReplaceMask(wxBitmap* mask) {
  delete mask_;
  mask_ = mask;
  SetSize(mask_->GetLogicalSize());
  ApplyShape(*this, *mask_);
}
