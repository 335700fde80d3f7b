/*
 * Builds the title bar's button strip from one table and turns its clicks into window actions, a
 * help menu and browser pages. ButtonRect computes positions from the picture sizes, and AddButton
 * makes a button only where its normal picture exists, so the strip closes up around absent ones.
 * Maximize and Restore share one place and one handler, and ShowMaximized decides which of them is
 * visible. The menu handlers depend on the options and unattended pointers, and each checks its
 * pointer for null before using it.
 */
#include "dialogs/title_window_button.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include <memory>

#include "about_dialog.h"
#include "core/browser_launcher.h"
#include "core/domain_option.h"
#include "core/window_ids.h"
#include "download/unattended_menu.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_window_move.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"

wxDEFINE_EVENT(EVT_PROXY_SETTINGS_REQUEST, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(TitleWindowButton, ZqPieceWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(TitleWindowButton, ZqPieceWindow)
  EVT_BUTTON(TitleWindowButton::kSettingId, TitleWindowButton::OnSetting)
  EVT_BUTTON(TitleWindowButton::kSupportId, TitleWindowButton::OnSupport)
  EVT_BUTTON(TitleWindowButton::kCloseId, TitleWindowButton::OnClose)
  EVT_BUTTON(TitleWindowButton::kMinimizeId, TitleWindowButton::OnMinimize)
  EVT_BUTTON(TitleWindowButton::kMaximizeId, TitleWindowButton::OnMaximize)
  EVT_BUTTON(TitleWindowButton::kRestoreId, TitleWindowButton::OnMaximize)
  EVT_MENU(TitleWindowButton::kHelpItem, TitleWindowButton::OnHelpItem)
  EVT_MENU(TitleWindowButton::kSupportItem, TitleWindowButton::OnSupportItem)
  EVT_MENU(TitleWindowButton::kUpdateItem, TitleWindowButton::OnUpdateItem)
  EVT_MENU(TitleWindowButton::kAboutItem, TitleWindowButton::OnAboutItem)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
// In layout units; each is the space to the right of a button, used through gapAfter.
constexpr int kSupportGap = 18;
constexpr int kMinimizeGap = 25;
constexpr int kCloseGap = 10;

// name: what the picture-only button does, for screen readers.
struct TitleButton {
  int id;
  // Start of the picture names: "-normal.png", "-pressed.png" and "-current.png" are added to it.
  // Only the normal one decides whether the button exists.
  const char* stem;
  int gapAfter;
  const char* name;
};

// The order is the order on screen, from left to right, so moving an entry moves its button.
// Restore is passed over when places are counted.
constexpr TitleButton kTitleButtons[] = {
    {TitleWindowButton::kSettingId, "image/titlebar/setting", kSupportGap,
     "Settings"},
    {TitleWindowButton::kSupportId, "image/titlebar/support", kMinimizeGap,
     "Help"},
    {TitleWindowButton::kMinimizeId, "image/titlebar/minimize", kCloseGap,
     "Minimize"},
    {TitleWindowButton::kMaximizeId, "image/titlebar/maximize", kCloseGap,
     "Maximize"},
    // In Maximize's place, while the window is maximized.
    {TitleWindowButton::kRestoreId, "image/titlebar/restore", 0, "Restore"},
    {TitleWindowButton::kCloseId, "image/base/close", 0, "Close"}};

}  // namespace

TitleWindowButton::TitleWindowButton(wxBitmap* background, wxWindow* parent,
                                     wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style) {
  Create(background, parent, id, pos, size, style);
}

bool TitleWindowButton::Create(wxBitmap* background, wxWindow* parent,
                               wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style) {
  // The panel must exist before buttons can be made as its children.
  if (!ZqPieceWindow::Create(parent, background, id, pos, size, style,
                             "panel")) {
    return false;
  }
  for (const TitleButton& button : kTitleButtons) {
    DhBitmapButton* added =
        AddButton(button.id, button.stem,
                  ButtonRect(button.id, buttonOrigin_).GetPosition());
    // The label is not drawn text but the name for screen readers; a button whose picture is
    // absent was not made and has none.
    if (added != nullptr) added->SetLabel(button.name);
  }
  // Both buttons of the shared place were just made, so one has to be hidden from the start.
  ShowMaximized(false);
  DhWindowMove::DragTopLevelBy(this, &offset_);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        // The binding covers the whole id range of the unattended items, so the ids between its
        // two ends must belong to them. Without an unattended object nothing is run.
        if (unattended_ != nullptr) {
          RunUnattendedItem(*unattended_, event.GetId(), event.IsChecked());
        }
      },
      UnattendedItem::kFirstWhenDone, UnattendedItem::kWatchClipboard);
  return true;
}

wxRect TitleWindowButton::ButtonRect(int id, const wxPoint& origin) {
  // Restore takes Maximize's rectangle by a single nested call, which cannot recurse further
  // because it asks for another id. Without a Restore picture the result is empty.
  if (id == kRestoreId) {
    const wxRect maximize = ButtonRect(kMaximizeId, origin);
    return ImageUtil::LoadBitmap("image/titlebar/restore-normal.png",
                                 wxBITMAP_TYPE_PNG)
                   .IsOk()
               ? maximize
               : wxRect();
  }
  // Walks the table and adds up widths and gaps until the id is reached. From x = 0, with pictures
  // 30 wide and unscaled gaps, Settings is at 0, Help at 30 + 18 = 48 and Minimize at 48 + 30 + 25
  // = 103. Without the Settings picture, Help would be at 0.
  int x = origin.x;
  for (const TitleButton& button : kTitleButtons) {
    if (button.id == kRestoreId) continue;
    const wxBitmap normal = ImageUtil::LoadBitmap(
        wxString(button.stem) + "-normal.png", wxBITMAP_TYPE_PNG);
    // A button without its picture is left out and takes no room.
    if (!normal.IsOk()) {
      if (button.id == id) return wxRect();
      continue;
    }
    if (button.id == id)
      return wxRect(wxPoint(x, origin.y), normal.GetLogicalSize());
    x += normal.GetLogicalSize().x + FromLayout(nullptr, button.gapAfter);
  }
  // An id that is not in the table gets an empty rectangle.
  return wxRect();
}

