#include "zq_button.h"

#include <wx/dcclient.h>

#include "image_util.h"
#include "zq_button_group.h"

wxDEFINE_EVENT(EVT_ZQBUTTON_SELECTING, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(ZqButton, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(ZqButton, wxControl)
  EVT_PAINT(ZqButton::OnPaint)
  EVT_ERASE_BACKGROUND(ZqButton::OnEraseBackground)
  EVT_LEFT_DOWN(ZqButton::OnLeftDown)
  // GTK turns the second of two quick presses into a double click.
  EVT_LEFT_DCLICK(ZqButton::OnLeftDown)
wxEND_EVENT_TABLE();
// clang-format on

ZqButton::ZqButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
                   const wxBitmap& selected, const wxPoint& pos,
                   const wxSize& size, long style, const wxValidator& validator)
    : normal_(normal), selectedImage_(selected) {
  SetBackgroundStyle(wxBG_STYLE_ERASE);
  wxControl::Create(parent, id, pos, size, style, validator, "control");
}

// Only true is ever asked for; false clears the flag of a button outside
// any group and leaves a group's selection to the group.
void ZqButton::SetSelected(bool selected) {
  selected_ = selected;
  if (selected && group_ != nullptr && index_ >= 0) group_->Select(index_);
}

void ZqButton::OnEraseBackground(wxEraseEvent& event) {
  if (background_.IsOk()) {
    ImageUtil::DrawOnErase(event, this, background_, true);
  }
}

void ZqButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxBitmap& image = selected_ ? selectedImage_ : normal_;
  if (image.IsOk()) dc.DrawBitmap(image, 0, 0, true);
}

void ZqButton::OnLeftDown(wxMouseEvent&) {
  if (selected_) return;
  wxCommandEvent selecting(EVT_ZQBUTTON_SELECTING, GetId());
  selecting.SetInt(1);
  GetEventHandler()->ProcessEvent(selecting);
  if (selecting.GetInt() != 0 && group_ != nullptr) group_->Select(index_);
}
