/*
 * Lets the user pick videos of an analysed playlist and turns the checked ones into tasks. Create
 * builds the controls; from then on the entry list holds the check marks and the choice box the
 * quality. Download and Follow both pass through Confirm, which reads these, gets the folder and
 * fills confirmed_; an empty folder from it keeps the dialog open. The caller reads the tasks and
 * the subscription after the modal loop has ended, so the dialog object must outlive ShowModal.
 */
#include "playlist_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datetime.h>
#include <wx/settings.h>

#include "core/app_util.h"
#include "core/user_messages.h"
#include "download_options_dialog.h"
#include "playlist_entry_list.h"
#include "tasks/domain_config.h"
#include "tasks/playlist_tasks.h"
#include "tasks/quality_choice.h"
#include "tasks/ytdlp_runner.h"
#include "window/base/layout_units.h"

namespace {

constexpr int kMargin = 20;
constexpr int kListTop = 62;
constexpr int kListHeight = 250;
constexpr int kChoiceRowY = 322;
constexpr int kEndRowY = 368;
constexpr int kEndButtonWidth = 90;
constexpr int kSwitchWidth = 140;
constexpr int kFollowWidth = 80;

}  // namespace

PlaylistDialog::PlaylistDialog(wxString playlistTitle, YtdlpPlaylist playlist,
                               wxString folder, DownloadOptions options,
                               ProxySettings proxy, ArchiveKeys downloaded,
                               wxString address)
    : playlistTitle_(std::move(playlistTitle)),
      playlist_(std::move(playlist)),
      folder_(std::move(folder)),
      options_(std::move(options)),
      proxy_(std::move(proxy)),
      downloaded_(std::move(downloaded)),
      address_(std::move(address)) {}

bool PlaylistDialog::Create(wxBitmap* background, wxWindow* parent,
                            wxWindowID id, const wxString& title,
                            const wxPoint& pos) {
  if (!InfoDialog::Create(background, parent, id, title, pos)) return false;
  CreateControls();
  SetFirstField(entries_);
  Bind(wxEVT_BUTTON, &PlaylistDialog::OnButton, this);
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  return true;
}

void PlaylistDialog::CreateControls() {
  const int width = LayoutSizeOf(*background_).x;
  const wxFont heading =
      wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  const std::size_t count = playlist_.entries.size();
  // The list is made before the caption because the caption's text and width depend on its
  // DownloadedCount. It gets all entries and the record, and hides the downloaded ones itself.
  entries_ = new PlaylistEntryList(
      this, FromLayout(this, wxPoint(kMargin, kListTop)),
      FromLayout(this, wxSize(width - 2 * kMargin, kListHeight)),
      playlist_.entries, proxy_, downloaded_);
  const std::size_t before = entries_->DownloadedCount();
  wxString caption = wxString::Format(
      count == 1 ? "%s: %zu video" : "%s: %zu videos", playlistTitle_, count);
  if (before > 0) caption += wxString::Format(", %zu downloaded", before);
  // Leaves room for the check box on the same line: at a width of 450 with some videos downloaded,
  // the caption spans 20 to 290 and the box starts at 300; with none downloaded the caption runs
  // to 430.
  const int captionWidth =
      width - 2 * kMargin - (before > 0 ? kSwitchWidth : 0);
  AddCaption(caption,
             FittingFont(heading, std::vector<wxString>{caption},
                         wxSize(captionWidth, 20)),
             wxRect(kMargin, 36, captionWidth, 20));
  if (before > 0) {
    auto* showDownloaded = new wxCheckBox(
        this, kShowDownloadedId, "Show downloaded",
        FromLayout(this, wxPoint(width - kMargin - kSwitchWidth + 10, 34)));
    // Read where it stands: above the list.
    showDownloaded->MoveBeforeInTabOrder(entries_);
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent& event) {
          entries_->ShowDownloaded(event.IsChecked());
        },
        kShowDownloadedId);
  }
  new wxButton(this, kSelectAllId, "Select all",
               FromLayout(this, wxPoint(kMargin, kChoiceRowY)));
  new wxButton(this, kSelectNoneId, "Select none",
               FromLayout(this, wxPoint(kMargin + 100, kChoiceRowY)));
  const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  AddCaption("Quality:", normal, wxRect(width - 210, kChoiceRowY + 4, 60, 20));
  qualityChoice_ = new wxChoice(
      this, wxID_ANY, FromLayout(this, wxPoint(width - 150, kChoiceRowY)),
      FromLayout(this, wxSize(130, -1)));
  // Filled in the order of AllQualities, since ChosenQuality uses the selection as an index into
  // it. The first is selected at once, so there is a valid index from the start.
  for (const Quality quality : AllQualities()) {
    qualityChoice_->Append(QualityCaption(quality));
  }
  qualityChoice_->SetSelection(0);
  new wxButton(this, kOptionsId, "Options",
               FromLayout(this, wxPoint(kMargin, kEndRowY)));
  // Counted from the right edge: at a width of 450 Download starts at 210, Cancel at 321 and
  // Follow at 119, which leaves 11 units between an 80 wide Follow and Download.
  const int downloadX = width - 60 - 2 * kEndButtonWidth;
  if (!address_.empty()) {
    AddButton("image/base/follow", kFollowId,
              wxPoint(downloadX - kFollowWidth - 11, kEndRowY), "Follow");
  }
  AddButton("image/base/download", kDownloadId, wxPoint(downloadX, kEndRowY),
            "Download");
  AddButton("image/base/cancel", kCancelId,
            wxPoint(downloadX + kEndButtonWidth + 21, kEndRowY), "Cancel");
}

