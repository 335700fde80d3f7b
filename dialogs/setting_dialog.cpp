/*
 * Makes a new task from a video address: the user has the address analysed, picks a quality and a
 * folder, and Download fills confirmed_ and ends the dialog. analysis_ reports through
 * EVT_VIDEO_INFO events, and OnVideoInfo turns their states into what the controls show. Between
 * start and end the GetVideo and Download buttons are disabled. A playlist leads to PlaylistDialog
 * instead, whose tasks are taken over as this dialog's own. Dialogs that follow from an event are
 * started with CallAfter, once its handler has returned.
 */
#include "dialogs/setting_dialog.h"

#include <wx/animate.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dirdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <memory>

#include "core/app_util.h"
#include "core/string_util.h"
#include "core/user_messages.h"
#include "download_options_dialog.h"
#include "intake/video_info_event.h"
#include "playlist_dialog.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/new_task_check.h"
#include "tool_update_dialog.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/my_static_text.h"
#include "window/base/zl_decoration_button.h"

namespace {

// Shown under the address field at first and again after each analysis; the count of a playlist
// being read takes its place meanwhile.
const char kHint[] =
    "Copy and paste YouTube video URL into field above,\nand click GetVideo "
    "button to get video information.";

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(SettingDialog, InfoDialog)
  EVT_BUTTON(SettingDialog::kGetVideoId, SettingDialog::OnButton)
  EVT_BUTTON(SettingDialog::kFolderId, SettingDialog::OnButton)
  EVT_BUTTON(SettingDialog::kDownloadId, SettingDialog::OnButton)
  EVT_BUTTON(SettingDialog::kCancelId, SettingDialog::OnButton)
  EVT_BUTTON(SettingDialog::kOptionsId, SettingDialog::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

SettingDialog::SettingDialog(DomainConfig& store, const SessionProxy& proxy,
                             ToolCheck& tools, const DownloadOptions& defaults)
    : options_(defaults), store_(store), analysis_(this, proxy, tools) {
  Bind(EVT_VIDEO_INFO, &SettingDialog::OnVideoInfo, this);
}

bool SettingDialog::Create(wxBitmap* background, wxWindow* parent,
                           wxWindowID id, const wxString& title,
                           const wxPoint& pos) {
  if (!InfoDialog::Create(background, parent, id, title, pos)) return false;
  CreateControls();
  TakeAddressFromClipboard();
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  return true;
}

// A web address on the clipboard is what the user most likely came for;
// selected, so that typing replaces it.
void SettingDialog::TakeAddressFromClipboard() {
  wxClipboardLocker locker;
  if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return;
  wxTextDataObject text;
  if (!wxTheClipboard->GetData(text)) return;
  const wxString address = WebAddressIn(text.GetText());
  if (address.empty()) return;
  // ChangeValue sends no text event, unlike SetValue. Nothing is analysed yet: that waits for
  // OnGetVideo.
  urlField_->ChangeValue(address);
  urlField_->SetFocus();
  urlField_->SelectAll();
}

void SettingDialog::AnalyseAddress(const wxString& address) {
  analysis_.CancelAndWait();
  urlField_->ChangeValue(address);
  OnGetVideo();
}

wxString SettingDialog::AddressCaption() {
  return wxGetTranslation("Video address");
}

void SettingDialog::CreateControls() {
  const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // One font for both headings: it shrinks until the longer of the two texts fits, so they keep
  // the same size.
  const wxFont heading = FittingFont(
      normal.Bold(), std::vector<wxString>{AddressCaption(), "Output Folder"},
      wxSize(110, 20));
  // wxWidgets tabs through the controls in the order they are made, so these calls follow the
  // layout from top to bottom.
  CreateAddressRows(heading, normal);
  CreateBusyAnimation();
  CreateResultRows(normal);
  CreateFolderRows(heading);
  CreateEndButtons();
}

void SettingDialog::CreateAddressRows(const wxFont& heading,
                                      const wxFont& normal) {
  AddCaption(AddressCaption(), heading, wxRect(30, 30, 110, 20));
  // The three text fields share kFieldId, so the code reaches them by their pointers, not by id.
  urlField_ = new wxTextCtrl(this, kFieldId, wxEmptyString,
                             FromLayout(this, kUrlFieldRect.GetPosition()),
                             FromLayout(this, kUrlFieldRect.GetSize()), 0,
                             wxDefaultValidator, "text");
  NameField(urlField_, AddressCaption());
  SetFirstField(urlField_);
  // AddButton gives null when the theme lacks the normal picture, hence the null tests where the
  // button is enabled or disabled.
  getVideoButton_ = AddButton("image/base/getvideo", kGetVideoId,
                              kGetVideoOrigin, "GetVideo");
  hintCaption_ = AddCaption(
      kHint, FittingFont(normal, std::vector<wxString>{kHint}, wxSize(380, 40)),
      wxRect(30, 80, 380, 40));
}

// Hidden until an analysis runs; stays empty and visible when the
// animation file cannot be read.
void SettingDialog::CreateBusyAnimation() {
  animation_ = new wxAnimationCtrl(
      this, wxID_ANY, wxNullAnimation, FromLayout(this, wxPoint(60, 120)),
      wxDefaultSize, wxBORDER_NONE, "animationctrl");
  wxAnimation busy;
  if (busy.LoadFile(ImageUtil::ThemeFile("animate.gif"),
                    wxANIMATION_TYPE_ANY)) {
    animation_->SetAnimation(busy);
    animation_->SetSize(busy.GetSize());
    animation_->Hide();
  }
}

void SettingDialog::CreateResultRows(const wxFont& normal) {
  const wxFont label = FittingFont(
      normal, std::vector<wxString>{"Video Name:", "Video Quality:"},
      wxSize(80, 20));
  AddCaption("Video Name:", label, wxRect(115, 120, 80, 20));
  nameField_ = new wxTextCtrl(
      this, kFieldId, wxEmptyString, FromLayout(this, wxPoint(200, 120)),
      FromLayout(this, wxSize(150, 20)), 0, wxDefaultValidator, "text");
  NameField(nameField_, "Video Name:");
  AddCaption("Video Quality:", label, wxRect(115, 142, 80, 20));
  // A GTK drop-down list cuts its text below its natural height.
  qualityChoice_ =
      new wxChoice(this, wxID_ANY, FromLayout(this, wxPoint(200, 142)),
                   FromLayout(this, wxSize(150, -1)), wxArrayString(), 0,
                   wxDefaultValidator, "choice");
  NameField(qualityChoice_, "Video Quality:");
}

void SettingDialog::CreateFolderRows(const wxFont& heading) {
  AddCaption("Output Folder", heading, wxRect(30, 182, 110, 20));
  folderField_ = new wxTextCtrl(this, kFieldId, store_.GetLastOutputDir(),
                                FromLayout(this, wxPoint(30, 207)),
                                FromLayout(this, wxSize(300, 20)),
                                wxTE_READONLY, wxDefaultValidator, "text");
  NameField(folderField_, "Output Folder");
  AddButton("image/base/folder", kFolderId, wxPoint(335, 207), "Choose Folder");
}

// Both end buttons are placed by the Download picture's width.
wxRect SettingDialog::DownloadButtonRect(int dialogWidth) {
  const wxBitmap picture = ImageUtil::LoadBitmap(
      "image/base/download-normal.png", wxBITMAP_TYPE_PNG);
  const wxSize size = picture.IsOk() ? LayoutSizeOf(picture) : wxSize();
  // Leaves room for two buttons of the picture's width, a gap of 20 and 40 at the right edge: with
  // a dialog of 450 and a picture of 90, Download starts at 210 and Cancel at 320, ending at 410.
  // A picture that cannot be loaded counts as 0 wide and puts Download at 390.
  return wxRect(wxPoint(dialogWidth - 60 - 2 * size.x, 247), size);
}

// Made left to right, the order Tab takes them in.
void SettingDialog::CreateEndButtons() {
  const wxRect download = DownloadButtonRect(LayoutSizeOf(*background_).x);
  new wxButton(this, kOptionsId, "Options",
               FromLayout(this, wxPoint(30, download.y)));
  downloadButton_ = AddButton("image/base/download", kDownloadId,
                              download.GetPosition(), "Download");
  AddButton("image/base/cancel", kCancelId,
            wxPoint(download.GetRight() + 1 + 20, download.y), "Cancel");
}

// Gets only the ids in the event table above, so a new button needs an entry there as well as a
// case here. The base's close button is not among them and is left to the base.
void SettingDialog::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kGetVideoId:
      OnGetVideo();
      break;
    case kFolderId:
      OnChooseFolder();
      break;
    case kDownloadId:
      OnDownload();
      break;
    case kCancelId:
      OnCloseButton();
      break;
    case kOptionsId:
      OnOptions();
      break;
  }
}

