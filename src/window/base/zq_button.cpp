/*
 * Gives a PictureButton the radio look and two pictures. The slots get new bitmaps, so the caller
 * keeps its own.
 */
#include "window/base/zq_button.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZqButton, PictureButton);

ZqButton::ZqButton() {
  Looks looks;
  looks.radio = true;
  SetLooks(looks);
}

ZqButton::ZqButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
                   const wxBitmap& selected, const wxPoint& pos,
                   const wxSize& size, long style, const wxValidator& validator)
    : ZqButton() {
  SetPicture(kNormalSlot, new wxBitmap(normal));
  SetPicture(kSelectedSlot, new wxBitmap(selected));
  Create(parent, id, pos, size, style, validator);
}