void PlaylistDialog::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kSelectAllId:
    case kSelectNoneId:
      entries_->CheckAll(event.GetId() == kSelectAllId);
      break;
    case kDownloadId:
      OnDownload();
      break;
    case kFollowId:
      OnFollow();
      break;
    case kCancelId:
      OnCloseButton();
      break;
    case kOptionsId:
      // An empty answer keeps the options as they were. Changed ones stay in this dialog's own
      // copy and go into the tasks made by Confirm and into the subscription.
      if (const std::optional<DownloadOptions> chosen =
              DownloadOptionsDialog::Ask(this, "Options", options_)) {
        options_ = *chosen;
      }
      break;
    default:
      // Create binds this handler without an id, so it also sees the close button of the base;
      // skipping passes that on to the base's handlers.
      event.Skip();
  }
}

// An empty result means that nothing was confirmed. The test for an empty choice comes before
// MakePlaylistFolder is called, so Download with nothing checked touches no folder.
wxString PlaylistDialog::Confirm(bool noneChecked) {
  const std::vector<YtdlpEntry> chosen = entries_->CheckedEntries();
  if (chosen.empty() && !noneChecked) {
    ShowMessage("Please choose at least one video!");
    return wxString();
  }
  const wxString folder = MakePlaylistFolder(folder_, playlistTitle_);
  if (folder.empty()) {
    ShowMessage("The folder is unwritable, please choose another one!");
    return wxString();
  }
  confirmed_ = PlaylistTasks(chosen, ChosenQuality(), FfmpegAvailable(), folder,
                             options_);
  return folder;
}

Quality PlaylistDialog::ChosenQuality() const {
  return AllQualities()[static_cast<std::size_t>(
      qualityChoice_->GetSelection())];
}

void PlaylistDialog::OnDownload() {
  if (!Confirm(false).empty()) EndModal(kDownloadId);
}

// Nothing checked still follows: only what comes later is downloaded.
void PlaylistDialog::OnFollow() {
  const wxString folder = Confirm(true);
  if (folder.empty()) return;
  Subscription followed;
  followed.address = address_;
  followed.title = playlistTitle_;
  followed.folder = folder;
  followed.quality = ChosenQuality();
  followed.options = options_;
  followed.lastCheck = static_cast<std::int64_t>(wxDateTime::Now().GetTicks());
  followed.listedBefore = true;
  followed.result = NewVideosText(confirmed_.size());
  // Every listed video becomes known, also the unchecked and the hidden ones, so that a video the
  // user passed over is not taken for a new one later.
  for (const YtdlpEntry& entry : playlist_.entries) {
    followed.known.insert(KnownKeyOf(entry));
  }
  followed_ = std::move(followed);
  EndModal(kFollowId);
}

void PlaylistDialog::ShowMessage(const wxString& text) {
  UserMessages::Get().MessageBox(text, AppUtil::GetProductName(),
                                 wxOK | wxICON_INFORMATION, this);
}