void SettingDialog::OnOptions() {
  if (const std::optional<DownloadOptions> chosen =
          DownloadOptionsDialog::Ask(this, "Options", options_)) {
    options_ = *chosen;
  }
}

void SettingDialog::OnGetVideo() {
  analysis_.Start(urlField_->GetValue(), true);
}

void SettingDialog::OnVideoInfo(CjxGetVideoInfoCommandEvent& event) {
  switch (event.state) {
    case CjxGetVideoInfoCommandEvent::kStarted:
      StartAnalysisShown();
      break;
    case CjxGetVideoInfoCommandEvent::kResult:
      ShowResult(event);
      break;
    case CjxGetVideoInfoCommandEvent::kEnded:
      EndAnalysisShown();
      break;
    case CjxGetVideoInfoCommandEvent::kOfferYtdlp:
      // Only kept here: the offer is made when the end of the analysis arrives, so this state has
      // to come before that one.
      offerText_ = event.message;
      break;
    case CjxGetVideoInfoCommandEvent::kListing:
      hintCaption_->SetText(wxString::Format(
          event.listed == 1 ? "Reading the playlist: %zu video so far"
                            : "Reading the playlist: %zu videos so far",
          event.listed));
      break;
  }
}

void SettingDialog::OfferCurrentYtdlp() {
  const wxString text =
      offerText_ +
      "\n\nSites change every few weeks, and the yt-dlp in use is missing "
      "or more than a month old. The current one is downloaded from its "
      "publisher and checked against its signature.";
  // Cleared before the box opens, so that an offer is made once and the end of the next analysis
  // does not repeat it.
  offerText_.clear();
  if (!UserMessages::Get().Offer(text, kYtdlpCaption, kGetCurrentYtdlp, this)) {
    return;
  }
  const ToolUpdateOutcome outcome =
      ToolUpdateDialog::Run(this, analysis_.Tools(), analysis_.Proxy());
  // ToolUpdateProblems gets the whole outcome, while the retry below looks at the status of yt-dlp
  // alone, so the user can see a warning and still have the analysis run again.
  const std::string problems = ToolUpdateProblems(outcome);
  if (!problems.empty()) {
    UserMessages::Get().MessageBox(wxString::FromUTF8(problems), kYtdlpCaption,
                                   wxOK | wxICON_WARNING, this);
  }
  const InstallStatus ytdlp = outcome.ytdlp.status;
  if (ytdlp == InstallStatus::kInstalled || ytdlp == InstallStatus::kCurrent) {
    OnGetVideo();
  }
}

