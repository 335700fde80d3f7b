// TitleWindowButton: the right part of the main window's title bar with
// the setting, support (Help menu), minimise, maximize (restore, once
// maximized) and close buttons. Dragging
// it outside a button moves the main window. Owns its background (as a
// ZqPieceWindow). GUI thread.
#ifndef DIALOGS_TITLE_WINDOW_BUTTON_H
#define DIALOGS_TITLE_WINDOW_BUTTON_H

#include "tasks/unattended.h"
#include "window/base/zq_piece_window.h"

class DhBitmapButton;
class DomainOption;
class wxMenu;

// Asks the main frame, synchronously, to show the proxy settings dialog.
wxDECLARE_EVENT(EVT_PROXY_SETTINGS_REQUEST, wxCommandEvent);

class TitleWindowButton : public ZqPieceWindow {
 public:
  enum Id {
    kSettingId = 2006,
    kSupportId = 2007,
    kCloseId = 2008,
    kMinimizeId = 2009,
    kMaximizeId = 2010,
    kRestoreId = 2026,
    kHelpItem = 500,
    kSupportItem = 503,
    kUpdateItem = 504,
    kAboutItem = wxID_ABOUT
  };

  TitleWindowButton() = default;
  TitleWindowButton(wxBitmap* background, wxWindow* parent, wxWindowID id,
                    const wxPoint& pos, const wxSize& size,
                    long style = wxBORDER_NONE);

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxPoint& pos, const wxSize& size,
              long style = wxBORDER_NONE);
  void SetButtonOrigin(int x, int y) { buttonOrigin_ = wxPoint(x, y); }
  // The product configuration the Help menu's items open and check; it
  // outlives the bar.
  void UseOptions(DomainOption& options) { options_ = &options; }
  // What runs unattended, chosen from the menu too; it outlives the bar.
  void UseUnattended(Unattended& unattended) { unattended_ = &unattended; }
  wxPoint GetButtonOrigin() const { return buttonOrigin_; }
  // Maximize offered, or Restore in its place.
  void ShowMaximized(bool maximized);

  // The Help menu as the support button shows it, what runs unattended
  // after its items when there is that; the caller owns it.
  static wxMenu* NewHelpMenu(const Unattended* unattended = nullptr);
  // Where the button of that id sits in the bar when the first starts at
  // origin, from the sizes of the theme's pictures; empty when unknown.
  static wxRect ButtonRect(int id, const wxPoint& origin);

 private:
  DhBitmapButton* AddButton(int id, const wxString& stem,
                            const wxPoint& origin);
  void OnSetting(wxCommandEvent& event);
  void OnSupport(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);
  void OnMinimize(wxCommandEvent& event);
  void OnMaximize(wxCommandEvent& event);
  void OnHelpItem(wxCommandEvent& event);
  void OnSupportItem(wxCommandEvent& event);
  void OnUpdateItem(wxCommandEvent& event);
  void OnAboutItem(wxCommandEvent& event);
  wxWindow* MainWindow();

  DomainOption* options_ = nullptr;
  Unattended* unattended_ = nullptr;
  wxPoint offset_;
  wxPoint buttonOrigin_{0, 5};

  wxDECLARE_DYNAMIC_CLASS(TitleWindowButton);
  wxDECLARE_EVENT_TABLE();
};

#endif
