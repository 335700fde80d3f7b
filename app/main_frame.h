// MainFrame: the reusable main window: a shaped frame built in a virtual
// step, which shows the update check's outcome. The product's window
// derives from it. GUI thread.
#ifndef APP_MAIN_FRAME_H
#define APP_MAIN_FRAME_H

#include "window/base/zl_dazzle_frame.h"

class DomainOption;

class MainFrame : public ZLDazzleFrame {
 public:
  MainFrame() = default;

  // Takes background as the frame's mask picture.
  virtual bool Create(int id, wxBitmap* background, const wxString& title);
  virtual bool Init(int id, const wxString& title);
  // The product configuration: its download page is offered when a newer
  // version is found. Given before Init; it outlives the window.
  void UseOptions(DomainOption& options) { options_ = &options; }
  virtual void OnCloseRequest(wxCloseEvent& event);

  void OnUpdateResult(wxCommandEvent& event);

 protected:
  DomainOption* options_ = nullptr;

 private:
  void OnCloseWindow(wxCloseEvent& event) { OnCloseRequest(event); }

  wxDECLARE_DYNAMIC_CLASS(MainFrame);
  wxDECLARE_EVENT_TABLE();
};

#endif