DhBitmapButton* TitleWindowButton::AddButton(int id, const wxString& stem,
                                             const wxPoint& origin) {
  wxBitmap* normal =
      ImageUtil::NewBitmap(stem + "-normal.png", wxBITMAP_TYPE_PNG);
  // Tells Create that there is no such button; the other pictures are not even tried.
  if (normal == nullptr) return nullptr;
  const wxRect at(origin, normal->GetLogicalSize());
  auto* button = new DhBitmapButton(this, id, at.GetPosition(), at.GetSize(),
                                    wxBORDER_NONE);
  button->SetNormalBitmap(normal)->SetPressedBitmap(
      ImageUtil::NewBitmap(stem + "-pressed.png", wxBITMAP_TYPE_PNG));
  button->SetCurrentBitmap(
      ImageUtil::NewBitmap(stem + "-current.png", wxBITMAP_TYPE_PNG));
  // A disabled button looks like an idle one, as both states use the same bitmap.
  button->SetDisabledBitmap(normal);
  if (GetBackground() != nullptr) {
    // The button gets the part of the panel's background that lies beneath it, so transparent
    // parts of its picture blend in.
    button->SetBackgroundBitmap(ImageUtil::PieceUnder(*GetBackground(), at));
  }
  return button;
}

// The caller owns the returned menu. A null unattended leaves out the last group and its
// separator.
wxMenu* TitleWindowButton::NewHelpMenu(const Unattended* unattended) {
  auto* menu = new wxMenu;
  menu->Append(kHelpItem, "&Help");
  menu->AppendSeparator();
  menu->Append(kSupportItem, "&Support");
  menu->AppendSeparator();
  menu->Append(kUpdateItem, "Check for &Update");
  menu->AppendSeparator();
  menu->Append(kAboutItem, "&About");
  if (unattended != nullptr) {
    menu->AppendSeparator();
    AppendUnattendedItems(*menu, *unattended);
  }
  return menu;
}

wxWindow* TitleWindowButton::MainWindow() {
  return wxGetTopLevelParent(this);
}

void TitleWindowButton::OnSetting(wxCommandEvent&) {
  wxCommandEvent request(EVT_PROXY_SETTINGS_REQUEST, WindowId::kMainFrame);
  // Handled at once, before this returns, by whatever handler the main window has for the request.
  MainWindow()->GetEventHandler()->ProcessEvent(request);
}

void TitleWindowButton::OnSupport(wxCommandEvent&) {
  // PopupMenu does not take the menu over and returns once it is closed, so the menu is freed at
  // the end of this function.
  std::unique_ptr<wxMenu> menu(NewHelpMenu(unattended_));
  PopupMenu(menu.get(), ScreenToClient(wxGetMousePosition()));
}

void TitleWindowButton::OnClose(wxCommandEvent&) {
  wxWindow* main = MainWindow();
  // Queued rather than handled here, so the click handler has returned before the window that
  // holds this button can be destroyed. The queue takes ownership of the event, hence the plain
  // new. Being vetoable, it lets the window refuse to close.
  auto* request = new wxCloseEvent(wxEVT_CLOSE_WINDOW, 0);
  request->SetEventObject(main);
  request->SetCanVeto(true);
  wxQueueEvent(main->GetEventHandler(), request);
}

void TitleWindowButton::OnMinimize(wxCommandEvent&) {
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(MainWindow())) {
    top->Iconize(true);
  }
}

void TitleWindowButton::OnMaximize(wxCommandEvent&) {
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(MainWindow())) {
    // Serves Maximize and Restore alike by flipping the window's present state. Which button shows
    // is not changed here but in ShowMaximized.
    top->Maximize(!top->IsMaximized());
  }
}

void TitleWindowButton::ShowMaximized(bool maximized) {
  wxWindow* maximize = FindWindow(kMaximizeId);
  wxWindow* restore = FindWindow(kRestoreId);
  // With only one of the pair made there is nothing to swap, so that one stays visible and still
  // works both ways.
  if (maximize == nullptr || restore == nullptr) return;
  // Noted before the swap, because hiding the focused button would lose the focus. It then moves
  // to the button that took its place, so keyboard users stay where they were.
  const bool focused =
      wxWindow::FindFocus() == maximize || wxWindow::FindFocus() == restore;
  maximize->Show(!maximized);
  restore->Show(maximized);
  if (focused) (maximized ? restore : maximize)->SetFocus();
}

void TitleWindowButton::OnHelpItem(wxCommandEvent&) {
  // Shows the busy cursor until the handler returns, while the browser is being started.
  wxBusyCursor busy;
  if (options_ != nullptr)
    BrowserLauncher::Get().Open(options_->GetHelpPageUrl());
}

void TitleWindowButton::OnSupportItem(wxCommandEvent&) {
  wxBusyCursor busy;
  if (options_ != nullptr) {
    BrowserLauncher::Get().Open(options_->GetSupportPageUrl());
  }
}

void TitleWindowButton::OnUpdateItem(wxCommandEvent&) {
  if (options_ != nullptr) options_->CheckForUpdate();
}

void TitleWindowButton::OnAboutItem(wxCommandEvent&) {
  // The dialog opens even without options, then with an empty support address.
  AboutDialog::Open(options_ != nullptr ? options_->GetSupportPageUrl()
                                        : wxString());
}
