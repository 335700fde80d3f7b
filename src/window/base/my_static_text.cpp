/*
 * Paints a text over a borrowed piece of background and passes its mouse events to DhWindowMove,
 * so that a drag on the text moves dragWindow_. Text, font and drag window are stored before the
 * window is created; SetText later repaints and tells screen readers.
 */
#include "window/base/my_static_text.h"

#include <wx/dcclient.h>

#include "window/base/dh_window_move.h"

wxIMPLEMENT_DYNAMIC_CLASS(MyStaticText, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(MyStaticText, wxControl)
  EVT_PAINT(MyStaticText::OnPaint)
  EVT_ERASE_BACKGROUND(MyStaticText::OnEraseBackground)
  EVT_LEFT_DOWN(MyStaticText::OnLeftDown)
  EVT_MOTION(MyStaticText::OnMotion)
  EVT_LEFT_UP(MyStaticText::OnLeftUp)
wxEND_EVENT_TABLE();
// clang-format on

bool MyStaticText::Create(wxWindow* parent, wxWindowID id, const wxString& text,
                          const wxFont& font, wxWindow* dragWindow,
                          const wxPoint& pos, const wxSize& size, long style,
                          const wxValidator& validator) {
  text_ = text;
  font_ = font;
  dragWindow_ = dragWindow;
  // OnPaint draws the whole area, so the toolkit need not erase it first, which would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxControl::Create(parent, id, pos, size, style, validator, "control")) {
    return false;
  }
  ExposeAccessibly(*this, *this);
  return true;
}

MyStaticText::~MyStaticText() {
  // A label whose Create was never called has no window and was never exposed.
  if (GetHandle() != nullptr) ForgetAccessibly(*this);
}

void MyStaticText::SetText(const wxString& text) {
  text_ = text;
  Refresh();
  TellAccessibleChange(*this);
}

void MyStaticText::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetFont(font_);
  // The piece is only borrowed: its owner must keep it for as long as the label can paint.
  if (background_ != nullptr && background_->IsOk()) {
    dc.DrawBitmap(*background_, 0, 0, false);
  }
  // The piece shows between the letters; an opaque mode would fill in the white text background.
  dc.SetBackgroundMode(wxTRANSPARENT);
  dc.SetTextForeground(GetForegroundColour());
  dc.SetTextBackground(*wxWHITE);
  // A label keeps its line breaks (the New Task dialog's hint has one).
  dc.DrawLabel(text_, wxRect(GetClientSize()), wxALIGN_LEFT | wxALIGN_TOP);
}

void MyStaticText::OnLeftDown(wxMouseEvent& event) {
  // offset_ is shared with OnMotion, which passes it on to Move while the drag lasts.
  DhWindowMove::BeginMove(dragWindow_, this, event, offset_);
}

void MyStaticText::OnMotion(wxMouseEvent& event) {
  DhWindowMove::Move(dragWindow_, this, event, offset_);
}

void MyStaticText::OnLeftUp(wxMouseEvent&) {
  DhWindowMove::EndMove(dragWindow_, this);
}
