/*
 * Sets up a PictureButton with shaped looks and fills its picture slots. The long constructor
 * delegates to the default one, so the shaped look is set either way, and it creates the window
 * only once the slots are filled.
 */
#include "window/base/zl_button.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZlButton, PictureButton);

ZlButton::ZlButton() {
  Looks looks;
  looks.shaped = true;
  SetLooks(looks);
}

ZlButton::ZlButton(wxBitmap* parentBackground, wxBitmap* normal,
                   wxBitmap* current, wxBitmap* pressed, wxWindow* parent,
                   wxWindowID id, const wxPoint& pos, wxBitmap* focus,
                   wxBitmap* disabled)
    : ZlButton() {
  SetParentBackground(parentBackground);
  SetPicture(kNormalSlot, normal);
  SetPicture(kCurrentSlot, current);
  SetPicture(kPressedSlot, pressed);
  SetPicture(kFocusSlot, focus);
  SetPicture(kDisabledSlot, disabled);
  Create(parent, id, pos);
}

// Takes no size from the caller: the base gets the default size and no border.
bool ZlButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
  return PictureButton::Create(parent, id, pos, wxDefaultSize, wxBORDER_NONE);
}
