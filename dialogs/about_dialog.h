// AboutDialog: the About box: product name and version, a notice line
// with the year and the maker, a link to the product support page and an
// OK button (id 311). Built on opening, gone when it closes. GUI thread.
#ifndef DIALOGS_ABOUT_DIALOG_H
#define DIALOGS_ABOUT_DIALOG_H

#include "window/base/zq_round_dialog.h"

class ZlButton;
class wxHyperlinkCtrl;
class wxPanel;
class wxStaticText;

class AboutDialog : public ZqRoundDialog {
 public:
  static constexpr int kOkId = 311;

  AboutDialog(wxBitmap* background, wxBitmap* closeNormal,
              wxBitmap* closeCurrent, wxBitmap* closePressed, wxWindow* parent,
              wxWindowID id, const wxString& title, const wxString& supportPage,
              const wxPoint& pos = wxDefaultPosition, int setting1 = 0,
              int setting2 = 0);

  // Loads the pictures from the theme and shows the dialog modally.
  static void Open(const wxString& supportPage);

  wxPanel* GetPanel() const { return panel_; }
  ZlButton* GetOkButton() const { return okButton_; }
  wxStaticText* GetVersionLine() const { return versionLine_; }
  wxStaticText* GetNoticeLine() const { return noticeLine_; }
  // Which yt-dlp reads video sites, or that none was found.
  wxStaticText* GetExtractorLine() const { return extractorLine_; }
  wxHyperlinkCtrl* GetSupportLink() const { return supportLink_; }

  static wxString VersionText();
  static wxString NoticeText();
  static wxString ExtractorText();

 private:
  void CreateChildren(const wxString& supportPage);
  wxStaticText* AddLine(const wxString& text);

  wxPanel* panel_ = nullptr;
  ZlButton* okButton_ = nullptr;
  wxStaticText* versionLine_ = nullptr;
  wxStaticText* noticeLine_ = nullptr;
  wxStaticText* extractorLine_ = nullptr;
  wxHyperlinkCtrl* supportLink_ = nullptr;
};

#endif
