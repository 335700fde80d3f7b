// ZlStaticLabel: a text sized to itself that erases with the piece of its
// parent's picture under it, so that it looks transparent. The parent's
// picture belongs to the parent. Screen readers read it as a label; Tab
// passes it by. GUI thread.
#ifndef WINDOW_BASE_ZL_STATIC_LABEL_H
#define WINDOW_BASE_ZL_STATIC_LABEL_H

#include <wx/bitmap.h>
#include <wx/control.h>

#include "window/base/accessible_face.h"

class ZlStaticLabel : public wxControl, public AccessibleFace {
 public:
  ZlStaticLabel() = default;
  ZlStaticLabel(wxBitmap* parentBackground, const wxString& text,
                wxWindow* parent, wxWindowID id, const wxPoint& pos,
                const wxFont& font, const wxColour& colour);
  ~ZlStaticLabel() override;

  // Sized to the new text; screen readers hear of it.
  void SetText(const wxString& text);
  const wxString& GetText() const { return text_; }
  bool AcceptsFocus() const override { return false; }
  wxString AccessibleName() const override { return text_; }
  AccessibleRole GetAccessibleRole() const override {
    return AccessibleRole::kLabel;
  }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);

  wxBitmap* parentBackground_ = nullptr;
  wxString text_;
  wxFont font_;
  wxColour colour_;

  wxDECLARE_DYNAMIC_CLASS(ZlStaticLabel);
  wxDECLARE_EVENT_TABLE();
};

#endif
