/*
 * Draws a text over a piece of the parent's picture. The erase event paints the part of that
 * picture under the label's rectangle, and the paint event then draws the text with no background
 * of its own, so the two handlers together give the transparent look. The text decides the size:
 * the constructor and SetText both measure it and resize the window.
 */
#include "window/base/zl_static_label.h"

#include <wx/dcclient.h>

#include "window/base/image_util.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZlStaticLabel, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(ZlStaticLabel, wxControl)
  EVT_PAINT(ZlStaticLabel::OnPaint)
  EVT_ERASE_BACKGROUND(ZlStaticLabel::OnEraseBackground)
wxEND_EVENT_TABLE();
// clang-format on

ZlStaticLabel::ZlStaticLabel(wxBitmap* parentBackground, const wxString& text,
                             wxWindow* parent, wxWindowID id,
                             const wxPoint& pos, const wxFont& font,
                             const wxColour& colour)
    : parentBackground_(parentBackground),
      text_(text),
      font_(font),
      colour_(colour) {
  SetBackgroundStyle(wxBG_STYLE_ERASE);
  wxControl::Create(parent, id, pos, wxDefaultSize, wxBORDER_NONE,
                    wxDefaultValidator, "control");
  // The font is set before the size, because DoGetBestSize measures in the window's current font.
  SetFont(font_);
  SetSize(DoGetBestSize());
  ExposeAccessibly(*this, *this);
}

ZlStaticLabel::~ZlStaticLabel() {
  // A default-constructed label that was never created has no handle and was never exposed.
  if (GetHandle() != nullptr) ForgetAccessibly(*this);
}

void ZlStaticLabel::SetText(const wxString& text) {
  if (text == text_) return;
  text_ = text;
  InvalidateBestSize();
  SetSize(DoGetBestSize());
  Refresh();
  TellAccessibleChange(*this);
}

wxSize ZlStaticLabel::DoGetBestSize() const {
  return GetTextExtent(text_);
}

void ZlStaticLabel::OnEraseBackground(wxEraseEvent& event) {
  wxCHECK_RET(parentBackground_ != NULL, "parent_background != NULL");
  const wxBitmap piece = ImageUtil::PieceUnder(*parentBackground_, GetRect());
  if (piece.IsOk()) ImageUtil::DrawOnErase(event, this, piece, false);
}

void ZlStaticLabel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetFont(font_);
  dc.SetTextForeground(colour_);
  dc.SetBackgroundMode(wxTRANSPARENT);
  dc.DrawText(text_, 0, 0);
}
