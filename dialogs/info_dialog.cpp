/*
 * Builds a shaped window from one background picture and gives subclasses helpers for captions and
 * buttons that blend into it. Create comes first: it sets background_, from which the helpers cut
 * their pieces, and the picture must outlive the dialog. The close button, a wxID_OK button, a
 * system close request and Escape all end in the virtual OnCloseButton. Mouse events go to
 * DhWindowMove, with offset_ handed to both the start of a move and its later steps.
 */
#include "info_dialog.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/region.h>
#include <wx/settings.h>

#include <algorithm>

#include "dh_bitmap_button.h"
#include "dh_window_move.h"
#include "image_util.h"
#include "layout_units.h"
#include "my_static_text.h"
#include "zl_decoration_button.h"

wxIMPLEMENT_DYNAMIC_CLASS(InfoDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(InfoDialog, wxDialog)
  EVT_PAINT(InfoDialog::OnPaint)
  EVT_ERASE_BACKGROUND(InfoDialog::OnEraseBackground)
  EVT_BUTTON(InfoDialog::kCloseButtonId, InfoDialog::OnButton)
  EVT_BUTTON(wxID_OK, InfoDialog::OnButton)
  EVT_CLOSE(InfoDialog::OnClose)
  EVT_CHAR_HOOK(InfoDialog::OnCharHook)
  EVT_LEFT_DOWN(InfoDialog::OnLeftDown)
  EVT_LEFT_UP(InfoDialog::OnLeftUp)
  EVT_MOTION(InfoDialog::OnMotion)
  EVT_MOUSE_CAPTURE_LOST(InfoDialog::OnCaptureLost)
wxEND_EVENT_TABLE();
// clang-format on

// The captions paint from the pieces: they go first.
InfoDialog::~InfoDialog() {
  // pieces_ is a member, so it would be gone before the base destructor got to destroying the
  // captions that point into it.
  DestroyChildren();
}

bool InfoDialog::Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                        const wxString& title, const wxPoint& pos) {
  wxCHECK_MSG(background != NULL, false, "background != NULL");
  wxCHECK_MSG(background->IsOk(), false, "background->IsOk()");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // wxFRAME_SHAPED is needed for the SetShape call in ApplyRoundShape.
  if (!wxDialog::Create(parent, id, title, pos, wxDefaultSize,
                        wxBORDER_NONE | wxFRAME_SHAPED, "dialog")) {
    return false;
  }
  // The steps below depend on this order: all of them read background_, and CreateCaption places
  // the close button by the window size set here.
  background_ = background;
  SetSize(background_->GetLogicalSize());
  ApplyRoundShape();
  CreateCaption();
  return true;
}

// Draws a white rounded rectangle on black and makes a region of whatever is not black, so the
// corners fall outside the window.
void InfoDialog::ApplyRoundShape() {
  wxBitmap outline(background_->GetLogicalSize());
  {
    // The inner block ends the DC's hold on the bitmap before wxRegion reads it.
    wxMemoryDC dc(outline);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(wxPoint(0, 0), background_->GetLogicalSize(),
                            FromDIP(kCornerRadius));
  }
  SetShape(wxRegion(outline, *wxBLACK));
}

void InfoDialog::CreateCaption() {
  wxBitmap* normal =
      ImageUtil::NewBitmap("image/base/close-normal.png", wxBITMAP_TYPE_PNG);
  wxBitmap* current =
      ImageUtil::NewBitmap("image/base/close-current.png", wxBITMAP_TYPE_PNG);
  wxBitmap* pressed =
      ImageUtil::NewBitmap("image/base/close-pressed.png", wxBITMAP_TYPE_PNG);
  if (normal != nullptr) {
    // Measured from the right edge: in a window 400 pixels wide, a picture 20 wide starts at 400 -
    // 20 - 8 = 372 at 100% scale.
    const wxRect at(
        wxPoint(GetSize().x - normal->GetLogicalSize().x - FromDIP(8),
                FromDIP(2)),
        normal->GetLogicalSize());
    closeButton_ = new DhBitmapButton(this, kCloseButtonId, at.GetPosition(),
                                      at.GetSize(), wxBORDER_NONE);
    closeButton_->SetNormalBitmap(normal)->SetPressedBitmap(pressed);
    closeButton_->SetCurrentBitmap(current);
    closeButton_->SetBackgroundBitmap(ImageUtil::PieceUnder(*background_, at));
  } else {
    // There is no button to hand these to, so they are freed here; either may be null.
    // closeButton_ then stays null.
    delete current;
    delete pressed;
  }
  // At least as wide as the title in the desktop's font.
  const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  wxScreenDC dc;
  dc.SetFont(bold);
  // At 100% scale a title 130 pixels wide gets a label of 134, one of 60 pixels gets the minimum
  // of 100.
  const wxRect labelRect(
      FromDIP(wxPoint(10, 3)),
      wxSize(
          std::max(FromDIP(100), dc.GetTextExtent(GetTitle()).x + FromDIP(4)),
          FromDIP(23)));
  titleLabel_ = new MyStaticText;
  titleLabel_->Create(this, wxID_ANY, GetTitle(), bold, this,
                      labelRect.GetPosition(), labelRect.GetSize(),
                      wxBORDER_NONE);
  titleLabel_->SetForegroundColour(*wxWHITE);
  titleLabel_->SetBackgroundBitmap(PieceAt(labelRect));
}

