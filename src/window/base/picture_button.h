// PictureButton: the kit's one skinned button, drawn from theme pictures
// over the piece of its parent's picture that lies under it. The kit's
// named buttons are uses of it that differ only by their Looks. It owns
// each distinct picture it is given once, and never its parent's picture.
// Screen readers read it as a push button (a radio one as a page tab, a
// toggle one as a toggle button)
// named by its label, which is never drawn: the pictures show the caption.
// With the keyboard focus it shows a ring, unless it has a focus picture,
// and Space or Return press it.
// GUI thread.
#ifndef WINDOW_BASE_PICTURE_BUTTON_H
#define WINDOW_BASE_PICTURE_BUTTON_H

#include <wx/bitmap.h>
#include <wx/control.h>

#include <array>
#include <functional>
#include <utility>

#include "window/base/accessible_face.h"

// Sent before a radio button becomes selected; a handler that sets the
// integer to 0 refuses the change.
wxDECLARE_EVENT(EVT_ZQBUTTON_SELECTING, wxCommandEvent);

class PictureButton : public wxControl, public AccessibleFace {
 public:
  // Released: after a click, drawn as normal until the pointer comes
  // back, since what the click opened may have taken the pointer away.
  enum State {
    kNormal = 0,
    kCurrent = 1,
    kPressed = 2,
    kReleased = 3,
    kDisabled = 6
  };
  enum Slot {
    kNormalSlot,
    kCurrentSlot,
    kPressedSlot,
    kFocusSlot,
    kDisabledSlot,
    kSelectedSlot,
    kSpareSlot,
    kSlots
  };

  // What the named buttons differ by.
  struct Looks {
    // The state's picture is drawn over the normal one, not instead.
    bool overNormal = true;
    // Hovered without a hover picture: an outline shows where the pointer
    // is.
    bool outlineWithoutHover = false;
    // Selected or not, one of its group at a time; a press asks
    // EVT_ZQBUTTON_SELECTING first and sends no click.
    bool radio = false;
    // On or off (SetSelected), read as a toggle button; a press sends its
    // click, the owner says what it is then; on, the selected picture
    // shows.
    bool toggle = false;
    // Windows: the window takes the outline of the normal picture when
    // that has an alpha channel.
    bool shaped = false;
  };

  PictureButton() = default;
  ~PictureButton() override;

  // Pictures are given before Create or at once after it. The size is the
  // normal picture's when size is the default.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
              const wxSize& size, long style,
              const wxValidator& validator = wxDefaultValidator);
  void SetLooks(const Looks& looks) { looks_ = looks; }
  const Looks& GetLooks() const { return looks_; }
  void SetPicture(Slot slot, wxBitmap* picture);
  const wxBitmap* Picture(Slot slot) const { return pictures_[slot]; }
  // The piece under the button, copied; or the parent's whole picture
  // (not owned), cut where the button lies each time it paints.
  void SetBackgroundBitmap(const wxBitmap& piece);
  void SetParentBackground(const wxBitmap* parentPicture);

  void SetLabel(const wxString& label) override;
  bool Enable(bool enable = true) override;
  bool SetBackgroundColour(const wxColour& colour) override;
  int GetState() const { return IsEnabled() ? state_ : kDisabled; }
  // The picture the state draws (over the normal one or instead of it);
  // null when it draws none.
  const wxBitmap* GetStatePicture() const;

  // Radio buttons.
  void SetSelected(bool selected);
  bool IsSelected() const { return selected_; }
  // The flag alone, as the group sets it.
  void MarkSelected(bool selected);
  // Who selects the button when it asks to be selected: its group, which
  // knows its buttons (the button knows no group).
  void SetSelector(std::function<void(int index)> selector) {
    selector_ = std::move(selector);
  }
  void SetIndex(int index) { index_ = index; }
  int GetIndex() const { return index_; }

  wxString AccessibleName() const override { return GetLabel(); }
  AccessibleRole GetAccessibleRole() const override;
  bool IsAccessiblySelected() const override { return selected_; }
  bool HasAccessibleAction() const override { return true; }
  void DoAccessibleAction() override { Press(); }
  // What a click, Space or Return on the focused button, or a screen
  // reader's action does: the click, or for a radio button asking to be
  // selected. Nothing while disabled.
  void Press();

 protected:
  wxSize DoGetBestSize() const override;
  // Windows: the outline of bitmap, when it has an alpha channel.
  void DoSetShape(const wxBitmap& bitmap);

 private:
  void SetState(int state);
  // The disabled, hover, pressed or focus picture the state has; null for
  // none.
  const wxBitmap* OwnPictureOfState() const;
  void DrawBackground(wxDC& dc);
  void DrawFocusRing(wxDC& dc) const;
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnFocus(wxFocusEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void AskToBeSelected();
  void SendClick();

  Looks looks_;
  std::array<wxBitmap*, kSlots> pictures_{};
  wxBitmap background_;
  const wxBitmap* parentBackground_ = nullptr;
  int state_ = kNormal;
  bool selected_ = false;
  std::function<void(int index)> selector_;
  int index_ = -1;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(PictureButton);
  wxDECLARE_EVENT_TABLE();
};

#endif
