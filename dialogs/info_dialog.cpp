/*
 * Builds a borderless dialog out of a background picture and gives its subclasses the pieces to
 * fill it. Create takes the picture first, because the rounded shape, the title and the buttons
 * are all measured against it or cut from it. The helpers take places in layout units, convert
 * them once and give each control the piece of picture that lies under it. Both buttons in the
 * event table end in the virtual OnCloseButton, so a subclass changes what closing does by
 * overriding that alone.
 */
#include "dialogs/info_dialog.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/region.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>

#include "core/app_util.h"
#include "core/user_messages.h"
#include "window/base/accessible_face.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/my_static_text.h"
#include "window/base/theme_palette.h"
#include "window/base/zl_decoration_button.h"

wxIMPLEMENT_DYNAMIC_CLASS(InfoDialog, SkinnedDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(InfoDialog, SkinnedDialog)
  EVT_BUTTON(InfoDialog::kCloseButtonId, InfoDialog::OnButton)
  EVT_BUTTON(wxID_OK, InfoDialog::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

bool InfoDialog::Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                        const wxString& title, const wxPoint& pos) {
  // Comes before the window is made, so that the picture has an owner even when CreateSkinned
  // fails.
  AdoptBackground(background);
  if (!CreateSkinned(parent, id, title, pos, wxBORDER_NONE | wxFRAME_SHAPED)) {
    return false;
  }
  ApplyRoundShape();
  CreateCaption();
  return true;
}

void InfoDialog::ApplyRoundShape() {
  wxBitmap outline(background_->GetLogicalSize());
  {
    // The inner block ends the DC before the region is made: a bitmap has to be deselected before
    // it is read elsewhere.
    wxMemoryDC dc(outline);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(wxPoint(0, 0), background_->GetLogicalSize(),
                            FromLayout(this, kCornerRadius));
  }
  // Black counts as outside, so the window keeps just the white rounded rectangle and loses its
  // corners.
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
    // Set from the right edge: with one pixel a unit, a 500 wide dialog and a 20 wide picture give
    // x = 500 - 20 - 8 = 472.
    const wxRect at(
        wxPoint(GetSize().x - normal->GetLogicalSize().x - FromLayout(this, 8),
                FromLayout(this, 2)),
        normal->GetLogicalSize());
    closeButton_ = new DhBitmapButton(this, kCloseButtonId, at.GetPosition(),
                                      at.GetSize(), wxBORDER_NONE);
    closeButton_->SetNormalBitmap(normal)->SetPressedBitmap(pressed);
    closeButton_->SetCurrentBitmap(current);
    closeButton_->SetLabel("Close");
    closeButton_->SetBackgroundBitmap(ImageUtil::PieceUnder(*background_, at));
  } else {
    // Without the normal picture there is no button to take these two, and closeButton_ stays
    // null.
    delete current;
    delete pressed;
  }
  // At least as wide as the title in the desktop's font.
  const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  wxScreenDC dc;
  dc.SetFont(bold);
  // The measured text is already in pixels, so only the constants are converted. With one pixel a
  // unit, a 180 wide title gets 184, a 60 wide one the minimum of 100.
  const wxRect labelRect(
      FromLayout(this, wxPoint(10, 3)),
      wxSize(std::max(FromLayout(this, 100),
                      dc.GetTextExtent(GetTitle()).x + FromLayout(this, 4)),
             FromLayout(this, 23)));
  titleLabel_ = new MyStaticText;
  titleLabel_->Create(this, wxID_ANY, GetTitle(), bold, this,
                      labelRect.GetPosition(), labelRect.GetSize(),
                      wxBORDER_NONE);
  titleLabel_->SetForegroundColour(*wxWHITE);
  titleLabel_->SetBackgroundBitmap(PieceAt(labelRect));
}