// The vector holds pointers to bitmaps, not bitmaps, so a piece handed out earlier keeps its
// address when the vector grows. Returns null when no piece could be cut.
wxBitmap* InfoDialog::PieceAt(const wxRect& rect) {
  const wxBitmap piece = ImageUtil::PieceUnder(*background_, rect);
  if (!piece.IsOk()) return nullptr;
  pieces_.push_back(std::make_unique<wxBitmap>(piece));
  return pieces_.back().get();
}

// Tries the font as given, then half a point less each time. From 9 points, with texts that fit at
// 8, it measures 9, 8.5 and 8. It stops before going below 6 points, so the font returned may
// still be too large for the box; a font that starts below 6 comes back unchanged.
wxFont InfoDialog::FittingFont(const wxFont& font,
                               const std::vector<wxString>& texts,
                               const wxSize& box) {
  constexpr double kSmallest = 6.0;
  wxFont fitting = font;
  wxScreenDC dc;
  const wxSize fitted = FromDIP(box, nullptr);
  const auto fits = [&dc, &texts, &fitted] {
    for (const wxString& text : texts) {
      // Measured over all lines, so a text with line breaks is checked for its full height too.
      const wxSize extent = dc.GetMultiLineTextExtent(text);
      if (extent.x > fitted.x || extent.y > fitted.y) return false;
    }
    return true;
  };
  for (;;) {
    dc.SetFont(fitting);
    const double size = fitting.GetFractionalPointSize();
    if (fits() || size - 0.5 < kSmallest) return fitting;
    fitting.SetFractionalPointSize(size - 0.5);
  }
}

// The pixel rectangle that places the caption also cuts its backing, so the picture runs on
// unbroken behind the text. The dialog owns the caption as its child.
MyStaticText* InfoDialog::AddCaption(const wxString& text, const wxFont& font,
                                     const wxRect& units) {
  const wxRect rect = FromLayout(this, units);
  auto* caption = new MyStaticText;
  caption->Create(this, wxID_ANY, text, font, nullptr, rect.GetPosition(),
                  rect.GetSize(), wxBORDER_NONE);
  caption->SetBackgroundBitmap(PieceAt(rect));
  return caption;
}

ZLDecorationButton* InfoDialog::AddButton(const wxString& stem, int id,
                                          const wxPoint& units) {
  const wxPoint at = FromDIP(units);
  wxBitmap* normal =
      ImageUtil::NewBitmap(stem + "-normal.png", wxBITMAP_TYPE_PNG);
  // Leaving before the other two pictures are loaded means there is nothing to free.
  if (normal == nullptr) return nullptr;
  auto* button = new ZLDecorationButton;
  // The normal picture serves as the first and the fourth bitmap. The pictures are set before
  // Create, which is given no size.
  button->SetBitmaps(
      normal, ImageUtil::NewBitmap(stem + "-current.png", wxBITMAP_TYPE_PNG),
      ImageUtil::NewBitmap(stem + "-pressed.png", wxBITMAP_TYPE_PNG), normal);
  button->Create(this, id, at, wxBORDER_NONE);
  button->SetBackgroundBitmap(ImageUtil::PieceUnder(
      *background_, wxRect(at, normal->GetLogicalSize())));
  return button;
}

// EndModal may be called only while the modal loop runs, hence the test. Hide keeps the window and
// its controls alive, so a modeless dialog can be shown again.
void InfoDialog::OnCloseButton() {
  if (IsModal()) {
    EndModal(0);
  } else {
    Hide();
  }
}

void InfoDialog::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.DrawBitmap(*background_, 0, 0, false);
}

void InfoDialog::OnButton(wxCommandEvent&) {
  OnCloseButton();
}

// A close request from the system takes the same way as the close button,
// so that a subclass can finish its work first.
void InfoDialog::OnClose(wxCloseEvent&) {
  OnCloseButton();
}

// Escape cancels, as in any dialog; the toolkit's own handling looks for
// standard buttons, which the skinned dialogs do not have.
void InfoDialog::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    OnCloseButton();
    return;
  }
  // Without Skip the other keys would stop here and text fields would receive no typing.
  event.Skip();
}

void InfoDialog::OnLeftDown(wxMouseEvent& event) {
  // dragHeight_ is in layout units: a band of 30 reaches down to pixel 45 at 150% scale.
  if (event.GetY() > FromDIP(dragHeight_)) return;
  DhWindowMove::BeginMove(this, this, event, offset_);
}

void InfoDialog::OnMotion(wxMouseEvent& event) {
  DhWindowMove::Move(this, this, event, offset_);
}

void InfoDialog::OnLeftUp(wxMouseEvent&) {
  DhWindowMove::EndMove(this, this);
}

// wxWidgets asserts if a window that captured the mouse leaves this event unhandled.
void InfoDialog::OnCaptureLost(wxMouseCaptureLostEvent&) {
  Refresh();
}
