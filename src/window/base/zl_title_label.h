// ZlTitleLabel: a ZlStaticLabel that moves its top-level window when
// dragged with the left button. GUI thread.
#ifndef WINDOW_BASE_ZL_TITLE_LABEL_H
#define WINDOW_BASE_ZL_TITLE_LABEL_H

#include "window/base/zl_static_label.h"

class ZlTitleLabel : public ZlStaticLabel {
 public:
  ZlTitleLabel() = default;
  ZlTitleLabel(wxBitmap* parentBackground, const wxString& text,
               wxWindow* parent, wxWindowID id, const wxPoint& pos,
               const wxFont& font, const wxColour& colour)
      : ZlStaticLabel(parentBackground, text, parent, id, pos, font, colour) {}

  void SetTopWindow(wxWindow* window) { topWindow_ = window; }

 private:
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);

  wxWindow* topWindow_ = nullptr;
  wxPoint offset_;

  wxDECLARE_DYNAMIC_CLASS(ZlTitleLabel);
  wxDECLARE_EVENT_TABLE();
};

#endif
