// ZLDecorationButton: a button of the skinned dialogs with six picture
// slots (normal, disabled, pressed, spare, focus, current). Owns each
// distinct picture once. Child windows take no outline on GTK, so the
// creator may give it the piece of background under it. GUI thread.
#ifndef WINDOW_BASE_ZL_DECORATION_BUTTON_H
#define WINDOW_BASE_ZL_DECORATION_BUTTON_H

#include <wx/bitmap.h>
#include <wx/control.h>

#include <array>

class ZLDecorationButton : public wxControl {
 public:
  enum State { kNormal = 0, kPressed = 2, kReleased = 3, kCurrent = 5 };
  enum Slot {
    kNormalSlot,
    kDisabledSlot,
    kPressedSlot,
    kSpareSlot,
    kFocusSlot,
    kCurrentSlot,
    kSlots
  };

  ZLDecorationButton() = default;
  ZLDecorationButton(wxBitmap* normal, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos = wxDefaultPosition, long style = 0,
                     const wxValidator& validator = wxDefaultValidator);
  ~ZLDecorationButton() override;

  bool Create(wxWindow* parent, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition, long style = 0,
              const wxValidator& validator = wxDefaultValidator);
  void SetBitmaps(wxBitmap* normal, wxBitmap* current, wxBitmap* pressed,
                  wxBitmap* spare);
  void SetBackgroundBitmap(const wxBitmap& piece) { background_ = piece; }
  bool Enable(bool enable = true) override;
  int GetState() const { return state_; }
  // The picture drawn over the normal one now; null for none.
  const wxBitmap* GetOverlay() const;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnFocus(wxFocusEvent& event);
  void Repaint();

  int state_ = kNormal;
  std::array<wxBitmap*, kSlots> images_{};
  wxBitmap background_;

  wxDECLARE_DYNAMIC_CLASS(ZLDecorationButton);
  wxDECLARE_EVENT_TABLE();
};

#endif
