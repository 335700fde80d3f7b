// ZLDazzleFrame: a borderless frame whose size and outline come from one
// picture, the mask, which the derived frame sets before Create and which
// the frame deletes. GUI thread.
#ifndef WINDOW_BASE_ZL_DAZZLE_FRAME_H
#define WINDOW_BASE_ZL_DAZZLE_FRAME_H

#include <wx/bitmap.h>
#include <wx/frame.h>

class ZLDazzleFrame : public wxFrame {
 public:
  ZLDazzleFrame() = default;
  ~ZLDazzleFrame() override {
    DestroyChildren();
    delete mask_;
  }

  bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
              const wxPoint& pos = wxDefaultPosition);
  void SetMask(wxBitmap* mask) { mask_ = mask; }
  // Takes mask in place of the one it had, with its size and outline.
  void ReplaceMask(wxBitmap* mask);
  wxBitmap* GetMask() const { return mask_; }

 protected:
  wxBitmap* mask_ = nullptr;
};

#endif
