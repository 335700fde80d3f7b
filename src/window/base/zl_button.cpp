/*
 * Paints a button in layers and turns a press and release inside it into a button click event.
 * Erasing lays down the parent's picture, then OnPaint draws the normal picture and the overlay
 * that GetOverlay picks from the enabled state, state_ and the focus. The mouse handlers change
 * state_ through SetState, which repaints at once. The pictures must be in place before Create,
 * since the normal one gives the window its size.
 */
#include "zl_button.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/region.h>

#include "image_util.h"
#include "window_shape.h"

#if defined(__WXMSW__)
#include <wx/msw/wrapwin.h>
#endif

wxIMPLEMENT_DYNAMIC_CLASS(ZlButton, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(ZlButton, wxControl)
  EVT_PAINT(ZlButton::OnPaint)
  EVT_ERASE_BACKGROUND(ZlButton::OnEraseBackground)
  EVT_ENTER_WINDOW(ZlButton::OnEnter)
  EVT_LEAVE_WINDOW(ZlButton::OnLeave)
  EVT_LEFT_DOWN(ZlButton::OnLeftDown)
  // GTK turns the second of two quick presses into a double click.
  EVT_LEFT_DCLICK(ZlButton::OnLeftDown)
  EVT_LEFT_UP(ZlButton::OnLeftUp)
  EVT_SET_FOCUS(ZlButton::OnFocus)
  EVT_KILL_FOCUS(ZlButton::OnFocus)
wxEND_EVENT_TABLE();
// clang-format on

ZlButton::ZlButton(wxBitmap* parentBackground, wxBitmap* normal,
                   wxBitmap* current, wxBitmap* pressed, wxWindow* parent,
                   wxWindowID id, const wxPoint& pos, wxBitmap* focus,
                   wxBitmap* disabled)
    : parentBackground_(parentBackground),
      normal_(normal),
      current_(current),
      pressed_(pressed),
      focus_(focus),
      disabled_(disabled) {
  Create(parent, id, pos);
}

ZlButton::~ZlButton() {
  // Deleting null does nothing, so optional pictures may be missing, but no two of these may point
  // to the same bitmap, or it would be deleted twice. The parent's picture is left alone.
  delete normal_;
  delete current_;
  delete pressed_;
  delete focus_;
  delete disabled_;
}

bool ZlButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
  wxCHECK_MSG(normal_ != NULL, false, "normal != NULL");
  wxCHECK_MSG(normal_->IsOk(), false, "normal->IsOk()");
  // This style makes the system send the erase event in which OnEraseBackground draws the parent's
  // picture.
  SetBackgroundStyle(wxBG_STYLE_ERASE);
  if (!wxControl::Create(parent, id, pos, normal_->GetLogicalSize(),
                         wxBORDER_NONE, wxDefaultValidator, "control")) {
    return false;
  }
  // The outline is set on the native window, which exists only after the base Create has
  // succeeded.
  DoSetShape(*normal_);
  return true;
}

// Child windows take no outline on GTK: the button stays rectangular and
// paints the parent's picture under its transparent parts instead.
void ZlButton::DoSetShape(const wxBitmap& bitmap) {
  wxCHECK_RET(bitmap.IsOk(), "bitmap.IsOk()");
#if defined(__WXMSW__)
  // A picture without an alpha channel leaves the window rectangular.
  if (!bitmap.ConvertToImage().HasAlpha()) return;
  const wxRegion region = ShapeOf(bitmap);
  ::SetWindowRgn(GetHWND(), region.GetHRGN(), TRUE);
#endif
}

wxSize ZlButton::DoGetBestSize() const {
  wxCHECK_MSG(normal_ != NULL, wxDefaultSize, "normal != NULL");
  return normal_->GetLogicalSize();
}

void ZlButton::SetState(int state) {
  state_ = state;
  Refresh(true);
  // Update paints before returning, so the pressed look is on screen even if a long click handler
  // follows.
  Update();
}

void ZlButton::OnEraseBackground(wxEraseEvent& event) {
  if (parentBackground_ == nullptr) {
    event.Skip();
    return;
  }
  // GetRect is in the parent's coordinates, so the piece matches if the parent draws its picture
  // at its own origin. It is cut at each erase and thus follows a button that has moved.
  const wxBitmap piece = ImageUtil::PieceUnder(*parentBackground_, GetRect());
  if (piece.IsOk()) ImageUtil::DrawOnErase(event, this, piece, false);
}

void ZlButton::OnPaint(wxPaintEvent&) {
  // The paint DC comes before the checks because Windows keeps sending paint messages until one
  // has been created for the window.
  wxPaintDC dc(this);
  wxCHECK_RET(normal_ != NULL, "normal != NULL");
  wxCHECK_RET(normal_->IsOk(), "normal->IsOk()");
  dc.DrawBitmap(*normal_, 0, 0, true);
  const wxBitmap* over = GetOverlay();
  if (over == nullptr) return;
  // A missing overlay is allowed, but one that is set must be valid; the message names the picture
  // that failed.
  wxCHECK_RET(over->IsOk(), over == current_   ? "current->IsOk()"
                            : over == pressed_ ? "pressed->IsOk()"
                            : over == focus_   ? "focus->IsOk()"
                                               : "disabled->IsOk()");
  dc.DrawBitmap(*over, 0, 0, true);
}

const wxBitmap* ZlButton::GetOverlay() const {
  // The order decides: disabled beats the mouse state, and the focus picture shows only in the
  // normal state. A focused button under the pointer therefore shows current_, or no overlay if
  // that is null.
  if (!IsEnabled()) return disabled_;
  if (state_ == kCurrent) return current_;
  if (state_ == kPressed) return pressed_;
  return HasFocus() ? focus_ : nullptr;
}

void ZlButton::OnEnter(wxMouseEvent&) {
  SetState(kCurrent);
}

void ZlButton::OnLeave(wxMouseEvent&) {
  SetState(kNormal);
}

void ZlButton::OnLeftDown(wxMouseEvent&) {
  SetState(kPressed);
}

// GTK delivers the release to the pressed window even when the pointer has
// left it; such a release is no click and leaves the button normal.
void ZlButton::OnLeftUp(wxMouseEvent& event) {
  if (!GetClientRect().Contains(event.GetPosition())) {
    SetState(kNormal);
    return;
  }
  // A release counts only if the press is still in force. If the pointer left and came back in
  // between, state_ went from kPressed to kNormal to kCurrent, and no click is sent.
  if (state_ == kPressed) {
    wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, GetId());
    click.SetEventObject(this);
    // The handler runs before the state changes, so it still finds kPressed, and the button must
    // still exist when it returns.
    GetEventHandler()->ProcessEvent(click);
  }
  SetState(kCurrent);
}

// Serves both gaining and losing the focus, since GetOverlay asks HasFocus at paint time; Skip
// lets the default focus handling go on.
void ZlButton::OnFocus(wxFocusEvent& event) {
  Refresh(true);
  Update();
  event.Skip();
}
