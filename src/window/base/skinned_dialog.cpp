/*
 * A dialog that is all one picture: background_ must be set before CreateSkinned, which sizes the
 * window by it, and PieceAt cuts out what child windows paint beneath themselves. Dragging the top
 * strip moves the dialog; the close event and Escape both end in OnCloseButton. Each time it is
 * shown, its labels and links take the palette's colours and firstField_ gets the focus.
 */
#include "window/base/skinned_dialog.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/hyperlink.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "window/base/dh_window_move.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/link_colour.h"
#include "window/base/theme_palette.h"

wxIMPLEMENT_ABSTRACT_CLASS(SkinnedDialog, wxDialog);

namespace {

// The toolkit's own labels and links stand on the dialog's picture, not on
// the desktop's ground: they take the look's colours.
void ColourLabelsForTheLook(wxWindow& parent) {
  const palette::Palette& colours = palette::Current();
  for (wxWindow* child : parent.GetChildren()) {
    // Links go through ColourLink because on GTK a foreground colour alone does not win over the
    // theme.
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(child)) {
      ColourLink(*link, colours.emblem);
    } else if (dynamic_cast<wxCheckBox*>(child) != nullptr ||
               dynamic_cast<wxRadioButton*>(child) != nullptr ||
               dynamic_cast<wxStaticText*>(child) != nullptr) {
      child->SetForegroundColour(colours.ink);
    }
    // Labels may sit inside panels, so the walk goes into every child.
    ColourLabelsForTheLook(*child);
  }
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(SkinnedDialog, wxDialog)
  EVT_PAINT(SkinnedDialog::OnPaint)
  EVT_ERASE_BACKGROUND(SkinnedDialog::OnEraseBackground)
  EVT_CLOSE(SkinnedDialog::OnClose)
  EVT_CHAR_HOOK(SkinnedDialog::OnCharHook)
  EVT_LEFT_DOWN(SkinnedDialog::OnLeftDown)
  EVT_LEFT_UP(SkinnedDialog::OnLeftUp)
  EVT_MOTION(SkinnedDialog::OnMouseMove)
  EVT_MOUSE_CAPTURE_LOST(SkinnedDialog::OnCaptureLost)
  EVT_SHOW(SkinnedDialog::OnShow)
wxEND_EVENT_TABLE();
// clang-format on

SkinnedDialog::~SkinnedDialog() {
  // Children hold plain pointers to pieces_. Left to the base destructor, they would go only after
  // this class's members, and so outlive their pictures.
  DestroyChildren();
}

bool SkinnedDialog::CreateSkinned(wxWindow* parent, wxWindowID id,
                                  const wxString& title, const wxPoint& pos,
                                  long style) {
  wxCHECK_MSG(background_ != NULL, false, "background != NULL");
  wxCHECK_MSG(background_->IsOk(), false, "background->IsOk()");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxDialog::Create(parent, id, title, pos, wxDefaultSize, style,
                        "dialog")) {
    return false;
  }
  SetSize(background_->GetLogicalSize());
  return true;
}

wxBitmap* SkinnedDialog::PieceAt(const wxRect& rect) {
  const wxBitmap piece = ImageUtil::PieceUnder(*background_, rect);
  // Null when rect starts outside the picture.
  if (!piece.IsOk()) return nullptr;
  // Each piece has its own allocation, so pointers handed out earlier stay valid when the vector
  // grows.
  pieces_.push_back(std::make_unique<wxBitmap>(piece));
  return pieces_.back().get();
}

void SkinnedDialog::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.DrawBitmap(*background_, 0, 0, true);
}

void SkinnedDialog::OnClose(wxCloseEvent&) {
  // The event is not skipped, so the toolkit does not close the dialog itself; OnCloseButton
  // decides.
  OnCloseButton();
}

// Escape cancels, as in any dialog; the toolkit's own handling looks for
// standard buttons, which the skinned dialogs do not have.
void SkinnedDialog::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    OnCloseButton();
    return;
  }
  event.Skip();
}

void SkinnedDialog::OnLeftDown(wxMouseEvent& event) {
  // dragHeight_ is in layout units and the event in window coordinates: at 200 % on Windows with
  // text zoom 1, a height of 30 reaches down to pixel 60.
  if (event.GetY() > FromLayout(this, dragHeight_)) return;
  DhWindowMove::BeginMove(this, this, event, offset_);
}

void SkinnedDialog::OnMouseMove(wxMouseEvent& event) {
  DhWindowMove::Move(this, this, event, offset_);
}

void SkinnedDialog::OnLeftUp(wxMouseEvent&) {
  DhWindowMove::EndMove(this, this);
}

// On Windows, wxWidgets asserts when a window that had captured the mouse leaves this event
// unhandled.
void SkinnedDialog::OnCaptureLost(wxMouseCaptureLostEvent&) {
  Refresh();
}

// After the toolkit has given the shown dialog its own first focus.
void SkinnedDialog::OnShow(wxShowEvent& event) {
  event.Skip();
  // Done at each showing, so children added since creation are coloured too.
  if (event.IsShown()) ColourLabelsForTheLook(*this);
  if (!event.IsShown() || firstField_ == nullptr) return;
  CallAfter([this] {
    // Checked again because the call runs later from the event loop, when the dialog may already
    // be hidden.
    if (firstField_ != nullptr && firstField_->IsShownOnScreen()) {
      firstField_->SetFocus();
    }
  });
}
