// ZqRoundDialog: a dialog sized and outlined by its background picture,
// with a white bold title that drags it, a close button (id 101) in the
// top right corner, and dragging by a band at the top (the caption's
// height). A skinned dialog: it owns its background; the close pictures
// pass to the close button. GUI thread.
#ifndef WINDOW_BASE_ZQ_ROUND_DIALOG_H
#define WINDOW_BASE_ZQ_ROUND_DIALOG_H

#include "window/base/skinned_dialog.h"

class ZlButton;
class ZlTitleLabel;

class ZqRoundDialog : public SkinnedDialog {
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

  bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
              const wxPoint& pos = wxDefaultPosition);
  ZlButton* GetCloseButton() const { return closeButton_; }
  ZlTitleLabel* GetTitleLabel() const { return titleLabel_; }

  // Ends a modal dialog with the close button's id, else destroys it.
  void OnCloseButton() override;
  void OnCloseButton(wxCommandEvent& event);

 protected:
  ZlTitleLabel* titleLabel_ = nullptr;
  ZlButton* closeButton_ = nullptr;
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
