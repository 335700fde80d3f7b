/*
 * Fills PictureButton's slots and creates the control at the default size. The constructor with
 * arguments sets the normal picture alone and creates at once; to have more pictures in place
 * first, construct by default, call SetBitmaps, then Create.
 */
#include "window/base/zl_decoration_button.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZLDecorationButton, PictureButton);

ZLDecorationButton::ZLDecorationButton(wxBitmap* normal, wxWindow* parent,
                                       wxWindowID id, const wxPoint& pos,
                                       long style,
                                       const wxValidator& validator) {
  SetPicture(kNormalSlot, normal);
  Create(parent, id, pos, style, validator);
}

bool ZLDecorationButton::Create(wxWindow* parent, wxWindowID id,
                                const wxPoint& pos, long style,
                                const wxValidator& validator) {
  return PictureButton::Create(parent, id, pos, wxDefaultSize, style,
                               validator);
}

// Replaces the normal picture too, and leaves the focus and disabled slots as they were.
void ZLDecorationButton::SetBitmaps(wxBitmap* normal, wxBitmap* current,
                                    wxBitmap* pressed, wxBitmap* spare) {
  SetPicture(kNormalSlot, normal);
  SetPicture(kCurrentSlot, current);
  SetPicture(kPressedSlot, pressed);
  SetPicture(kSpareSlot, spare);
}
