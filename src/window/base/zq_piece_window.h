// ZqPieceWindow: a panel that owns one picture and paints it. GUI thread.
#ifndef WINDOW_BASE_ZQ_PIECE_WINDOW_H
#define WINDOW_BASE_ZQ_PIECE_WINDOW_H

#include <wx/bitmap.h>
#include <wx/panel.h>

class ZqPieceWindow : public wxPanel {
 public:
  ZqPieceWindow() = default;
  ZqPieceWindow(wxWindow* parent, wxBitmap* background, wxWindowID id,
                const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                const wxString& name = "panel");
  // Children may paint from the background: they go first.
  ~ZqPieceWindow() override {
    DestroyChildren();
    delete background_;
  }

  bool Create(wxWindow* parent, wxBitmap* background, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize,
              long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
              const wxString& name = "panel");
  wxBitmap* GetBackground() const { return background_; }
  void SetBackground(wxBitmap* background) { background_ = background; }
  // Takes background in place of the picture it had, and paints it.
  void ReplaceBackground(wxBitmap* background);

 protected:
  // A panel of one picture is as large as its picture.
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);

  wxBitmap* background_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(ZqPieceWindow);
  wxDECLARE_EVENT_TABLE();
};

#endif
