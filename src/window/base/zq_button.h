// ZqButton: a two-picture button that is selected or not; one member of a
// ZqButtonGroup is selected at a time. Keeps copies of its pictures.
// GUI thread.
#ifndef WINDOW_BASE_ZQ_BUTTON_H
#define WINDOW_BASE_ZQ_BUTTON_H

#include "window/base/picture_button.h"

class ZqButton : public PictureButton {
 public:
  ZqButton();
  ZqButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
           const wxBitmap& selected, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0,
           const wxValidator& validator = wxDefaultValidator);

 private:
  wxDECLARE_DYNAMIC_CLASS_NO_COPY(ZqButton);
};

#endif
