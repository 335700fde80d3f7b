// ZLDecorationButton: a button of the skinned dialogs with six picture
// slots (normal, disabled, pressed, spare, focus, current), drawn over the
// normal picture. Owns each distinct picture once. Child windows take no
// outline on GTK, so the creator may give it the piece of background under
// it. GUI thread.
#ifndef WINDOW_BASE_ZL_DECORATION_BUTTON_H
#define WINDOW_BASE_ZL_DECORATION_BUTTON_H

#include "window/base/picture_button.h"

class ZLDecorationButton : public PictureButton {
 public:
  ZLDecorationButton() = default;
  ZLDecorationButton(wxBitmap* normal, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos = wxDefaultPosition, long style = 0,
                     const wxValidator& validator = wxDefaultValidator);

  bool Create(wxWindow* parent, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition, long style = 0,
              const wxValidator& validator = wxDefaultValidator);
  // Before Create.
  void SetBitmaps(wxBitmap* normal, wxBitmap* current, wxBitmap* pressed,
                  wxBitmap* spare);

 private:
  wxDECLARE_DYNAMIC_CLASS_NO_COPY(ZLDecorationButton);
};

#endif
