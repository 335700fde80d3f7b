// TitleWindowText: the left part of the main window's title bar: the
// program icon, the maker's name and the product name, with a mark of
// what is done once all downloads are done. Dragging it moves the main
// window. Owns its background (as a ZqPieceWindow). GUI thread.
#ifndef DIALOGS_TITLE_WINDOW_TEXT_H
#define DIALOGS_TITLE_WINDOW_TEXT_H

#include "window/base/zq_piece_window.h"

class ZlTitleLabel;

class TitleWindowText : public ZqPieceWindow {
 public:
  TitleWindowText() = default;
  TitleWindowText(wxBitmap* background, wxWindow* parent, wxWindowID id,
                  const wxPoint& pos, const wxSize& size,
                  long style = wxBORDER_NONE);

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxPoint& pos, const wxSize& size,
              long style = wxBORDER_NONE);
  void SetTextOrigin(int x, int y) { textOrigin_ = wxPoint(x, y); }
  wxPoint GetTextOrigin() const { return textOrigin_; }
  ZlTitleLabel* GetProductLabel() const { return productLabel_; }
  // "then sleep" beside the product name; none when empty.
  void ShowWhenDone(const wxString& words);
  ZlTitleLabel* GetWhenDoneMark() const { return whenDoneMark_; }

  // The product name without the maker's word that opens it.
  static wxString ShortProductName();

 private:
  void OnPaint(wxPaintEvent& event);

  wxPoint offset_;
  wxPoint textOrigin_{0, 0};
  // Loaded with the window: its face is built again at another scale.
  wxBitmap icon_;
  ZlTitleLabel* productLabel_ = nullptr;
  ZlTitleLabel* whenDoneMark_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(TitleWindowText);
  wxDECLARE_EVENT_TABLE();
};

#endif
