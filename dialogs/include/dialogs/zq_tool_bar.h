// ZqToolBar: the main window's toolbar. Each of its five command buttons
// queues a command to the download list (window 2005); the sixth switches
// slow mode, on or off as it shows; dragging the free area moves the main
// window. Owns its background. GUI thread.
#ifndef DIALOGS_ZQ_TOOL_BAR_H
#define DIALOGS_ZQ_TOOL_BAR_H

#include <wx/panel.h>

#include <array>
#include <vector>

class DhBitmapButton;
class Unattended;

class ZqToolBar : public wxPanel {
 public:
  enum Id {
    kNewTaskId = 100,
    kDownloadId = 101,
    kPauseId = 102,
    kDeleteId = 103,
    kClearAllId = 104,
    kSlowModeId = 105
  };

  // Where the first button sits in the bar.
  static inline const wxPoint kFirstButtonOrigin{2, 18};

  ZqToolBar() = default;
  ZqToolBar(wxBitmap* background, wxWindow* parent, wxWindowID id,
            const wxPoint& pos, const wxSize& size,
            long style = wxBORDER_NONE | wxTAB_TRAVERSAL);
  ~ZqToolBar() override;

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxPoint& pos, const wxSize& size,
              long style = wxBORDER_NONE | wxTAB_TRAVERSAL);
  DhBitmapButton* GetButton(int index) const { return buttons_[index]; }
  // Where the buttons' list commands go: the download list.
  void SetCommandTarget(wxEvtHandler* target) { target_ = target; }
  // What slow mode is switched in; it outlives the bar.
  void UseUnattended(Unattended& unattended) { unattended_ = &unattended; }
  // The slow mode button on (slow mode holds) or off.
  void ShowSlowMode(bool on);
  // The list command that a button's click queues.
  static int CommandFor(int buttonId);
  // At rect, on background (which it takes), its buttons where they were:
  // the bar of a window that grew.
  void Place(wxBitmap* background, const wxRect& rect);
  // The buttons' picture stems, left to right ("image/toolbar/new-task").
  static std::vector<wxString> PictureStems();

 private:
  void AddButtons();
  void OnButton(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}

  wxBitmap* background_ = nullptr;
  wxEvtHandler* target_ = nullptr;
  std::array<DhBitmapButton*, 6> buttons_{};
  Unattended* unattended_ = nullptr;
  int originX_ = kFirstButtonOrigin.x;
  int originY_ = kFirstButtonOrigin.y;
  int gap_ = 0;
  wxPoint offset_;

  wxDECLARE_EVENT_TABLE();
};

#endif
