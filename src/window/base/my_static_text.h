// MyStaticText: a text of a given size over a given piece of background;
// dragging it moves dragWindow when one is set. Neither the piece nor the
// drag window is owned. Screen readers read it as a label. GUI thread.
#ifndef WINDOW_BASE_MY_STATIC_TEXT_H
#define WINDOW_BASE_MY_STATIC_TEXT_H

#include <wx/bitmap.h>
#include <wx/control.h>

#include "window/base/accessible_face.h"

class MyStaticText : public wxControl, public AccessibleFace {
 public:
  MyStaticText() = default;
  ~MyStaticText() override;

  virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& text,
                      const wxFont& font, wxWindow* dragWindow,
                      const wxPoint& pos, const wxSize& size,
                      long style = wxBORDER_NONE,
                      const wxValidator& validator = wxDefaultValidator);
  void SetBackgroundBitmap(wxBitmap* piece) { background_ = piece; }
  const wxString& GetText() const { return text_; }
  void SetText(const wxString& text);
  // A caption: Tab passes it by.
  bool AcceptsFocus() const override { return false; }
  wxString AccessibleName() const override { return text_; }
  AccessibleRole GetAccessibleRole() const override {
    return AccessibleRole::kLabel;
  }

 protected:
  wxSize DoGetBestSize() const override { return GetSize(); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);

  wxFont font_;
  wxString text_;
  wxPoint offset_;
  wxWindow* dragWindow_ = nullptr;
  wxBitmap* background_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(MyStaticText);
  wxDECLARE_EVENT_TABLE();
};

#endif
