// ZlButton: a button drawn from up to five theme pictures over the piece of
// its parent's picture that lies under it. Owns its five pictures, not the
// parent's picture. GUI thread.
#ifndef WINDOW_BASE_ZL_BUTTON_H
#define WINDOW_BASE_ZL_BUTTON_H

#include <wx/bitmap.h>
#include <wx/control.h>

class ZlButton : public wxControl {
 public:
  enum State { kNormal = 0, kCurrent = 1, kPressed = 2 };

  ZlButton() = default;
  ZlButton(wxBitmap* parentBackground, wxBitmap* normal, wxBitmap* current,
           wxBitmap* pressed, wxWindow* parent, wxWindowID id,
           const wxPoint& pos, wxBitmap* focus = nullptr,
           wxBitmap* disabled = nullptr);
  ~ZlButton() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos);
  int GetState() const { return state_; }
  // The picture drawn over the normal one now; null for none.
  const wxBitmap* GetOverlay() const;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void DoSetShape(const wxBitmap& bitmap);
  void SetState(int state);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnFocus(wxFocusEvent& event);

  wxBitmap* parentBackground_ = nullptr;
  int state_ = kNormal;
  wxBitmap* normal_ = nullptr;
  wxBitmap* current_ = nullptr;
  wxBitmap* pressed_ = nullptr;
  wxBitmap* focus_ = nullptr;
  wxBitmap* disabled_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(ZlButton);
  wxDECLARE_EVENT_TABLE();
};

#endif
