/*
 * Gives PictureButton its looks and passes each picture to its slot in the base class. The second
 * constructor delegates to the default one, so the looks are set before Create runs.
 */
#include "window/base/dh_bitmap_button.h"

wxIMPLEMENT_DYNAMIC_CLASS(DhBitmapButton, PictureButton);

DhBitmapButton::DhBitmapButton() {
  Looks looks;
  looks.overNormal = false;
  looks.outlineWithoutHover = true;
  SetLooks(looks);
}

DhBitmapButton::DhBitmapButton(wxWindow* parent, wxWindowID id,
                               const wxPoint& pos, const wxSize& size,
                               long style, const wxValidator& validator)
    : DhBitmapButton() {
  Create(parent, id, pos, size, style, validator);
}

// Returns the button so that calls chain, as in SetNormalBitmap(a)->SetPressedBitmap(b).
DhBitmapButton* DhBitmapButton::SetNormalBitmap(wxBitmap* bitmap) {
  SetPicture(kNormalSlot, bitmap);
  return this;
}

DhBitmapButton* DhBitmapButton::SetPressedBitmap(wxBitmap* bitmap) {
  SetPicture(kPressedSlot, bitmap);
  return this;
}

void DhBitmapButton::SetCurrentBitmap(wxBitmap* bitmap) {
  SetPicture(kCurrentSlot, bitmap);
}

void DhBitmapButton::SetDisabledBitmap(wxBitmap* bitmap) {
  SetPicture(kDisabledSlot, bitmap);
}
