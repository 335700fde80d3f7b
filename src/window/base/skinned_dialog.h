// SkinnedDialog: the kit's one dialog base. A borderless dialog painted
// from one background picture, which it owns from the moment it is given
// until the dialog and its children are gone; a band at the top drags it;
// Escape and the system's close take the way of the close button, so that
// a subclass can finish its work first. GUI thread.
#ifndef WINDOW_BASE_SKINNED_DIALOG_H
#define WINDOW_BASE_SKINNED_DIALOG_H

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <memory>
#include <vector>

class SkinnedDialog : public wxDialog {
 public:
  SkinnedDialog() = default;
  // The children paint from the background: they go first.
  ~SkinnedDialog() override;

  void SetDragHeight(int height) { dragHeight_ = height; }
  int GetDragHeight() const { return dragHeight_; }
  wxBitmap* GetBackground() const { return background_.get(); }
  // The control that has the keyboard focus each time the dialog shows;
  // else the toolkit's choice, the first control (the close button).
  void SetFirstField(wxWindow* field) { firstField_ = field; }

  // What the close button does; also Escape and the system's close.
  virtual void OnCloseButton() = 0;

  // The drag band's handlers, for children that cover the band.
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);

 protected:
  // The dialog takes background, whatever becomes of the window.
  void AdoptBackground(wxBitmap* background) { background_.reset(background); }
  // The window, as large as the background; false without a background.
  bool CreateSkinned(wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& pos, long style);
  // The piece of the background under rect (window coordinates), kept as
  // long as the dialog; null outside the picture.
  wxBitmap* PieceAt(const wxRect& rect);

  std::unique_ptr<wxBitmap> background_;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnShow(wxShowEvent& event);

  wxWindow* firstField_ = nullptr;
  int dragHeight_ = 0;
  wxPoint offset_;
  std::vector<std::unique_ptr<wxBitmap>> pieces_;

  wxDECLARE_ABSTRACT_CLASS(SkinnedDialog);
  wxDECLARE_EVENT_TABLE();
};

#endif