wxFont InfoDialog::FittingFont(const wxFont& font,
                               const std::vector<wxString>& texts,
                               const wxSize& box) {
  constexpr double kSmallest = 6.0;
  wxFont fitting = font;
  wxScreenDC dc;
  // Static, so there is no window whose scale could be used.
  const wxSize fitted = FromLayout(nullptr, box);
  // Measures with whatever font the DC holds, so SetFont has to precede each call.
  const auto fits = [&dc, &texts, &fitted] {
    for (const wxString& text : texts) {
      const wxSize extent = dc.GetMultiLineTextExtent(text);
      if (extent.x > fitted.x || extent.y > fitted.y) return false;
    }
    return true;
  };
  for (;;) {
    dc.SetFont(fitting);
    const double size = fitting.GetFractionalPointSize();
    // Stops at the smallest size even if a text still overflows: 9.0 goes down to 6.0 at the
    // lowest, since 5.5 is below the limit. With no texts the font comes back unchanged.
    if (fits() || size - 0.5 < kSmallest) return fitting;
    fitting.SetFractionalPointSize(size - 0.5);
  }
}

bool InfoDialog::RunOnTallPicture(InfoDialog& dialog, wxWindow* parent,
                                  const wxString& title, int okResult) {
  std::unique_ptr<wxBitmap> background(
      ImageUtil::NewBitmap(kTallDialogPicture, wxBITMAP_TYPE_PNG));
  // A missing picture gives the same false as a cancelled dialog.
  if (background == nullptr) return false;
  dialog.SetDragHeight(kTallDialogDragHeight);
  // Create owns the picture from here on, and the modal loop starts only if it succeeded.
  return dialog.Create(background.release(), parent, wxID_ANY, title) &&
         dialog.ShowModal() == okResult;
}

void InfoDialog::EndUnless(const wxString& problem, int result) {
  // An empty problem means all is well; the dialog must be running modally for EndModal.
  if (problem.empty()) return EndModal(result);
  UserMessages::Get().MessageBox(problem, AppUtil::GetProductName(),
                                 wxOK | wxICON_INFORMATION, this);
}

void InfoDialog::NameField(wxWindow* field, const wxString& caption) {
  wxString name = caption;
  // Trailing blanks go first, or the colon would not be found at the end; just one colon is
  // removed.
  name.Trim();
  if (name.EndsWith(":")) name.RemoveLast();
  NameAccessibly(*field, name);
}

MyStaticText* InfoDialog::AddCaption(const wxString& text, const wxFont& font,
                                     const wxRect& units) {
  const wxRect rect = FromLayout(this, units);
  auto* caption = new MyStaticText;
  caption->Create(this, wxID_ANY, text, font, nullptr, rect.GetPosition(),
                  rect.GetSize(), wxBORDER_NONE);
  caption->SetForegroundColour(palette::Current().ink);
  // Cut at the converted rect, the same one the label was placed by, so that the picture runs on
  // unbroken behind the text.
  caption->SetBackgroundBitmap(PieceAt(rect));
  return caption;
}

ZLDecorationButton* InfoDialog::AddButton(const wxString& stem, int id,
                                          const wxPoint& units,
                                          const wxString& name) {
  const wxPoint at = FromLayout(this, units);
  wxBitmap* normal =
      ImageUtil::NewBitmap(stem + "-normal.png", wxBITMAP_TYPE_PNG);
  if (normal == nullptr) return nullptr;
  auto* button = new ZLDecorationButton;
  // The normal picture also serves as the fourth one, and its size is read again below for the
  // background piece.
  button->SetBitmaps(
      normal, ImageUtil::NewBitmap(stem + "-current.png", wxBITMAP_TYPE_PNG),
      ImageUtil::NewBitmap(stem + "-pressed.png", wxBITMAP_TYPE_PNG), normal);
  button->Create(this, id, at, wxBORDER_NONE);
  button->SetLabel(name);
  button->SetBackgroundBitmap(ImageUtil::PieceUnder(
      *background_, wxRect(at, normal->GetLogicalSize())));
  return button;
}

void InfoDialog::OnCloseButton() {
  // EndModal is valid only inside a modal loop; a modeless dialog is hidden, not destroyed, and
  // can be shown again.
  if (IsModal()) {
    EndModal(0);
  } else {
    Hide();
  }
}

void InfoDialog::OnButton(wxCommandEvent&) {
  OnCloseButton();
}
