/*
 * Builds a shaped dialog around a background bitmap, which gives it size, outline and painted
 * surface, then adds a title and a close button that share the same bitmap. A press in the top
 * band captures the mouse, motion moves the dialog while the capture lasts, and the release ends
 * it.
 */
#include "zq_round_dialog.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "window_shape.h"
#include "zl_button.h"
#include "zl_title_label.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZqRoundDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ZqRoundDialog, wxDialog)
  EVT_ERASE_BACKGROUND(ZqRoundDialog::OnEraseBackground)
  EVT_BUTTON(ZqRoundDialog::kCloseButtonId, ZqRoundDialog::OnCloseButton)
  EVT_LEFT_DOWN(ZqRoundDialog::OnLeftDown)
  EVT_LEFT_UP(ZqRoundDialog::OnLeftUp)
  EVT_MOTION(ZqRoundDialog::OnMouseMove)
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
    : background_(background),
      closeNormal_(closeNormal),
      closeCurrent_(closeCurrent),
      closePressed_(closePressed),
      setting1_(setting1),
      setting2_(setting2),
      captionHeight_(captionHeight),
      setting3_(setting3),
      setting4_(setting4),
      titlePos_(titlePos),
      closeMargin_(closeMargin) {
  // Runs in the body because it reads the members set above.
  Create(parent, id, title, pos);
}

// The title and the close button paint from the background: they go first.
ZqRoundDialog::~ZqRoundDialog() {
  DestroyChildren();
  delete background_;
}

bool ZqRoundDialog::Create(wxWindow* parent, wxWindowID id,
                           const wxString& title, const wxPoint& pos) {
  // Size and outline come from the picture, so a default-constructed dialog needs background_ set
  // before Create.
  wxCHECK_MSG(background_ != NULL, false, "background != NULL");
  wxCHECK_MSG(background_->IsOk(), false, "background->IsOk()");
  // Makes wxWidgets send the erase events in which OnEraseBackground paints the picture.
  SetBackgroundStyle(wxBG_STYLE_ERASE);
  if (!wxDialog::Create(parent, id, title, pos, background_->GetLogicalSize(),
                        wxFRAME_SHAPED, "dialog")) {
    return false;
  }
  ApplyShape(*this, *background_);
  AddTitleAndCloseButton();
  return true;
}

void ZqRoundDialog::AddTitleAndCloseButton() {
  const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  titleLabel_ = new ZlTitleLabel(background_, GetTitle(), this, wxID_ANY,
                                 FromDIP(titlePos_), bold, *wxWHITE);
  titleLabel_->SetTopWindow(this);
  closeButton_ =
      new ZlButton(background_, closeNormal_, closeCurrent_, closePressed_,
                   this, kCloseButtonId, wxDefaultPosition);
  const wxPoint margin = FromDIP(closeMargin_);
  closeButton_->Move(
      background_->GetLogicalSize().x - margin.x - closeButton_->GetSize().x,
      margin.y);
}

void ZqRoundDialog::OnEraseBackground(wxEraseEvent& event) {
  ImageUtil::DrawOnErase(event, this, *background_, true);
}

void ZqRoundDialog::OnCloseButton(wxCommandEvent&) {
  // EndModal is valid in a modal loop alone, where ShowModal then returns 101; a modeless dialog
  // is destroyed instead.
  if (IsModal()) {
    EndModal(kCloseButtonId);
  } else {
    Destroy();
  }
}

void ZqRoundDialog::OnLeftDown(wxMouseEvent& event) {
  if (event.GetY() > FromDIP(captionHeight_)) return;
  // The capture keeps motion coming when the pointer leaves the dialog, and doubles as the flag
  // that a drag is on.
  CaptureMouse();
  // Pointer (500, 300) and dialog (480, 290) give (20, 10); moving the pointer to (510, 300) then
  // puts the dialog at (490, 290).
  offset_ = wxGetMousePosition() - GetPosition();
}

void ZqRoundDialog::OnMouseMove(wxMouseEvent& event) {
  // HasCapture leaves out drags that began below the band.
  if (!event.Dragging() || !event.LeftIsDown() || !HasCapture()) return;
  Move(wxGetMousePosition() - offset_);
}

void ZqRoundDialog::OnLeftUp(wxMouseEvent&) {
  // Releasing a mouse that is not captured would trip a wxWidgets assertion.
  if (HasCapture()) ReleaseMouse();
}
