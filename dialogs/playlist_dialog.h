// PlaylistDialog: the videos of a playlist that New Task analysed, each
// with a check box (all checked at first but those downloaded before,
// which "Show downloaded" lists), and one quality for them all.
// Download makes a task of each checked video, in a folder named after the
// playlist below New Task's folder, with the options New Task had or
// Options changed, and ends with kDownloadId; Follow does the same and
// also follows the playlist, its videos listed now known to it, and ends
// with kFollowId; Cancel and closing end with 0. GUI thread.
#ifndef DIALOGS_PLAYLIST_DIALOG_H
#define DIALOGS_PLAYLIST_DIALOG_H

#include <optional>
#include <vector>

#include "dialogs/info_dialog.h"
#include "tasks/download_archive.h"
#include "tasks/subscription.h"
#include "tasks/task_info.h"
#include "tasks/ytdlp_info.h"

class PlaylistEntryList;
class wxChoice;

class PlaylistDialog : public InfoDialog {
 public:
  enum Id {
    kDownloadId = 1012,
    kCancelId = 1013,
    kSelectAllId = 1014,
    kSelectNoneId = 1015,
    kOptionsId = 1018,
    kShowDownloadedId = 1019,
    kFollowId = 1020
  };

  // playlistTitle is already safe as a file name; folder is where the
  // playlist's folder goes; options, those of the videos' tasks until the
  // user changes them; the pictures come through proxy; downloaded, the
  // record of what was downloaded before.
  // address is what was analysed, which Follow follows.
  PlaylistDialog(wxString playlistTitle, YtdlpPlaylist playlist,
                 wxString folder, DownloadOptions options, ProxySettings proxy,
                 ArchiveKeys downloaded = ArchiveKeys(),
                 wxString address = wxString());

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxString& title,
              const wxPoint& pos = wxDefaultPosition) override;
  void OnDownload();
  void OnFollow();
  // The tasks that Download or Follow confirmed; none until then.
  const std::vector<TaskInfo>& ConfirmedTasks() const { return confirmed_; }
  // What Follow followed; nothing until then.
  const std::optional<Subscription>& Followed() const { return followed_; }

  PlaylistEntryList* GetEntryList() const { return entries_; }
  wxChoice* GetQualityChoice() const { return qualityChoice_; }

 private:
  void CreateControls();
  Quality ChosenQuality() const;
  void OnButton(wxCommandEvent& event);
  void ShowMessage(const wxString& text);
  // The checked videos' tasks into the playlist's folder, which is
  // returned; empty, after telling the user, when that cannot be.
  wxString Confirm(bool noneChecked);

  const wxString playlistTitle_;
  const YtdlpPlaylist playlist_;
  const wxString folder_;
  DownloadOptions options_;
  const ProxySettings proxy_;
  const ArchiveKeys downloaded_;
  PlaylistEntryList* entries_ = nullptr;
  wxChoice* qualityChoice_ = nullptr;
  const wxString address_;
  std::vector<TaskInfo> confirmed_;
  std::optional<Subscription> followed_;
};

#endif
