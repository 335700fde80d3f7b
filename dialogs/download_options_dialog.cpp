/*
 * Lets the user edit a set of download options and returns them if confirmed. Create builds the
 * rows of controls, and ShowOptions fills them from the initial options and ends in FollowChoices,
 * which greys out what does not apply. From then on the controls alone hold the edits. Shown turns
 * them back into options, both for the check made on OK and for the value Ask returns.
 */
#include "download_options_dialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <iterator>

#include "tasks/ytdlp_runner.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"

namespace {

constexpr int kCaptionX = 30;
constexpr int kCaptionWidth = 120;
constexpr int kFieldX = kCaptionX + kCaptionWidth + 10;
constexpr int kFieldWidth = 170;
constexpr int kRowHeight = 28;
// A caption beside a drop-down list, centred on its taller box.
constexpr int kChoiceCaptionDrop = 8;
const char kDefaultLanguages[] = "en";
// The names run parallel to kCookieBrowsers, since one index serves both. The assertion below
// checks only the count, so the order has to be kept by hand.
const char* const kBrowserNames[] = {"Firefox", "Chromium", "Chrome", "Brave",
                                     "Edge",    "Opera",    "Vivaldi"};
static_assert(std::size(kBrowserNames) == std::size(kCookieBrowsers),
              "a name for each browser");

}  // namespace

DownloadOptionsDialog::DownloadOptionsDialog(const DownloadOptions& options,
                                             bool ffmpegAvailable)
    : ffmpegAvailable_(ffmpegAvailable), initial_(options) {}

std::optional<DownloadOptions> DownloadOptionsDialog::Ask(
    wxWindow* parent, const wxString& title, const DownloadOptions& options) {
  DownloadOptionsDialog dialog(options, FfmpegAvailable());
  if (!RunOnTallPicture(dialog, parent, title, kOkId)) return std::nullopt;
  // The dialog is a local object, so its controls still exist after the modal run and can be read
  // here.
  return dialog.Shown();
}

bool DownloadOptionsDialog::Create(wxBitmap* background, wxWindow* parent,
                                   wxWindowID id, const wxString& title,
                                   const wxPoint& pos) {
  if (!InfoDialog::Create(background, parent, id, title, pos)) return false;
  const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // One font is chosen for these five captions together, so that they match in size. A new caption
  // in that column belongs in this list too.
  const wxFont caption = FittingFont(
      normal,
      std::vector<wxString>{"Subtitles:", "Languages:", "Cookies from:",
                            "Browser profile:", "Fragments at once:"},
      wxSize(kCaptionWidth, 20));
  // Each row function gets its starting height in layout units and moves down its own copy. The
  // subtitle rows start at 40, 74, 102 and 126, which leaves room before the next group at 160.
  CreateSubtitleRows(caption, 40);
  CreateEmbedRows(normal.Bold(), 160);
  CreateCookieRows(caption, 250);
  CreateEndRow(caption, 320);
  // This writes to controls from each of the four groups, so it must follow their creation.
  ShowOptions(initial_);
  SetFirstField(subtitleChoice_);
  Bind(wxEVT_BUTTON, &DownloadOptionsDialog::OnButton, this);
  // Choice and check box events travel up from the controls, so one binding here serves each kind.
  // Values set by code send no such event, which is why ShowOptions calls FollowChoices itself.
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FollowChoices(); });
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FollowChoices(); });
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  return true;
}

void DownloadOptionsDialog::CreateSubtitleRows(const wxFont& caption, int y) {
  AddCaption("Subtitles:", caption,
             wxRect(kCaptionX, y + kChoiceCaptionDrop, kCaptionWidth, 20));
  // The order must match SubtitleChoice, because the selected index is compared with its values.
  const wxString choices[] = {"None", "My languages", "All"};
  subtitleChoice_ = new wxChoice(
      this, wxID_ANY, FromLayout(this, wxPoint(kFieldX, y)),
      FromLayout(this, wxSize(kFieldWidth, -1)), WXSIZEOF(choices), choices);
  y += kRowHeight + 6;
  AddCaption("Languages:", caption, wxRect(kCaptionX, y, kCaptionWidth, 20));
  languagesField_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString,
                                   FromLayout(this, wxPoint(kFieldX, y)),
                                   FromLayout(this, wxSize(kFieldWidth, 20)));
  languagesField_->SetToolTip("Codes separated by commas, such as en,de");
  y += kRowHeight;
  embedSubtitlesBox_ = AddCheckBox("Inside the video, not beside it",
                                   wxPoint(kCaptionX, y), false);
  captionsBox_ =
      AddCheckBox("Automatic captions too", wxPoint(kCaptionX, y + 24), false);
}

