// DhBitmapButton: a button whose pictures are set after creation, each
// drawn instead of the normal one, over its own piece of background; a
// hover without a hover picture shows an outline. Owns its pictures (the
// disabled one is the normal one). GUI thread.
#ifndef WINDOW_BASE_DH_BITMAP_BUTTON_H
#define WINDOW_BASE_DH_BITMAP_BUTTON_H

#include "window/base/picture_button.h"

class DhBitmapButton : public PictureButton {
 public:
  DhBitmapButton();
  DhBitmapButton(wxWindow* parent, wxWindowID id,
                 const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0,
                 const wxValidator& validator = wxDefaultValidator);

  DhBitmapButton* SetNormalBitmap(wxBitmap* bitmap);
  DhBitmapButton* SetPressedBitmap(wxBitmap* bitmap);
  void SetCurrentBitmap(wxBitmap* bitmap);
  void SetDisabledBitmap(wxBitmap* bitmap);

 private:
  wxDECLARE_DYNAMIC_CLASS_NO_COPY(DhBitmapButton);
};

#endif
