// InfoDialog: the base of the settings-style dialogs. A borderless dialog
// with rounded corners painted from one background picture, a white bold
// title, a close button (id 2) in the top right corner and a drag band at
// the top. Subclasses add their controls and decide what closing does.
// The background stays the creator's. GUI thread.
#ifndef DIALOGS_INFO_DIALOG_H
#define DIALOGS_INFO_DIALOG_H

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <memory>
#include <vector>

class DhBitmapButton;
class MyStaticText;
class ZLDecorationButton;

// The tall dialog picture, under the lists and the settings, and the band
// at its top that drags it.
inline constexpr char kTallDialogPicture[] = "image/base/settings.png";
inline constexpr int kTallDialogDragHeight = 30;

class InfoDialog : public wxDialog {
 public:
  static constexpr int kCloseButtonId = 2;
  static constexpr int kCornerRadius = 8;

  InfoDialog() = default;
  ~InfoDialog() override;

  void SetDragHeight(int height) { dragHeight_ = height; }
  int GetDragHeight() const { return dragHeight_; }

  virtual bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                      const wxString& title,
                      const wxPoint& pos = wxDefaultPosition);
  // Ends the dialog with 0 when it runs modally, else hides it.
  virtual void OnCloseButton();
  virtual void CreateCaption();

  MyStaticText* GetTitleLabel() const { return titleLabel_; }
  DhBitmapButton* GetCloseButton() const { return closeButton_; }

 protected:
  // The piece of the background under rect (window coordinates), kept as
  // long as the dialog.
  wxBitmap* PieceAt(const wxRect& rect);
  // Places and boxes below are in layout units.
  // The font, made smaller in half points until every text fits the box:
  // the dialogs' fixed caption boxes are narrow for some desktop fonts.
  static wxFont FittingFont(const wxFont& font,
                            const std::vector<wxString>& texts,
                            const wxSize& box);
  // A caption over its own piece of the background.
  MyStaticText* AddCaption(const wxString& text, const wxFont& font,
                           const wxRect& rect);
  // A button drawn from stem + "-normal.png", "-current.png" and
  // "-pressed.png"; null when the theme lacks the normal picture.
  ZLDecorationButton* AddButton(const wxString& stem, int id,
                                const wxPoint& at);

  wxBitmap* background_ = nullptr;

 private:
  void ApplyRoundShape();
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  int dragHeight_ = 0;
  wxPoint offset_;
  MyStaticText* titleLabel_ = nullptr;
  DhBitmapButton* closeButton_ = nullptr;
  std::vector<std::unique_ptr<wxBitmap>> pieces_;

  wxDECLARE_DYNAMIC_CLASS(InfoDialog);
  wxDECLARE_EVENT_TABLE();
};

#endif
