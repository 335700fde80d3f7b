// DownloadRadioBar: the radio bar over the download list: a selected
// Downloading button, a Subscriptions button beside it, and a hidden
// Library button. A switch is reported to
// the main window as EVT_RADIO_SWITCH. Owns its background and its group.
// GUI thread.
#ifndef DIALOGS_DOWNLOAD_RADIO_BAR_H
#define DIALOGS_DOWNLOAD_RADIO_BAR_H

#include <wx/panel.h>

#include <memory>

#include "window/base/zq_button_group.h"

class ZqButton;

// A radio bar button became selected; the id is the button's.
wxDECLARE_EVENT(EVT_RADIO_SWITCH, wxCommandEvent);

class DownloadRadioBar : public wxPanel {
 public:
  enum Id { kDownloadingId = 320, kLibraryId = 321, kSubscriptionsId = 322 };

  DownloadRadioBar() = default;
  ~DownloadRadioBar() override;

  // The bar takes the picture; its size is the bar's size.
  void SetBackground(wxBitmap* background) { background_ = background; }
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
              long style = wxBORDER_NONE | wxTAB_TRAVERSAL);

  ZqButton* GetDownloadingButton() const { return downloading_; }
  ZqButton* GetLibraryButton() const { return library_; }
  ZqButton* GetSubscriptionsButton() const { return subscriptions_; }
  // Selects the button with that id as a click would, telling the window.
  void Choose(int id);
  // At rect, on background (which it takes), its buttons where they were:
  // the bar of a window that grew.
  void Place(wxBitmap* background, const wxRect& rect);
  const ZqButtonGroup& GetGroup() const { return *group_; }

 private:
  ZqButton* AddButton(int id, const wxString& stem, const wxPoint& at);
  void OnSelecting(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}

  std::unique_ptr<ZqButtonGroup> group_;
  wxBitmap* background_ = nullptr;
  ZqButton* downloading_ = nullptr;
  ZqButton* library_ = nullptr;
  ZqButton* subscriptions_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};

#endif