void DownloadOptionsDialog::CreateEmbedRows(const wxFont& heading, int y) {
  AddCaption("Embed in the video", heading, wxRect(kCaptionX, y, 200, 20));
  y += 24;
  metadataBox_ = AddCheckBox("Title and details", wxPoint(kCaptionX, y), false);
  chaptersBox_ = AddCheckBox("Chapters", wxPoint(kCaptionX + 150, y), false);
  thumbnailBox_ = AddCheckBox("Picture", wxPoint(kCaptionX + 260, y), false);
  // With ffmpeg present no note is needed. Without it the boxes are still created, and
  // FollowChoices disables them.
  if (ffmpegAvailable_) return;
  const wxString note = "Needs ffmpeg, which was not found.";
  AddCaption(note, FittingFont(heading.GetBaseFont(), {note}, wxSize(380, 20)),
             wxRect(kCaptionX, y + 26, 380, 20));
}

void DownloadOptionsDialog::CreateCookieRows(const wxFont& caption, int y) {
  AddCaption("Cookies from:", caption,
             wxRect(kCaptionX, y + kChoiceCaptionDrop, kCaptionWidth, 20));
  // "None" takes index 0, so browser i of the table is entry i + 1; ShowOptions and Shown both
  // rely on that shift.
  browserChoice_ = new wxChoice(
      this, wxID_ANY, FromLayout(this, wxPoint(kFieldX, y)),
      FromLayout(this, wxSize(kFieldWidth, -1)), wxArrayString(1, "None"));
  for (const char* name : kBrowserNames) browserChoice_->Append(name);
  y += kRowHeight + 6;
  AddCaption("Browser profile:", caption,
             wxRect(kCaptionX, y, kCaptionWidth, 20));
  profileField_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString,
                                 FromLayout(this, wxPoint(kFieldX, y)),
                                 FromLayout(this, wxSize(kFieldWidth, 20)));
  profileField_->SetToolTip(
      "Empty for the browser's usual profile; else its name or folder");
}

void DownloadOptionsDialog::CreateEndRow(const wxFont& caption, int y) {
  AddCaption("Fragments at once:", caption,
             wxRect(kCaptionX, y + kChoiceCaptionDrop, kCaptionWidth, 20));
  fragmentsField_ = new wxSpinCtrl(
      this, wxID_ANY, wxEmptyString, FromLayout(this, wxPoint(kFieldX, y)),
      wxDefaultSize, wxSP_ARROW_KEYS, kMinFragments, kMaxFragments);
  const wxBitmap ok =
      ImageUtil::LoadBitmap("image/about/ok-normal.png", wxBITMAP_TYPE_PNG);
  // If the picture cannot be loaded the width counts as 0, and the buttons are still added.
  const int w = ok.IsOk() ? LayoutSizeOf(ok).x : 0;
  const int width = LayoutSizeOf(*background_).x;
  y += 46;
  ownDownloaderBox_ = AddCheckBox("Let yt-dlp download by itself",
                                  wxPoint(kCaptionX, y + 4), false);
  ownDownloaderBox_->SetToolTip(
      "Else the program fetches yt-dlp's plain files over several "
      "connections, and yt-dlp merges them");
  // The places are counted from the right edge. With a face 420 wide and buttons 70 wide, OK
  // starts at 240 and Cancel at 330, which leaves 20 between them and 20 at the edge.
  AddButton("image/about/ok", kOkId, wxPoint(width - 40 - 2 * w, y), "OK");
  AddButton("image/about/cancel", kCancelId, wxPoint(width - 20 - w, y),
            "Cancel");
}

wxCheckBox* DownloadOptionsDialog::AddCheckBox(const wxString& text,
                                               const wxPoint& at,
                                               bool checked) {
  auto* box = new wxCheckBox(this, wxID_ANY, text, FromLayout(this, at));
  box->SetValue(checked);
  return box;
}

