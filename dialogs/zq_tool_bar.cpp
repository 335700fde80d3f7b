#include "zq_tool_bar.h"

#include <wx/dcclient.h>

#include "dh_bitmap_button.h"
#include "dh_window_move.h"
#include "image_util.h"

// clang-format off
wxBEGIN_EVENT_TABLE(ZqToolBar, wxPanel)
  EVT_BUTTON(wxID_ANY, ZqToolBar::OnButton)
  EVT_PAINT(ZqToolBar::OnPaint)
  EVT_ERASE_BACKGROUND(ZqToolBar::OnEraseBackground)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
struct ToolButton {
  int id;
  const char* stem;
  int command;
};

constexpr ToolButton kButtons[] = {
    {ZqToolBar::kNewTaskId, "image/toolbar/new-task", 2012},
    {ZqToolBar::kDownloadId, "image/toolbar/download", 2013},
    {ZqToolBar::kPauseId, "image/toolbar/pause", 2014},
    {ZqToolBar::kDeleteId, "image/toolbar/delete", 2015},
    {ZqToolBar::kClearAllId, "image/toolbar/clear-all", 2017}};

}  // namespace

ZqToolBar::ZqToolBar(wxBitmap* background, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos, const wxSize& size, long style) {
  Create(background, parent, id, pos, size, style);
}

// The buttons paint from the background: they go first.
ZqToolBar::~ZqToolBar() {
  DestroyChildren();
  delete background_;
}

bool ZqToolBar::Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                       const wxPoint& pos, const wxSize& size, long style) {
  background_ = background;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxPanel::Create(parent, id, pos, size, style, "panel")) return false;
  AddButtons();
  DhWindowMove::DragTopLevelBy(this, &offset_);
  return true;
}

void ZqToolBar::AddButtons() {
  int x = originX_;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const wxString stem = kButtons[i].stem;
    wxBitmap* normal =
        ImageUtil::NewBitmap(stem + "-normal.png", wxBITMAP_TYPE_PNG);
    if (normal == nullptr) continue;
    const wxRect at(wxPoint(x, originY_), normal->GetSize());
    auto* button = new DhBitmapButton(this, kButtons[i].id, at.GetPosition(),
                                      at.GetSize(), wxBORDER_NONE);
    button->SetNormalBitmap(normal)->SetPressedBitmap(
        ImageUtil::NewBitmap(stem + "-pressed.png", wxBITMAP_TYPE_PNG));
    button->SetCurrentBitmap(
        ImageUtil::NewBitmap(stem + "-current.png", wxBITMAP_TYPE_PNG));
    button->SetDisabledBitmap(normal);
    if (background_ != nullptr) {
      button->SetBackgroundBitmap(ImageUtil::PieceUnder(*background_, at));
    }
    buttons_[i] = button;
    x += at.width + gap_;
  }
}

int ZqToolBar::CommandFor(int buttonId) {
  for (const ToolButton& button : kButtons) {
    if (button.id == buttonId) return button.command;
  }
  return wxID_NONE;
}

// Queued, so that the click returns at once whatever the command does.
void ZqToolBar::OnButton(wxCommandEvent& event) {
  const int command = CommandFor(event.GetId());
  wxWindow* list = wxWindow::FindWindowById(kListId);
  if (command == wxID_NONE || list == nullptr) return;
  wxQueueEvent(list->GetEventHandler(),
               new wxCommandEvent(wxEVT_MENU, command));
}

void ZqToolBar::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (background_ != nullptr && background_->IsOk()) {
    dc.DrawBitmap(*background_, 0, 0, true);
  }
}
