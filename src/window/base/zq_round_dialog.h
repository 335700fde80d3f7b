// ZqRoundDialog: a dialog sized and outlined by its background picture,
// with a white bold title that drags it, a close button (id 101) in the
// top right corner, and dragging by a band at the top. Owns its
// background; the close pictures pass to the close button. GUI thread.
#ifndef WINDOW_BASE_ZQ_ROUND_DIALOG_H
#define WINDOW_BASE_ZQ_ROUND_DIALOG_H

#include <wx/bitmap.h>
#include <wx/dialog.h>

class ZlButton;
class ZlTitleLabel;

class ZqRoundDialog : public wxDialog {
 public:
  static constexpr int kCloseButtonId = 101;

  ZqRoundDialog() = default;
  ZqRoundDialog(wxBitmap* background, wxBitmap* closeNormal,
                wxBitmap* closeCurrent, wxBitmap* closePressed,
                wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, int setting1 = 0,
                int setting2 = 0, int captionHeight = 25, int setting3 = 10,
                int setting4 = 0, const wxPoint& titlePos = wxPoint(10, 5),
                const wxPoint& closeMargin = wxPoint(10, 2));
  ~ZqRoundDialog() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
              const wxPoint& pos = wxDefaultPosition);
  wxBitmap* GetBackground() const { return background_; }
  ZlButton* GetCloseButton() const { return closeButton_; }
  ZlTitleLabel* GetTitleLabel() const { return titleLabel_; }

  void OnEraseBackground(wxEraseEvent& event);
  void OnCloseButton(wxCommandEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);

 protected:
  ZlTitleLabel* titleLabel_ = nullptr;
  ZlButton* closeButton_ = nullptr;
  wxPoint offset_;
  wxBitmap* background_ = nullptr;
  wxBitmap* closeNormal_ = nullptr;
  wxBitmap* closeCurrent_ = nullptr;
  wxBitmap* closePressed_ = nullptr;
  int setting1_ = 0;
  int setting2_ = 0;
  int captionHeight_ = 25;
  int setting3_ = 10;
  int setting4_ = 0;
  wxPoint titlePos_{10, 5};
  wxPoint closeMargin_{10, 2};

 private:
  void AddTitleAndCloseButton();

  wxDECLARE_DYNAMIC_CLASS(ZqRoundDialog);
  wxDECLARE_EVENT_TABLE();
};

#endif
