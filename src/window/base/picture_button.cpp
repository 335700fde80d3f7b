/*
 * Paints a button in layers from its picture slots: the ground beneath it, the normal picture, the
 * picture of its state, then a focus ring. Mouse events change state_ through SetState, which
 * repaints at once. A release after a press ends in SendClick, as do keys and screen readers
 * through Press. A radio button has no hover or pressed look: it acts on the press itself, asks
 * its listeners through an event and leaves the choice to selector_.
 */
#include "window/base/picture_button.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/region.h>

#include <algorithm>

#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/theme_palette.h"
#include "window/base/window_shape.h"

#if defined(__WXMSW__)
#include <wx/msw/wrapwin.h>
#endif

wxDEFINE_EVENT(EVT_ZQBUTTON_SELECTING, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(PictureButton, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(PictureButton, wxControl)
  EVT_PAINT(PictureButton::OnPaint)
  EVT_ERASE_BACKGROUND(PictureButton::OnEraseBackground)
  EVT_ENTER_WINDOW(PictureButton::OnEnter)
  EVT_LEAVE_WINDOW(PictureButton::OnLeave)
  EVT_LEFT_DOWN(PictureButton::OnLeftDown)
  // GTK turns the second of two quick presses into a double click.
  EVT_LEFT_DCLICK(PictureButton::OnLeftDown)
  EVT_LEFT_UP(PictureButton::OnLeftUp)
  EVT_SET_FOCUS(PictureButton::OnFocus)
  EVT_KILL_FOCUS(PictureButton::OnFocus)
  EVT_KEY_DOWN(PictureButton::OnKeyDown)
wxEND_EVENT_TABLE();
// clang-format on

PictureButton::~PictureButton() {
  if (GetHandle() != nullptr) ForgetAccessibly(*this);
  // One picture may fill several slots. It is deleted only at the first slot that holds it: shared
  // by slots 0 and 5, it goes at 0, and at 5 find stops at 0 and skips it.
  for (auto slot = pictures_.begin(); slot != pictures_.end(); ++slot) {
    if (std::find(pictures_.begin(), slot, *slot) == slot) delete *slot;
  }
}

bool PictureButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style,
                           const wxValidator& validator) {
  const wxBitmap* normal = pictures_[kNormalSlot];
  // With a size given, the normal picture may still be missing; otherwise it must be set and
  // valid, as the window takes its size from it.
  const bool sized = size != wxDefaultSize;
  wxCHECK_MSG(sized || normal != NULL, false, "normal != NULL");
  wxCHECK_MSG(sized || normal->IsOk(), false, "normal->IsOk()");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxControl::Create(parent, id, pos,
                         sized ? size : normal->GetLogicalSize(), style,
                         validator, "control")) {
    return false;
  }
  // The shape needs the native window, so it comes after Create.
  if (looks_.shaped && normal != nullptr) DoSetShape(*normal);
  ExposeAccessibly(*this, *this);
  return true;
}

// The label is the accessible name, so screen readers must hear of a new one.
void PictureButton::SetLabel(const wxString& label) {
  wxControl::SetLabel(label);
  TellAccessibleChange(*this);
}

AccessibleRole PictureButton::GetAccessibleRole() const {
  if (looks_.radio) return AccessibleRole::kPageTab;
  return looks_.toggle ? AccessibleRole::kToggleButton
                       : AccessibleRole::kPushButton;
}

// Leaves state_ alone, so a key or a screen reader shows no pressed picture.
void PictureButton::Press() {
  if (!IsEnabled()) return;
  if (looks_.radio) return AskToBeSelected();
  SendClick();
}

// Does not call selector_, so a group can mark its buttons without being called back.
void PictureButton::MarkSelected(bool selected) {
  selected_ = selected;
  TellAccessibleChange(*this);
}

void PictureButton::SetPicture(Slot slot, wxBitmap* picture) {
  pictures_[slot] = picture;
}

void PictureButton::SetBackgroundBitmap(const wxBitmap& piece) {
  background_ = piece;
}

