/*
 * Shows picture buttons of which one is chosen, and tells the top-level window when the choice
 * changes. A button's selecting event travels up to OnSelecting, which sends EVT_RADIO_SWITCH with
 * the same id; Choose takes that path from code. Create builds the buttons and their group, and
 * Place changes the picture behind them.
 */
#include "dialogs/download_radio_bar.h"

#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/zq_button.h"

wxDEFINE_EVENT(EVT_RADIO_SWITCH, wxCommandEvent);

// clang-format off
wxBEGIN_EVENT_TABLE(DownloadRadioBar, wxPanel)
  EVT_COMMAND(wxID_ANY, EVT_ZQBUTTON_SELECTING, DownloadRadioBar::OnSelecting)
  EVT_PAINT(DownloadRadioBar::OnPaint)
  EVT_ERASE_BACKGROUND(DownloadRadioBar::OnEraseBackground)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
constexpr int kButtonGap = 2;

}  // namespace

// The buttons paint from the background: they go first.
DownloadRadioBar::~DownloadRadioBar() {
  // The base class would destroy the children only after this body, when the picture is already
  // gone.
  DestroyChildren();
  delete background_;
}

bool DownloadRadioBar::Create(wxWindow* parent, wxWindowID id,
                              const wxPoint& pos, long style) {
  const wxSize size = background_ != nullptr && background_->IsOk()
                          ? background_->GetLogicalSize()
                          : wxDefaultSize;
  // OnPaint draws the picture itself, so the system need not clear the area first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxPanel::Create(parent, id, pos, size, style, "panel")) return false;
  group_ = std::make_unique<ZqButtonGroup>();
  downloading_ =
      AddButton(kDownloadingId, "image/radiobar/downloading", wxPoint(0, 0));
  // The other buttons are placed by this one's size, so without its picture the bar stays empty,
  // yet creation still counts as a success.
  if (downloading_ == nullptr) return true;
  downloading_->SetLabel("Downloading");
  downloading_->SetSelected(true);
  // With no scaling, a first button 100 wide puts this one at 102.
  subscriptions_ = AddButton(
      kSubscriptionsId, "image/radiobar/subscriptions",
      wxPoint(downloading_->GetSize().x + FromLayout(this, kButtonGap), 0));
  library_ = AddButton(
      kLibraryId, "image/radiobar/library",
      wxPoint(0, downloading_->GetSize().y + FromLayout(this, kButtonGap)));
  group_->Add(downloading_);
  if (subscriptions_ != nullptr) {
    subscriptions_->SetLabel("Subscriptions");
    group_->Add(subscriptions_);
  }
  if (library_ != nullptr) library_->SetLabel("Library");
  if (library_ != nullptr) group_->Add(library_);
  // This comes after the last Add, with Downloading already marked as selected.
  group_->SyncSelection();
  // A hidden button is still found by its id, so Choose can select it.
  if (library_ != nullptr) library_->Hide();
  return true;
}

ZqButton* DownloadRadioBar::AddButton(int id, const wxString& stem,
                                      const wxPoint& at) {
  const wxBitmap normal =
      ImageUtil::LoadBitmap(stem + "-normal.png", wxBITMAP_TYPE_PNG);
  // Callers must expect null here. The normal picture also sets the button's size.
  if (!normal.IsOk()) return nullptr;
  const wxBitmap pressed =
      ImageUtil::LoadBitmap(stem + "-pressed.png", wxBITMAP_TYPE_PNG);
  const wxRect rect(at, normal.GetLogicalSize());
  auto* button = new ZqButton(this, id, normal, pressed, rect.GetPosition(),
                              rect.GetSize(), wxBORDER_NONE);
  // The hidden Library button lies below the bar's picture.
  if (background_ != nullptr &&
      wxRect(background_->GetLogicalSize()).Contains(rect.GetTopLeft())) {
    button->SetBackgroundBitmap(ImageUtil::PieceUnder(*background_, rect));
  }
  return button;
}

void DownloadRadioBar::Choose(int id) {
  auto* button = dynamic_cast<ZqButton*>(FindWindow(id));
  // An unknown id, or the button already chosen, sends nothing.
  if (button == nullptr || button->IsSelected()) return;
  button->SetSelected(true);
  wxCommandEvent chosen(EVT_ZQBUTTON_SELECTING, id);
  OnSelecting(chosen);
}

void DownloadRadioBar::OnSelecting(wxCommandEvent& event) {
  wxWindow* top = wxGetTopLevelParent(this);
  if (top == nullptr) return;
  wxCommandEvent change(EVT_RADIO_SWITCH, event.GetId());
  // The event goes straight to the top-level window, and its handlers finish before this returns.
  top->GetEventHandler()->ProcessEvent(change);
}

void DownloadRadioBar::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (background_ != nullptr && background_->IsOk()) {
    dc.DrawBitmap(*background_, 0, 0, true);
  }
}

// Buttons may paint from the picture.
void DownloadRadioBar::Place(wxBitmap* background, const wxRect& rect) {
  ImageUtil::TakeInPlace(background_, background);
  SetSize(rect);
  // A SetSize to the present size would not repaint, so a new picture needs this call.
  Refresh();
}
