/*
 * Paints a button from a row of picture slots and sends a button click event when a press is
 * released inside it. OnPaint does all the drawing: background piece, normal picture, then the
 * overlay that GetOverlay chooses from the enabled state, state_ and the focus. The mouse handlers
 * set state_ and call Repaint. The normal slot must be filled before Create, which takes the
 * window's size from it.
 */
#include "zl_decoration_button.h"

#include <wx/dcclient.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(ZLDecorationButton, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(ZLDecorationButton, wxControl)
  EVT_PAINT(ZLDecorationButton::OnPaint)
  EVT_ERASE_BACKGROUND(ZLDecorationButton::OnEraseBackground)
  EVT_ENTER_WINDOW(ZLDecorationButton::OnEnter)
  EVT_LEAVE_WINDOW(ZLDecorationButton::OnLeave)
  EVT_LEFT_DOWN(ZLDecorationButton::OnLeftDown)
  // GTK turns the second of two quick presses into a double click.
  EVT_LEFT_DCLICK(ZLDecorationButton::OnLeftDown)
  EVT_LEFT_UP(ZLDecorationButton::OnLeftUp)
  EVT_SET_FOCUS(ZLDecorationButton::OnFocus)
  EVT_KILL_FOCUS(ZLDecorationButton::OnFocus)
wxEND_EVENT_TABLE();
// clang-format on

ZLDecorationButton::ZLDecorationButton(wxBitmap* normal, wxWindow* parent,
                                       wxWindowID id, const wxPoint& pos,
                                       long style,
                                       const wxValidator& validator) {
  images_[kNormalSlot] = normal;
  Create(parent, id, pos, style, validator);
}

ZLDecorationButton::~ZLDecorationButton() {
  for (size_t i = 0; i < images_.size(); ++i) {
    const auto earlier = images_.begin() + static_cast<long>(i);
    // One bitmap may fill several slots, so it is deleted only at the first slot that holds it.
    // After SetBitmaps(a, a, b, a), a goes at slot 0 and b at slot 2, while slots 3 and 5 find a
    // at slot 0 and pass. Only pointers are compared, never the deleted bitmaps.
    if (std::find(images_.begin(), earlier, images_[i]) == earlier) {
      delete images_[i];
    }
  }
}

bool ZLDecorationButton::Create(wxWindow* parent, wxWindowID id,
                                const wxPoint& pos, long style,
                                const wxValidator& validator) {
  wxBitmap* normal = images_[kNormalSlot];
  wxCHECK_MSG(normal != NULL, false, "normal != NULL");
  wxCHECK_MSG(normal->IsOk(), false, "normal->IsOk()");
  // OnPaint covers the background itself, so the system is told not to erase; the empty erase
  // handler agrees with this.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return wxControl::Create(parent, id, pos, normal->GetLogicalSize(), style,
                           validator, "control");
}

// The disabled and focus slots keep what they hold. Nothing is resized or repainted here: a button
// already created keeps its size and shows the new pictures at its next paint.
void ZLDecorationButton::SetBitmaps(wxBitmap* normal, wxBitmap* current,
                                    wxBitmap* pressed, wxBitmap* spare) {
  images_[kNormalSlot] = normal;
  images_[kCurrentSlot] = current;
  images_[kPressedSlot] = pressed;
  images_[kSpareSlot] = spare;
}

wxSize ZLDecorationButton::DoGetBestSize() const {
  wxCHECK_MSG(images_[kNormalSlot] != NULL, wxDefaultSize, "normal != NULL");
  return images_[kNormalSlot]->GetLogicalSize();
}

bool ZLDecorationButton::Enable(bool enable) {
  const bool changed = wxControl::Enable(enable);
  Update();
  // The repaint is only requested, so the new look appears with the next paint event; GetOverlay
  // then sees the new enabled state.
  Refresh(true);
  return changed;
}

void ZLDecorationButton::Repaint() {
  Refresh(true);
  Update();
}

void ZLDecorationButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // The piece is drawn without its mask as the bottom layer, which shows through the transparent
  // parts of the pictures above.
  if (background_.IsOk()) dc.DrawBitmap(background_, 0, 0, false);
  const wxBitmap* normal = images_[kNormalSlot];
  wxCHECK_RET(normal != NULL, "normal != NULL");
  wxCHECK_RET(normal->IsOk(), "normal->IsOk()");
  dc.DrawBitmap(*normal, 0, 0, true);
  const wxBitmap* over = GetOverlay();
  // A null or invalid overlay is passed over, leaving the normal picture alone.
  if (over != nullptr && over->IsOk()) dc.DrawBitmap(*over, 0, 0, true);
}

const wxBitmap* ZLDecorationButton::GetOverlay() const {
  if (!IsEnabled()) return images_[kDisabledSlot];
  if (state_ == kCurrent) return images_[kCurrentSlot];
  if (state_ == kPressed) return images_[kPressedSlot];
  // Reached in both kNormal and kReleased, so after a click the button looks normal or focused
  // until the pointer enters again or presses.
  return HasFocus() ? images_[kFocusSlot] : nullptr;
}

void ZLDecorationButton::OnEnter(wxMouseEvent&) {
  state_ = kCurrent;
  Repaint();
}

void ZLDecorationButton::OnLeave(wxMouseEvent&) {
  // Leaving also cancels a press, because OnLeftUp accepts a release only in kPressed.
  state_ = kNormal;
  Repaint();
}

void ZLDecorationButton::OnLeftDown(wxMouseEvent&) {
  state_ = kPressed;
  Repaint();
}

// A release outside the button (GTK delivers it here) is no click.
void ZLDecorationButton::OnLeftUp(wxMouseEvent& event) {
  if (state_ != kPressed || !GetClientRect().Contains(event.GetPosition())) {
    return;
  }
  // Set before the event goes out, so the handler finds kReleased and a further release without a
  // new press sends no second click. The repaint follows the handler, which must therefore leave
  // the button alive.
  state_ = kReleased;
  wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, GetId());
  click.SetEventObject(this);
  GetEventHandler()->ProcessEvent(click);
  Repaint();
}

void ZLDecorationButton::OnFocus(wxFocusEvent& event) {
  Repaint();
  event.Skip();
}
