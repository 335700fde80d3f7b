/*
 * Builds a bar of picture buttons over a background bitmap and turns their clicks into commands.
 * The table kButtons ties each button's id, picture files, command and label together; AddButtons
 * builds the row from it and OnButton looks the command up in it. Commands are queued to target_
 * as menu events, while slow mode goes straight to Unattended. ShowSlowMode works the other way
 * and only makes the button look as the given state says.
 */
#include "dialogs/zq_tool_bar.h"

#include <wx/dcclient.h>

#include "core/window_ids.h"
#include "tasks/unattended.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_window_move.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"

// clang-format off
wxBEGIN_EVENT_TABLE(ZqToolBar, wxPanel)
  EVT_BUTTON(wxID_ANY, ZqToolBar::OnButton)
  EVT_PAINT(ZqToolBar::OnPaint)
  EVT_ERASE_BACKGROUND(ZqToolBar::OnEraseBackground)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
// name: the caption its pictures show, for screen readers.
struct ToolButton {
  int id;
  const char* stem;
  int command;
  const char* name;
};

// Listed from left to right. Slow mode has to stay last, because ShowSlowMode takes the last
// button. Its command is wxID_NONE, since OnButton handles it before looking a command up.
constexpr ToolButton kButtons[] = {
    {ZqToolBar::kNewTaskId, "image/toolbar/new-task", ListCommand::kNewTask,
     "New Task"},
    {ZqToolBar::kDownloadId, "image/toolbar/download", ListCommand::kDownload,
     "Download"},
    {ZqToolBar::kPauseId, "image/toolbar/pause", ListCommand::kPause, "Pause"},
    {ZqToolBar::kDeleteId, "image/toolbar/delete", ListCommand::kDelete,
     "Delete"},
    {ZqToolBar::kClearAllId, "image/toolbar/clear-all", ListCommand::kClearAll,
     "Clear All"},
    {ZqToolBar::kSlowModeId, "image/toolbar/slow-mode", wxID_NONE,
     "Slow Mode"}};

// On, slow mode's button shows its own picture.
void MakeToggle(DhBitmapButton& button, const wxString& stem) {
  // The present looks are read first, so that only the toggle flag changes.
  PictureButton::Looks looks = button.GetLooks();
  looks.toggle = true;
  button.SetLooks(looks);
  button.SetPicture(
      PictureButton::kSelectedSlot,
      ImageUtil::NewBitmap(stem + "-on-normal.png", wxBITMAP_TYPE_PNG));
}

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
  // The bar owns the bitmap from here on, even if the creation below fails, as the destructor
  // deletes it. It has to be set before AddButtons, which cuts the buttons' backgrounds from it.
  background_ = background;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxPanel::Create(parent, id, pos, size, style, "panel")) return false;
  AddButtons();
  DhWindowMove::DragTopLevelBy(this, &offset_);
  return true;
}

void ZqToolBar::AddButtons() {
  int x = FromLayout(this, originX_);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const wxString stem = kButtons[i].stem;
    wxBitmap* normal =
        ImageUtil::NewBitmap(stem + "-normal.png", wxBITMAP_TYPE_PNG);
    // A button whose normal picture does not load is left out: its slot keeps its earlier value,
    // and the next button takes its place without a gap.
    if (normal == nullptr) continue;
    const wxRect at(wxPoint(x, FromLayout(this, originY_)),
                    normal->GetLogicalSize());
    auto* button = new DhBitmapButton(this, kButtons[i].id, at.GetPosition(),
                                      at.GetSize(), wxBORDER_NONE);
    button->SetNormalBitmap(normal)->SetPressedBitmap(
        ImageUtil::NewBitmap(stem + "-pressed.png", wxBITMAP_TYPE_PNG));
    button->SetCurrentBitmap(
        ImageUtil::NewBitmap(stem + "-current.png", wxBITMAP_TYPE_PNG));
    button->SetDisabledBitmap(normal);
    button->SetLabel(kButtons[i].name);
    if (background_ != nullptr) {
      // The button gets the piece of the background that lies under its own rectangle, so that it
      // blends into the bar.
      button->SetBackgroundBitmap(ImageUtil::PieceUnder(*background_, at));
    }
    if (kButtons[i].id == kSlowModeId) MakeToggle(*button, stem);
    buttons_[i] = button;
    // The next button starts after this one's width and the gap: from x = 10, a width of 60 and a
    // scaled gap of 5 lead to 75.
    x += at.width + FromLayout(this, gap_);
  }
}

int ZqToolBar::CommandFor(int buttonId) {
  for (const ToolButton& button : kButtons) {
    if (button.id == buttonId) return button.command;
  }
  // An unknown id gives the same answer as a button without a command, and OnButton then sends
  // nothing.
  return wxID_NONE;
}

std::vector<wxString> ZqToolBar::PictureStems() {
  std::vector<wxString> stems;
  for (const ToolButton& button : kButtons) stems.push_back(button.stem);
  return stems;
}

void ZqToolBar::ShowSlowMode(bool on) {
  DhBitmapButton* button = buttons_[buttons_.size() - 1];
  // The slot is null when the button's picture did not load. An unchanged state returns too, which
  // saves a repaint.
  if (button == nullptr || button->IsSelected() == on) return;
  button->SetSelected(on);
  button->Refresh();
}

// Queued, so that the click returns at once whatever the command does.
void ZqToolBar::OnButton(wxCommandEvent& event) {
  if (event.GetId() == kSlowModeId) {
    if (unattended_ != nullptr) {
      // The new state is the opposite of what Unattended holds now, not of how the button looks,
      // so a button that lags behind cannot reverse the choice.
      unattended_->SetSlowMode(!unattended_->SlowModeHoldsNow());
    }
    return;
  }
  const int command = CommandFor(event.GetId());
  if (command == wxID_NONE || target_ == nullptr) return;
  // The queue takes over the event and deletes it once handled.
  wxQueueEvent(target_, new wxCommandEvent(wxEVT_MENU, command));
}

void ZqToolBar::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (background_ != nullptr && background_->IsOk()) {
    dc.DrawBitmap(*background_, 0, 0, true);
  }
}

// Buttons may paint from the picture.
void ZqToolBar::Place(wxBitmap* background, const wxRect& rect) {
  ImageUtil::TakeInPlace(background_, background);
  SetSize(rect);
  // Asked for explicitly, because a new picture in an unchanged rectangle would otherwise bring no
  // repaint.
  Refresh();
}
