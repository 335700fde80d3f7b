// DhBitmapButton: a button whose pictures are set after creation and which
// paints its own piece of background. Owns its normal, current and pressed
// pictures; the disabled picture is the caller's. GUI thread.
#ifndef WINDOW_BASE_DH_BITMAP_BUTTON_H
#define WINDOW_BASE_DH_BITMAP_BUTTON_H

#include <wx/bitmap.h>
#include <wx/control.h>

class DhBitmapButton : public wxControl {
 public:
  enum State {
    kNormal = 0,
    kCurrent = 1,
    kPressed = 2,
    kReleased = 3,
    kLeft = 4,
    kDisabled = 6
  };

  DhBitmapButton() = default;
  DhBitmapButton(wxWindow* parent, wxWindowID id,
                 const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0,
                 const wxValidator& validator = wxDefaultValidator);
  ~DhBitmapButton() override;

  DhBitmapButton* SetNormalBitmap(wxBitmap* bitmap);
  DhBitmapButton* SetPressedBitmap(wxBitmap* bitmap);
  void SetCurrentBitmap(wxBitmap* bitmap);
  void SetDisabledBitmap(wxBitmap* bitmap);
  void SetBackgroundBitmap(const wxBitmap& piece);

  bool Enable(bool enable = true) override;
  bool SetBackgroundColour(const wxColour& colour) override;
  int GetState() const { return state_; }
  // The picture drawn now; null when only the background (and, while
  // hovered without a hover picture, an outline) shows.
  const wxBitmap* GetShownImage() const;

 protected:
  wxSize DoGetBestSize() const override;
  virtual void OnEnter(wxMouseEvent& event);
  virtual void OnLeave(wxMouseEvent& event);
  virtual void OnLeftDown(wxMouseEvent& event);
  virtual void OnLeftDoubleClick(wxMouseEvent& event);
  virtual void OnLeftUp(wxMouseEvent& event);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void Repaint(bool erase);

  wxBitmap background_;
  bool hasBackground_ = false;
  wxBitmap* normal_ = nullptr;
  wxBitmap* pressed_ = nullptr;
  wxBitmap* current_ = nullptr;
  wxBitmap* disabled_ = nullptr;
  int state_ = kNormal;

  wxDECLARE_DYNAMIC_CLASS(DhBitmapButton);
  wxDECLARE_EVENT_TABLE();
};

#endif