// Only the pointer is kept, so the picture must outlive its use here. While set, it goes before
// background_.
void PictureButton::SetParentBackground(const wxBitmap* parentPicture) {
  parentBackground_ = parentPicture;
}

bool PictureButton::SetBackgroundColour(const wxColour& colour) {
  // DrawBackground prefers either picture to the colour, so both must go for the colour to show.
  background_ = wxNullBitmap;
  parentBackground_ = nullptr;
  return wxControl::SetBackgroundColour(colour);
}

// Child windows take no outline on GTK: the button stays rectangular and
// paints the parent's picture under its transparent parts instead.
void PictureButton::DoSetShape(const wxBitmap& bitmap) {
  wxCHECK_RET(bitmap.IsOk(), "bitmap.IsOk()");
#if defined(__WXMSW__)
  // A picture without an alpha channel leaves the window rectangular.
  if (!bitmap.ConvertToImage().HasAlpha()) return;
  const wxRegion region = ShapeOf(bitmap);
  ::SetWindowRgn(GetHWND(), region.GetHRGN(), TRUE);
#endif
}

wxSize PictureButton::DoGetBestSize() const {
  const wxBitmap* normal = pictures_[kNormalSlot];
  if (normal == nullptr || !normal->IsOk()) return GetSize();
  return normal->GetLogicalSize();
}

bool PictureButton::Enable(bool enable) {
  // Forgets a hover or press, so that a button disabled under the pointer does not come back still
  // looking hovered or pressed.
  state_ = kNormal;
  const bool changed = wxControl::Enable(enable);
  Refresh(true);
  Update();
  return changed;
}

void PictureButton::SetState(int state) {
  state_ = state;
  Refresh(true);
  // Paints now instead of waiting for the event loop, so the new look is on screen before a click
  // handler that may run long.
  Update();
}

// Disabled goes before everything, and hover and press before focus: a focused button shows its
// focus picture only while normal or released.
const wxBitmap* PictureButton::OwnPictureOfState() const {
  if (!IsEnabled()) return pictures_[kDisabledSlot];
  switch (state_) {
    case kCurrent:
      return pictures_[kCurrentSlot];
    case kPressed:
      return pictures_[kPressedSlot];
    default:
      return HasFocus() ? pictures_[kFocusSlot] : nullptr;
  }
}

const wxBitmap* PictureButton::GetStatePicture() const {
  // A radio button shows one of two whole pictures, whatever its hover, focus or enabled state.
  if (looks_.radio) return pictures_[selected_ ? kSelectedSlot : kNormalSlot];
  // A toggle that is on keeps its selected picture even while hovered or disabled; without such a
  // picture it is drawn like any other button.
  if (looks_.toggle && selected_ && pictures_[kSelectedSlot] != nullptr) {
    return pictures_[kSelectedSlot];
  }
  const wxBitmap* own = OwnPictureOfState();
  // With overNormal, null is a fine answer, since OnPaint has already drawn the normal picture
  // beneath.
  if (looks_.overNormal || own != nullptr) return own;
  // Drawn instead of the normal picture: a state without one of its own
  // shows the normal one, but for the hover outline.
  if (IsEnabled() && state_ == kCurrent && looks_.outlineWithoutHover) {
    return nullptr;
  }
  return pictures_[kNormalSlot];
}

void PictureButton::DrawBackground(wxDC& dc) {
  // Cut at each paint from the button's present place, so the ground still fits after the button
  // has moved.
  const wxBitmap piece =
      parentBackground_ != nullptr
          ? ImageUtil::PieceUnder(*parentBackground_, GetRect())
          : background_;
  // An invalid piece, as when the button's origin lies outside the parent's picture, falls through
  // to the plain colour.
  if (piece.IsOk()) {
    dc.DrawBitmap(piece, 0, 0, true);
    return;
  }
  dc.SetBrush(wxBrush(GetBackgroundColour()));
  dc.SetPen(wxPen(GetBackgroundColour(), 1));
  dc.DrawRectangle(GetClientRect());
}

void PictureButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DrawBackground(dc);
  const wxBitmap* normal = pictures_[kNormalSlot];
  // Radio buttons are left out because GetStatePicture gives them a whole picture, normal or
  // selected.
  if (looks_.overNormal && !looks_.radio && normal != nullptr &&
      normal->IsOk()) {
    dc.DrawBitmap(*normal, 0, 0, true);
  }
  const wxBitmap* picture = GetStatePicture();
  if (picture != nullptr && picture->IsOk()) {
    dc.DrawBitmap(*picture, 0, 0, true);
  } else if (looks_.outlineWithoutHover && state_ == kCurrent) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxRED_PEN);
    dc.DrawRectangle(GetClientRect());
  }
  if (HasFocus() && pictures_[kFocusSlot] == nullptr) DrawFocusRing(dc);
}

// Two tones of the theme, so that the ring shows on the dark bars, the
// light dialogs and the coloured buttons alike.
void PictureButton::DrawFocusRing(wxDC& dc) const {
  const wxRect outer = GetClientRect();
  const int width = FromLayout(this, 2);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(palette::Current().accent, width));
  // A pen is centred on its path, so half its width inward keeps the ring inside the window: width
  // 2 deflates by 1, and the thin inner line by 2. Deflate changes the rectangle it is called on,
  // hence the copies of outer.
  dc.DrawRoundedRectangle(wxRect(outer).Deflate(width / 2),
                          FromLayout(this, 4));
  dc.SetPen(wxPen(palette::Current().night, 1));
  dc.DrawRoundedRectangle(wxRect(outer).Deflate(width), FromLayout(this, 3));
}

// Space and Return press the focused button, as the desktop's own do.
void PictureButton::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool press =
      !event.HasAnyModifiers() &&
      (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER);
  // Other keys, and these with a modifier, go on to the toolkit, which needs them for Tab and
  // shortcuts.
  if (!press) return event.Skip();
  Press();
}

void PictureButton::OnEnter(wxMouseEvent&) {
  if (!looks_.radio) SetState(kCurrent);
}

void PictureButton::OnLeave(wxMouseEvent&) {
  if (!looks_.radio) SetState(kNormal);
}

void PictureButton::OnLeftDown(wxMouseEvent&) {
  if (looks_.radio) return AskToBeSelected();
  SetState(kPressed);
}

// GTK delivers the release to the pressed window even when the pointer has
// left it; such a release is no click and leaves the button normal.
void PictureButton::OnLeftUp(wxMouseEvent& event) {
  // The press has already done the work.
  if (looks_.radio) return;
  if (!GetClientRect().Contains(event.GetPosition())) return SetState(kNormal);
  // Press, leave, come back and release: leaving set kNormal and coming back kCurrent, so no click
  // is sent. Nor is one when Enable reset the state in between.
  if (state_ != kPressed) return;
  // Set before the click goes out, so the button already looks normal while the handler runs.
  SetState(kReleased);
  SendClick();
}

void PictureButton::OnFocus(wxFocusEvent& event) {
  // The focus picture and the ring depend on HasFocus, so both gaining and losing it need a
  // repaint.
  Refresh(true);
  Update();
  event.Skip();
}

void PictureButton::SendClick() {
  wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, GetId());
  click.SetEventObject(this);
  GetEventHandler()->ProcessEvent(click);
}

// Only true is ever asked for; false clears the flag of a button outside
// any group and leaves a group's selection to the group.
void PictureButton::SetSelected(bool selected) {
  MarkSelected(selected);
  // index_ starts at -1, so a button that was given no index only sets its flag.
  if (selected && selector_ && index_ >= 0) selector_(index_);
}

void PictureButton::AskToBeSelected() {
  if (selected_) return;
  wxCommandEvent selecting(EVT_ZQBUTTON_SELECTING, GetId());
  // 1 means allowed, so the change goes ahead when nobody handles the event. ProcessEvent returns
  // after the handlers have run, so their answer can be read at once.
  selecting.SetInt(1);
  GetEventHandler()->ProcessEvent(selecting);
  if (selecting.GetInt() != 0 && selector_) selector_(index_);
}
