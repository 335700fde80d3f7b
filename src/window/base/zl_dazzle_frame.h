// ZLDazzleFrame: a borderless frame whose smallest size and outline come
// from one picture, the mask, which the derived frame sets before Create
// and which the frame deletes. It may grow: its outline grows with it
// (see face_stretch.h). GUI thread.
#ifndef WINDOW_BASE_ZL_DAZZLE_FRAME_H
#define WINDOW_BASE_ZL_DAZZLE_FRAME_H

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/region.h>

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
  // Takes mask in place of the one it had, with its outline and smallest
  // size; the window keeps what it grew beyond the old one.
  void ReplaceMask(wxBitmap* mask);
  wxBitmap* GetMask() const { return mask_; }
  // How much larger than its mask the window is now.
  wxSize Growth() const;
  // The outline for the size now, the mask's grown at stretch.
  void ShapeForSize(const wxPoint& stretch);

 protected:
#ifdef __WXMSW__
  // The whole window is the face's; its edges answer the system's hit
  // test, and maximized it fills the screen's work area.
  WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam,
                          WXLPARAM lParam) override;
#endif

  wxBitmap* mask_ = nullptr;
  wxRegion maskShape_;
};

#endif
