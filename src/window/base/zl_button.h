// ZlButton: a button drawn from up to five theme pictures (normal, current,
// pressed, focus, disabled) over the piece of its parent's picture that
// lies under it, shaped like its normal picture on Windows. Owns its five
// pictures, not the parent's picture. GUI thread.
#ifndef WINDOW_BASE_ZL_BUTTON_H
#define WINDOW_BASE_ZL_BUTTON_H

#include "window/base/picture_button.h"

class ZlButton : public PictureButton {
 public:
  ZlButton();
  ZlButton(wxBitmap* parentBackground, wxBitmap* normal, wxBitmap* current,
           wxBitmap* pressed, wxWindow* parent, wxWindowID id,
           const wxPoint& pos, wxBitmap* focus = nullptr,
           wxBitmap* disabled = nullptr);

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos);

 private:
  wxDECLARE_DYNAMIC_CLASS_NO_COPY(ZlButton);
};

#endif