// Clears what the last result left. qualityChoice_ and choices_ are emptied together, because
// OnDownload uses the selection in the one as the index into the other.
void SettingDialog::StartAnalysisShown() {
  if (getVideoButton_ != nullptr) getVideoButton_->Enable(false);
  if (downloadButton_ != nullptr) downloadButton_->Enable(false);
  nameField_->Clear();
  qualityChoice_->Clear();
  choices_.clear();
  thumbnail_.clear();
  animation_->Show();
  animation_->Play();
}

void SettingDialog::ShowResult(const CjxGetVideoInfoCommandEvent& event) {
  // CallAfter keeps its own copies of the title and the playlist, so they outlast the event. The
  // fields stay as cleared at the start, so cancelling the list leaves New Task without a result.
  if (event.playlist) {
    // Not inside the analysis' event: the list is a modal dialog.
    CallAfter(&SettingDialog::ChoosePlaylistVideos, event.title,
              *event.playlist);
    return;
  }
  nameField_->SetValue(event.title);
  choices_ = event.choices;
  thumbnail_ = event.thumbnail;
  for (const StreamChoice& choice : choices_) {
    qualityChoice_->Append(choice.label);
  }
  qualityChoice_->SetSelection(0);
}

void SettingDialog::EndAnalysisShown() {
  if (getVideoButton_ != nullptr) getVideoButton_->Enable(true);
  if (downloadButton_ != nullptr) downloadButton_->Enable(true);
  animation_->Stop();
  hintCaption_->SetText(kHint);
  // Offered once the analysis has ended, so that it can run again.
  if (!offerText_.empty()) CallAfter(&SettingDialog::OfferCurrentYtdlp);
}

