/*
 * Builds the About box and shows it modally. Open loads the pictures and constructs the dialog on
 * the stack; the constructor adds the children only if the native window exists. CreateChildren
 * covers the face with a panel, moves the caption and close button onto it, and then places the
 * lines of text, the link and the OK button. Positions are in layout units and go through
 * FromLayout before use.
 */
#include "about_dialog.h"

#include <wx/dcscreen.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>

#include "core/app_util.h"
#include "core/domain_option.h"
#include "core/window_ids.h"
#include "keeper/tool_keeper.h"
#include "keeper/tool_version.h"
#include "tasks/ytdlp_runner.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/zl_button.h"
#include "window/base/zl_title_label.h"
#include "window/base/zq_piece_window.h"

namespace {

constexpr int kVersionY = 120;
constexpr int kNoticeY = 140;
constexpr int kLinkY = 160;
constexpr int kExtractorY = 190;
const wxPoint kOkPosition(340, 240);
const wxSize kLinkSize(129, 17);
// Deno answers "--version" at once; a stuck one must not hold the box.
constexpr std::chrono::milliseconds kDenoVersionTime{3000};

wxBitmap* Picture(const wxString& name) {
  return ImageUtil::NewBitmap(name, wxBITMAP_TYPE_PNG);
}

}  // namespace

AboutDialog::AboutDialog(wxBitmap* background, wxBitmap* closeNormal,
                         wxBitmap* closeCurrent, wxBitmap* closePressed,
                         wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxString& supportPage, const wxPoint& pos,
                         int setting1, int setting2)
    : ZqRoundDialog(background, closeNormal, closeCurrent, closePressed, parent,
                    id, title, pos, setting1, setting2, 25, 10, 1,
                    wxPoint(10, 5), wxPoint(12, 5)) {
  // OK shares the base dialog's close handler. The button sits on the panel, but its command event
  // travels up to the dialog.
  Bind(wxEVT_BUTTON, &ZqRoundDialog::OnCloseButton, this, kOkId);
  if (GetHandle() != nullptr) CreateChildren(supportPage);
}

void AboutDialog::Open(const wxString& supportPage) {
  wxBitmap* closePressed = Picture("image/base/close-pressed.png");
  wxBitmap* closeCurrent = Picture("image/base/close-current.png");
  wxBitmap* closeNormal = Picture("image/base/close-normal.png");
  wxBitmap* background = Picture("image/base/background.png");
  AboutDialog dialog(background, closeNormal, closeCurrent, closePressed,
                     nullptr, WindowId::kAboutDialog, "About", supportPage,
                     wxDefaultPosition, 0, 0);
  // Without a native window the constructor made no children, so there is nothing to show.
  if (dialog.GetHandle() == nullptr) return;
  dialog.ShowModal();
}

wxString AboutDialog::VersionText() {
  return AppUtil::GetProductName() + " " + AppUtil::GetVersion();
}

// CreateChildren calls this, so both version questions are answered before the box appears.
// Without yt-dlp, Deno is not asked at all.
wxString AboutDialog::ExtractorText() {
  const std::string version = YtdlpVersion();
  if (version.empty()) return "yt-dlp was not found: video sites are not read";
  const wxString ytdlp =
      "Video sites are read by yt-dlp " + wxString::FromUTF8(version);
  const std::string deno = ChooseYtdlp().deno;
  if (deno.empty()) return ytdlp;
  return ytdlp + " with Deno " +
         wxString::FromUTF8(VersionWord(AskVersion(deno, kDenoVersionTime)));
}

wxString AboutDialog::NoticeText() {
  return wxString::Format("Copyright (C) 2026 %s. All rights reserved.",
                          AppUtil::GetMakerName());
}

void AboutDialog::CreateChildren(const wxString& supportPage) {
  const int width = background_->GetLogicalSize().x;
  // A panel that paints its own copy of the face (GTK panels have no
  // background picture of their own).
  panel_ = new ZqPieceWindow(this, new wxBitmap(*background_), wxID_ANY,
                             wxDefaultPosition, background_->GetLogicalSize(),
                             wxBORDER_NONE | wxTAB_TRAVERSAL, "panel");
  // Mouse presses do not travel from a child to its parent, so the panel hands them to the
  // dialog's handler itself.
  panel_->Bind(wxEVT_LEFT_DOWN, &ZqRoundDialog::OnLeftDown, this);
  // The panel covers the whole face: the caption moves onto it, at the
  // same place, so that it stays visible.
  titleLabel_->Reparent(panel_);
  // Left on the dialog, the close button would lie beneath the panel.
  closeButton_->Reparent(panel_);

  okButton_ =
      new ZlButton(background_.get(), Picture("image/about/ok-normal.png"),
                   Picture("image/about/ok-current.png"),
                   Picture("image/about/ok-pressed.png"), panel_, kOkId,
                   FromLayout(this, kOkPosition));
  okButton_->SetLabel("OK");
  SetFirstField(okButton_);

  versionLine_ = AddLine(VersionText());
  // The line already has its final size here, which centring needs: a 100 wide line on a 400 wide
  // face starts at 150.
  versionLine_->Move((width - versionLine_->GetSize().x) / 2,
                     FromLayout(this, kVersionY));
  noticeLine_ = AddLine(NoticeText());
  noticeLine_->Move((GetBestSize().x - noticeLine_->GetSize().x) / 2,
                    FromLayout(this, kNoticeY));

  supportLink_ = new wxHyperlinkCtrl(
      panel_, wxID_ANY, "Product Support Page", supportPage, wxDefaultPosition,
      FromLayout(this, kLinkSize), wxHL_DEFAULT_STYLE, "hyperlink");
  // Never narrower than its text in the desktop's font.
  const wxSize link = FromLayout(this, kLinkSize);
  // Each dimension takes the larger of the planned and the needed size: a text 150 wide in a field
  // planned at 129 makes the link 150 wide.
  supportLink_->SetSize(
      wxSize(std::max(link.x, supportLink_->GetBestSize().x),
             std::max(link.y, supportLink_->GetBestSize().y)));
  // The move follows the resize because the left edge depends on the final width.
  supportLink_->Move((width - supportLink_->GetSize().x) / 2,
                     FromLayout(this, kLinkY));
  extractorLine_ = AddLine(ExtractorText());
  extractorLine_->Move((width - extractorLine_->GetSize().x) / 2,
                       FromLayout(this, kExtractorY));
}

// Sized from the text in its own font: GTK keeps a label's first size when
// only the font changes.
wxStaticText* AboutDialog::AddLine(const wxString& text) {
  // The same bold font must go to both the label and the measuring DC, or the measured size would
  // not fit the text drawn.
  const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  auto* line =
      new wxStaticText(panel_, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                       wxST_NO_AUTORESIZE, "staticText");
  line->SetFont(bold);
  wxScreenDC dc;
  dc.SetFont(bold);
  // Two layout units of slack are added each way. The label stays at the default position until
  // the caller moves it.
  line->SetSize(dc.GetTextExtent(text) + FromLayout(this, wxSize(2, 2)));
  return line;
}
