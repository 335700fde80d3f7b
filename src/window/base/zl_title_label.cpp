/*
 * Turns a left-button drag on the label into a move of the window given to SetTopWindow, which
 * must be set before the first press. Press and motion share offset_.
 */
#include "window/base/zl_title_label.h"

#include "window/base/dh_window_move.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZlTitleLabel, ZlStaticLabel);

// clang-format off
wxBEGIN_EVENT_TABLE(ZlTitleLabel, ZlStaticLabel)
  EVT_LEFT_DOWN(ZlTitleLabel::OnLeftDown)
  EVT_MOTION(ZlTitleLabel::OnMotion)
  EVT_LEFT_UP(ZlTitleLabel::OnLeftUp)
wxEND_EVENT_TABLE();
// clang-format on

void ZlTitleLabel::OnLeftDown(wxMouseEvent& event) {
  wxCHECK_RET(topWindow_ != NULL, "top_window_ != NULL");
  DhWindowMove::BeginMove(topWindow_, this, event, offset_);
}

void ZlTitleLabel::OnMotion(wxMouseEvent& event) {
  // Motion with no button held arrives here too and must not move the window.
  if (!event.Dragging()) return;
  wxCHECK_RET(topWindow_ != NULL, "top_window_ != NULL");
  DhWindowMove::Move(topWindow_, this, event, offset_);
}

void ZlTitleLabel::OnLeftUp(wxMouseEvent&) {
  DhWindowMove::EndMove(topWindow_, this);
}
