/*
 * Builds a dialog from its background picture: the picture is adopted, the window created and cut
 * to its shape, and then the title label and the close button are laid on top. Both children get
 * the same background pointer to paint from. Closing takes one of two ways, depending on whether
 * the dialog runs modally.
 */
#include "window/base/zq_round_dialog.h"

#include <wx/settings.h>

#include "window/base/layout_units.h"
#include "window/base/window_shape.h"
#include "window/base/zl_button.h"
#include "window/base/zl_title_label.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZqRoundDialog, SkinnedDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ZqRoundDialog, SkinnedDialog)
  EVT_BUTTON(ZqRoundDialog::kCloseButtonId, ZqRoundDialog::OnCloseButton)
wxEND_EVENT_TABLE();
// clang-format on

ZqRoundDialog::ZqRoundDialog(wxBitmap* background, wxBitmap* closeNormal,
                             wxBitmap* closeCurrent, wxBitmap* closePressed,
                             wxWindow* parent, wxWindowID id,
                             const wxString& title, const wxPoint& pos,
                             int setting1, int setting2, int captionHeight,
                             int setting3, int setting4,
                             const wxPoint& titlePos,
                             const wxPoint& closeMargin)
    : closeNormal_(closeNormal),
      closeCurrent_(closeCurrent),
      closePressed_(closePressed),
      setting1_(setting1),
      setting2_(setting2),
      captionHeight_(captionHeight),
      setting3_(setting3),
      setting4_(setting4),
      titlePos_(titlePos),
      closeMargin_(closeMargin) {
  // Comes before Create, which reads *background_ for the shape and for the close button's place.
  AdoptBackground(background);
  Create(parent, id, title, pos);
}

bool ZqRoundDialog::Create(wxWindow* parent, wxWindowID id,
                           const wxString& title, const wxPoint& pos) {
  SetDragHeight(captionHeight_);
  if (!CreateSkinned(parent, id, title, pos, wxFRAME_SHAPED)) return false;
  ApplyShape(*this, *background_);
  AddTitleAndCloseButton();
  return true;
}

void ZqRoundDialog::AddTitleAndCloseButton() {
  const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  titleLabel_ = new ZlTitleLabel(GetBackground(), GetTitle(), this, wxID_ANY,
                                 FromLayout(this, titlePos_), bold, *wxWHITE);
  // The label has no window to drag until this is set.
  titleLabel_->SetTopWindow(this);
  closeButton_ =
      new ZlButton(GetBackground(), closeNormal_, closeCurrent_, closePressed_,
                   this, kCloseButtonId, wxDefaultPosition);
  closeButton_->SetLabel("Close");
  const wxPoint margin = FromLayout(this, closeMargin_);
  // The x is counted from the picture's right edge: a picture 400 wide, a margin of 10 and a
  // button 20 wide put the button at 370.
  closeButton_->Move(
      background_->GetLogicalSize().x - margin.x - closeButton_->GetSize().x,
      margin.y);
}

void ZqRoundDialog::OnCloseButton(wxCommandEvent&) {
  // Passes on to the virtual overload, so a derived class changes what the button does by
  // overriding that one.
  OnCloseButton();
}

void ZqRoundDialog::OnCloseButton() {
  // EndModal is valid only while a modal loop runs. Destroy puts off the deletion of a top-level
  // window, so the button's event can still finish.
  if (IsModal()) {
    EndModal(kCloseButtonId);
  } else {
    Destroy();
  }
}
