/*
 * Draws a button from pictures and turns mouse events into clicks. The mouse handlers and Enable
 * set state_ and force a repaint; OnPaint then draws the background and the picture GetShownImage
 * picks for that state. A click is sent only when a release finds the button still pressed.
 */
#include "dh_bitmap_button.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(DhBitmapButton, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(DhBitmapButton,
                    wxControl)
  EVT_PAINT(DhBitmapButton::OnPaint)
  EVT_ERASE_BACKGROUND(DhBitmapButton::OnEraseBackground)
  EVT_ENTER_WINDOW(DhBitmapButton::OnEnter)
  EVT_LEAVE_WINDOW(DhBitmapButton::OnLeave)
  EVT_LEFT_DOWN(DhBitmapButton::OnLeftDown)
  EVT_LEFT_DCLICK(DhBitmapButton::OnLeftDoubleClick)
  EVT_LEFT_UP(DhBitmapButton::OnLeftUp)
wxEND_EVENT_TABLE();
// clang-format on

DhBitmapButton::DhBitmapButton(wxWindow* parent, wxWindowID id,
                               const wxPoint& pos, const wxSize& size,
                               long style, const wxValidator& validator) {
  // Tells wxWidgets that OnPaint covers the whole area, so nothing is erased beforehand, which
  // could flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxControl::Create(parent, id, pos, size, style, validator, "control");
}

DhBitmapButton::~DhBitmapButton() {
  delete normal_;
  delete current_;
  delete pressed_;
}

// Only stores the pointer; the picture shows at the next paint. Returning the button lets calls be
// chained.
DhBitmapButton* DhBitmapButton::SetNormalBitmap(wxBitmap* bitmap) {
  normal_ = bitmap;
  return this;
}

DhBitmapButton* DhBitmapButton::SetPressedBitmap(wxBitmap* bitmap) {
  pressed_ = bitmap;
  return this;
}

void DhBitmapButton::SetCurrentBitmap(wxBitmap* bitmap) {
  current_ = bitmap;
}

void DhBitmapButton::SetDisabledBitmap(wxBitmap* bitmap) {
  disabled_ = bitmap;
}

void DhBitmapButton::SetBackgroundBitmap(const wxBitmap& piece) {
  background_ = piece;
  hasBackground_ = true;
}

// Colour and background picture exclude each other: whichever was set last is painted.
bool DhBitmapButton::SetBackgroundColour(const wxColour& colour) {
  hasBackground_ = false;
  return wxControl::SetBackgroundColour(colour);
}

// Starts over from the plain state: a button enabled under the pointer shows no hover until the
// pointer enters again.
bool DhBitmapButton::Enable(bool enable) {
  state_ = enable ? kNormal : kDisabled;
  Refresh(false);
  Update();
  return wxControl::Enable(enable);
}

// The present size counts as the best one, so the pictures have no influence on layout.
wxSize DhBitmapButton::DoGetBestSize() const {
  return GetSize();
}

void DhBitmapButton::Repaint(bool erase) {
  Refresh(erase);
  Update();
}

// kReleased and kLeft fall to the normal picture. A missing hover picture gives null rather than
// the normal one, and OnPaint draws the outline instead.
const wxBitmap* DhBitmapButton::GetShownImage() const {
  switch (state_) {
    case kCurrent:
      return current_;
    case kPressed:
      return pressed_ != nullptr ? pressed_ : normal_;
    case kDisabled:
      return disabled_ != nullptr ? disabled_ : normal_;
    default:
      return normal_;
  }
}

void DhBitmapButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (hasBackground_) {
    dc.DrawBitmap(background_, 0, 0, true);
  } else {
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(wxPen(GetBackgroundColour(), 1));
    dc.DrawRectangle(GetClientRect());
  }
  if (state_ == kCurrent && current_ == nullptr) {
    // Without a hover picture, an outline shows where the pointer is.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxRED_PEN);
    dc.DrawRectangle(GetClientRect());
    return;
  }
  const wxBitmap* image = GetShownImage();
  if (image != nullptr && image->IsOk()) dc.DrawBitmap(*image, 0, 0, true);
}

void DhBitmapButton::OnEnter(wxMouseEvent&) {
  state_ = kCurrent;
  Repaint(true);
}

void DhBitmapButton::OnLeave(wxMouseEvent&) {
  // Without this check a disabled button would change to kLeft and show its normal picture.
  if (!IsEnabled()) return;
  state_ = kLeft;
  Repaint(true);
}

void DhBitmapButton::OnLeftDown(wxMouseEvent&) {
  state_ = kPressed;
  Repaint(true);
}

// The second press of a double click arrives as this event instead of a left-down; marking it
// pressed lets its release count as a click too.
void DhBitmapButton::OnLeftDoubleClick(wxMouseEvent&) {
  state_ = kPressed;
  Repaint(false);
}

// A release outside the button (GTK delivers it here) is no click.
void DhBitmapButton::OnLeftUp(wxMouseEvent& event) {
  // The state must still be kPressed: pressing, leaving (kLeft), coming back (kCurrent) and
  // releasing gives no click.
  if (state_ != kPressed || !GetClientRect().Contains(event.GetPosition())) {
    return;
  }
  state_ = kReleased;
  Repaint(true);
  wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, GetId());
  click.SetEventObject(this);
  // Comes last, so handlers see the released state and nothing here touches the button after they
  // have run.
  GetEventHandler()->ProcessEvent(click);
}