void DownloadOptionsDialog::ShowOptions(const DownloadOptions& options) {
  // One string carries three cases: empty means no subtitles, "all" means every language, and
  // anything else is a list of codes.
  const bool all = options.subtitles == "all";
  subtitleChoice_->SetSelection(options.subtitles.empty() ? kNoSubtitles
                                : all                     ? kAllSubtitles
                                                          : kMyLanguages);
  // Where there is no list to show, the field gets the default, so that switching to "My
  // languages" does not start empty. ChangeValue sends no text event.
  languagesField_->ChangeValue(options.subtitles.empty() || all
                                   ? wxString(kDefaultLanguages)
                                   : options.subtitles);
  embedSubtitlesBox_->SetValue(options.subtitlesEmbedded);
  captionsBox_->SetValue(options.automaticCaptions);
  metadataBox_->SetValue(options.embedMetadata);
  chaptersBox_->SetValue(options.embedChapters);
  thumbnailBox_->SetValue(options.embedThumbnail);
  // "None" stays selected when the stored browser is empty or not in the table.
  browserChoice_->SetSelection(0);
  for (std::size_t i = 0; i < std::size(kCookieBrowsers); ++i) {
    if (options.cookiesBrowser == kCookieBrowsers[i]) {
      browserChoice_->SetSelection(static_cast<int>(i) + 1);
    }
  }
  profileField_->ChangeValue(options.cookiesProfile);
  fragmentsField_->SetValue(options.fragments);
  ownDownloaderBox_->SetValue(options.ownDownloader);
  FollowChoices();
}

// Disabled controls are read as well, so embedding choices survive a visit to the dialog on a
// machine without ffmpeg. "My languages" with a blank field gives an empty string, the same as
// "None".
DownloadOptions DownloadOptionsDialog::Shown() const {
  DownloadOptions options;
  switch (subtitleChoice_->GetSelection()) {
    case kMyLanguages:
      options.subtitles = languagesField_->GetValue().Strip(wxString::both);
      break;
    case kAllSubtitles:
      options.subtitles = "all";
      break;
    default:
      break;
  }
  options.subtitlesEmbedded = embedSubtitlesBox_->GetValue();
  options.automaticCaptions = captionsBox_->GetValue();
  options.embedMetadata = metadataBox_->GetValue();
  options.embedChapters = chaptersBox_->GetValue();
  options.embedThumbnail = thumbnailBox_->GetValue();
  const int browser = browserChoice_->GetSelection();
  // Entry 1 is table index 0. A profile is stored only together with a browser; with "None", text
  // left in the profile field is dropped.
  if (browser > 0) {
    options.cookiesBrowser = kCookieBrowsers[browser - 1];
    options.cookiesProfile = profileField_->GetValue().Strip(wxString::both);
  }
  options.fragments = fragmentsField_->GetValue();
  options.ownDownloader = ownDownloaderBox_->GetValue();
  return options;
}

// Only the enabled state changes, never a value, so text typed for one choice is still there when
// the user switches away and back. It can be called at any time once the controls exist.
void DownloadOptionsDialog::FollowChoices() {
  const int subtitles = subtitleChoice_->GetSelection();
  languagesField_->Enable(subtitles == kMyLanguages);
  captionsBox_->Enable(subtitles != kNoSubtitles);
  embedSubtitlesBox_->Enable(subtitles != kNoSubtitles && ffmpegAvailable_);
  for (wxCheckBox* box : {metadataBox_, chaptersBox_, thumbnailBox_}) {
    box->Enable(ffmpegAvailable_);
  }
  profileField_->Enable(browserChoice_->GetSelection() > 0);
}

void DownloadOptionsDialog::OnOk() {
  // A sound set of options has no problem text, which becomes an empty string here.
  EndUnless(OptionsProblem(Shown()).value_or(wxString()), kOkId);
}

void DownloadOptionsDialog::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kOkId:
      OnOk();
      break;
    case kCancelId:
      OnCloseButton();
      break;
    default:
      // Skipping lets other handlers see buttons that are not handled here.
      event.Skip();
  }
}
