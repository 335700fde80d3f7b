// InfoDialog: the base of the settings-style dialogs. A skinned dialog
// with rounded corners, a white bold title and a close button (id 2) in
// the top right corner. Subclasses add their controls and decide what
// closing does. GUI thread.
#ifndef DIALOGS_INFO_DIALOG_H
#define DIALOGS_INFO_DIALOG_H

#include <wx/arrstr.h>

#include <vector>

#include "window/base/skinned_dialog.h"

class DhBitmapButton;
class MyStaticText;
class ZLDecorationButton;

// The tall dialog picture, under the lists and the settings, and the band
// at its top that drags it.
inline constexpr char kTallDialogPicture[] = "image/base/settings.png";
inline constexpr int kTallDialogDragHeight = 30;

class InfoDialog : public SkinnedDialog {
 public:
  static constexpr int kCloseButtonId = 2;
  static constexpr int kCornerRadius = 8;

  InfoDialog() = default;

  // The dialog takes background, whatever becomes of the window.
  virtual bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                      const wxString& title,
                      const wxPoint& pos = wxDefaultPosition);
  // Ends the dialog with 0 when it runs modally, else hides it.
  void OnCloseButton() override;
  virtual void CreateCaption();

  MyStaticText* GetTitleLabel() const { return titleLabel_; }
  DhBitmapButton* GetCloseButton() const { return closeButton_; }

 protected:
  // Places and boxes below are in layout units.
  // The font, made smaller in half points until every text fits the box:
  // the dialogs' fixed caption boxes are narrow for some desktop fonts.
  static wxFont FittingFont(const wxFont& font,
                            const std::vector<wxString>& texts,
                            const wxSize& box);
  // Screen readers name field by the caption beside it ("User Name: "
  // names it "User Name").
  static void NameField(wxWindow* field, const wxString& caption);
  // Ends the modal dialog with result, unless there is a problem with what
  // it shows: that is told in a message and the dialog stays.
  void EndUnless(const wxString& problem, int result);
  // Creates dialog over parent on the tall dialog picture and runs it
  // modally: true when it ended with okResult.
  static bool RunOnTallPicture(InfoDialog& dialog, wxWindow* parent,
                               const wxString& title, int okResult);
  // A caption over its own piece of the background.
  MyStaticText* AddCaption(const wxString& text, const wxFont& font,
                           const wxRect& rect);
  // A button drawn from stem + "-normal.png", "-current.png" and
  // "-pressed.png", named by the caption they show; null when the theme
  // lacks the normal picture.
  ZLDecorationButton* AddButton(const wxString& stem, int id, const wxPoint& at,
                                const wxString& name);

 private:
  void ApplyRoundShape();
  void OnButton(wxCommandEvent& event);

  MyStaticText* titleLabel_ = nullptr;
  DhBitmapButton* closeButton_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(InfoDialog);
  wxDECLARE_EVENT_TABLE();
};

#endif
