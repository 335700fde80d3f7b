/*
 * Shows the application's icon, maker and product name in the title bar, with an optional mark
 * beside them. The icon and maker name are painted directly in OnPaint, while the product name and
 * the mark are label children made over the same background. Both parts are placed from the same
 * text origin, so moving it moves them together.
 */
#include "dialogs/title_window_text.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "core/app_util.h"
#include "window/base/dh_window_move.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/zl_title_label.h"

wxIMPLEMENT_DYNAMIC_CLASS(TitleWindowText, ZqPieceWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(TitleWindowText, ZqPieceWindow)
  EVT_PAINT(TitleWindowText::OnPaint)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
// In layout units: the icon's left edge, the drop from the maker line to the product line, and the
// space between product name and mark.
constexpr int kIconX = 10;
constexpr int kProductLineOffset = 20;
constexpr int kMarkGap = 8;

}  // namespace

TitleWindowText::TitleWindowText(wxBitmap* background, wxWindow* parent,
                                 wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style) {
  Create(background, parent, id, pos, size, style);
}

bool TitleWindowText::Create(wxBitmap* background, wxWindow* parent,
                             wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style) {
  if (!ZqPieceWindow::Create(parent, background, id, pos, size, style,
                             "panel")) {
    return false;
  }
  // It holds only the icon and the name: Tab passes it by.
  m_container.DisableSelfFocus();
  // Made after the base Create, since it needs this panel as its parent. It sits one line offset
  // below the text origin, where OnPaint draws the maker name.
  productLabel_ = new ZlTitleLabel(
      GetBackground(), ShortProductName(), this, wxID_ANY,
      wxPoint(textOrigin_.x,
              textOrigin_.y + FromLayout(this, kProductLineOffset)),
      wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold(),
      wxColour(255, 255, 255, wxALPHA_OPAQUE));
  productLabel_->SetTopWindow(wxGetTopLevelParent(this));
  icon_ = ImageUtil::LoadBitmap("image/application/application.png",
                                wxBITMAP_TYPE_PNG);
  DhWindowMove::DragTopLevelBy(this, &offset_);
  return true;
}

void TitleWindowText::ShowWhenDone(const wxString& words) {
  // The mark is made only when there are first words to show; empty words before that do nothing.
  if (whenDoneMark_ == nullptr) {
    if (words.empty()) return;
    const wxRect product = productLabel_->GetRect();
    whenDoneMark_ = new ZlTitleLabel(
        GetBackground(), words, this, wxID_ANY,
        wxPoint(product.GetRight() + FromLayout(this, kMarkGap), product.y),
        wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
        wxColour(255, 255, 255, wxALPHA_OPAQUE));
    whenDoneMark_->SetTopWindow(wxGetTopLevelParent(this));
  }
  whenDoneMark_->SetText(words);
  // Empty words hide the mark but keep it for the next call.
  whenDoneMark_->Show(!words.empty());
}

wxString TitleWindowText::ShortProductName() {
  const wxString name = AppUtil::GetProductName();
  // Drops the first word: "One Two Three" becomes "Two Three", while a name without a space stays
  // whole.
  return name.Find(' ') == wxNOT_FOUND ? name : name.AfterFirst(' ');
}

void TitleWindowText::OnPaint(wxPaintEvent&) {
  // A paint handler has to create a wxPaintDC even if it draws nothing; on Windows the area would
  // otherwise stay invalid and be painted again and again.
  wxPaintDC dc(this);
  const wxBitmap* background = GetBackground();
  if (background != nullptr && background->IsOk()) {
    // Drawn first, as the icon and text go on top of it.
    dc.DrawBitmap(*background, 0, 0, true);
  }
  if (icon_.IsOk())
    dc.DrawBitmap(icon_, FromLayout(this, kIconX), textOrigin_.y, true);
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
  dc.SetTextForeground(*wxWHITE);
  // Leaves the background picture visible between the letters.
  dc.SetBackgroundMode(wxTRANSPARENT);
  dc.DrawText(AppUtil::GetMakerName(), textOrigin_);
}