void SettingDialog::OnChooseFolder() {
  wxDirDialog chooser(this, "Select a output folder", folderField_->GetValue(),
                      0, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
  if (chooser.ShowModal() != wxID_OK) return;
  TakeFolder(chooser.GetPath());
}

// Slashes are unified before the check, so that C:\Videos is checked, shown and stored as
// C:/Videos. A refused folder changes neither the field nor the stored one.
void SettingDialog::TakeFolder(const wxString& chosen) {
  wxString folder = chosen;
  folder.Replace("\\", "/");
  const wxString problem = OutputFolderProblem(folder);
  if (!problem.empty()) {
    ShowMessage(problem);
    return;
  }
  folderField_->SetValue(folder);
  store_.SetLastOutputDir(folder);
}

void SettingDialog::OnDownload() {
  // Is wxNOT_FOUND, -1, when nothing is selected, as before the first analysis. NewTaskProblem is
  // told it together with the number of choices, and the index into choices_ below depends on such
  // a value having been refused.
  const int selection = qualityChoice_->GetSelection();
  const wxString problem =
      NewTaskProblem({urlField_->GetValue(), nameField_->GetValue(),
                      folderField_->GetValue(), selection, choices_.size()});
  if (!problem.empty()) {
    ShowMessage(problem);
    return;
  }
  // A name typed by the user is made safe like the analysed title: a "/"
  // would put the file into another folder or make it fail.
  confirmed_ = {
      TaskFromChoice(choices_[static_cast<size_t>(selection)],
                     StringUtil::CleanFileName(nameField_->GetValue()),
                     folderField_->GetValue(), thumbnail_, options_)};
  EndModal(kDownloadId);
}

// Runs the playlist dialog on top of this one. Cancelling it returns to New Task with the folder
// and options as they were; Download and Follow there end both dialogs.
void SettingDialog::ChoosePlaylistVideos(const wxString& title,
                                         const YtdlpPlaylist& playlist) {
  std::unique_ptr<wxBitmap> background(
      ImageUtil::NewBitmap(kTallDialogPicture, wxBITMAP_TYPE_PNG));
  if (background == nullptr) return;
  // Takes the address from the analysis, not from the field, which the user can edit while an
  // analysis runs. Without an archive the record is empty and no video counts as downloaded.
  PlaylistDialog dialog(title, playlist, folderField_->GetValue(), options_,
                        analysis_.Proxy(),
                        archive_ != nullptr ? archive_->Keys() : ArchiveKeys(),
                        analysis_.Address());
  dialog.SetDragHeight(kTallDialogDragHeight);
  if (!dialog.Create(background.release(), this, wxID_ANY, "Playlist")) return;
  const int ended = dialog.ShowModal();
  if (ended != PlaylistDialog::kDownloadId &&
      ended != PlaylistDialog::kFollowId) {
    return;
  }
  // Both results are copied, as the playlist dialog is gone when this method returns.
  confirmed_ = dialog.ConfirmedTasks();
  followed_ = dialog.Followed();
  // A follow also ends with kDownloadId, so only followed_ being set tells it from a plain
  // download.
  EndModal(kDownloadId);
}

// The Cancel button comes through here too. The analysis reports to this dialog, so it is
// cancelled and waited for before the dialog ends.
void SettingDialog::OnCloseButton() {
  analysis_.CancelAndWait();
  InfoDialog::OnCloseButton();
}

void SettingDialog::ShowMessage(const wxString& text) {
  UserMessages::Get().MessageBox(text, AppUtil::GetProductName(),
                                 wxOK | wxICON_INFORMATION, nullptr);
}
