#include "zl_decoration_button.h"

#include <wx/dcclient.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(ZLDecorationButton, wxControl);

wxBEGIN_EVENT_TABLE(ZLDecorationButton, wxControl)
    EVT_PAINT(ZLDecorationButton::OnPaint)
        EVT_ERASE_BACKGROUND(ZLDecorationButton::OnEraseBackground)
            EVT_ENTER_WINDOW(ZLDecorationButton::OnEnter)
                EVT_LEAVE_WINDOW(ZLDecorationButton::OnLeave)
                    EVT_LEFT_DOWN(ZLDecorationButton::OnLeftDown)
                        EVT_LEFT_UP(ZLDecorationButton::OnLeftUp)
                            EVT_SET_FOCUS(ZLDecorationButton::OnFocus)
                                EVT_KILL_FOCUS(ZLDecorationButton::OnFocus)
                                    wxEND_EVENT_TABLE()

                                        ZLDecorationButton::ZLDecorationButton(
                                            wxBitmap* normal, wxWindow* parent,
                                            wxWindowID id, const wxPoint& pos,
                                            long style,
                                            const wxValidator& validator) {
  images_[kNormalSlot] = normal;
  Create(parent, id, pos, style, validator);
}

ZLDecorationButton::~ZLDecorationButton() {
  for (size_t i = 0; i < images_.size(); ++i) {
    const auto earlier = images_.begin() + static_cast<long>(i);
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
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return wxControl::Create(parent, id, pos, normal->GetSize(), style, validator,
                           "control");
}

void ZLDecorationButton::SetBitmaps(wxBitmap* normal, wxBitmap* current,
                                    wxBitmap* pressed, wxBitmap* spare) {
  images_[kNormalSlot] = normal;
  images_[kCurrentSlot] = current;
  images_[kPressedSlot] = pressed;
  images_[kSpareSlot] = spare;
}

wxSize ZLDecorationButton::DoGetBestSize() const {
  wxCHECK_MSG(images_[kNormalSlot] != NULL, wxDefaultSize, "normal != NULL");
  return images_[kNormalSlot]->GetSize();
}

bool ZLDecorationButton::Enable(bool enable) {
  const bool changed = wxControl::Enable(enable);
  Update();
  Refresh(true);
  return changed;
}

void ZLDecorationButton::Repaint() {
  Refresh(true);
  Update();
}

void ZLDecorationButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (background_.IsOk()) dc.DrawBitmap(background_, 0, 0, false);
  const wxBitmap* normal = images_[kNormalSlot];
  wxCHECK_RET(normal != NULL, "normal != NULL");
  wxCHECK_RET(normal->IsOk(), "normal->IsOk()");
  dc.DrawBitmap(*normal, 0, 0, true);
  const wxBitmap* over = nullptr;
  if (!IsEnabled()) {
    over = images_[kDisabledSlot];
  } else if (state_ == kCurrent) {
    over = images_[kCurrentSlot];
  } else if (state_ == kPressed) {
    over = images_[kPressedSlot];
  } else if (HasFocus()) {
    over = images_[kFocusSlot];
  }
  if (over != nullptr && over->IsOk()) dc.DrawBitmap(*over, 0, 0, true);
}

void ZLDecorationButton::OnEnter(wxMouseEvent&) {
  state_ = kCurrent;
  Repaint();
}

void ZLDecorationButton::OnLeave(wxMouseEvent&) {
  state_ = kNormal;
  Repaint();
}

void ZLDecorationButton::OnLeftDown(wxMouseEvent&) {
  state_ = kPressed;
  Repaint();
}

void ZLDecorationButton::OnLeftUp(wxMouseEvent&) {
  if (state_ != kPressed) return;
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
