/*
 * Carries one add from its address to its tasks without a dialog. Start begins the analysis, whose
 * events come to OnVideoInfo; a result is turned into tasks for take_, and the end of the analysis
 * is passed to ended_. A single video and a playlist part ways in TakeResult.
 */
#include "unattended_add.h"

#include "core/user_messages.h"
#include "tasks/domain_config.h"
#include "tasks/new_task_check.h"
#include "tasks/playlist_tasks.h"
#include "tasks/quality_choice.h"
#include "tasks/stream_choice.h"
#include "tasks/ytdlp_runner.h"

UnattendedAdd::UnattendedAdd(AddRequest request, const DomainConfig& store,
                             const DownloadArchive& archive,
                             const SessionProxy& proxy, ToolCheck& tools,
                             const DownloadOptions& defaults, TaskTaker take,
                             EndHandler ended)
    : request_(std::move(request)),
      store_(store),
      archive_(archive),
      take_(std::move(take)),
      ended_(std::move(ended)),
      options_(defaults),
      analysis_(this, proxy, tools) {
  // Bound in the constructor, so the handler is in place before Start can lead to an event.
  Bind(EVT_VIDEO_INFO, &UnattendedAdd::OnVideoInfo, this);
}

bool UnattendedAdd::Start() {
  return analysis_.Start(request_.address, true);
}

void UnattendedAdd::OnVideoInfo(CjxGetVideoInfoCommandEvent& event) {
  switch (event.state) {
    case CjxGetVideoInfoCommandEvent::kResult:
      TakeResult(event);
      break;
    case CjxGetVideoInfoCommandEvent::kOfferYtdlp:
      // No dialog to offer a current yt-dlp in: the failure is told.
      ShowMessageLater(event.message, wxOK | wxICON_INFORMATION);
      break;
    case CjxGetVideoInfoCommandEvent::kEnded:
      ended_(this);
      break;
    default:
      break;
  }
}

wxString UnattendedAdd::Folder() const {
  // Looked up when the tasks are made, so a request without a folder follows the store's value at
  // that moment.
  return !request_.folder.empty() ? request_.folder : store_.GetLastOutputDir();
}

void UnattendedAdd::TakeResult(const CjxGetVideoInfoCommandEvent& event) {
  if (event.playlist) return TakePlaylist(event.title, *event.playlist);
  // ChoiceForQuality's result is used as an index, so an empty list has to be turned away first.
  if (event.choices.empty()) return;
  const StreamChoice& choice =
      event.choices[ChoiceForQuality(event.choices, request_.quality)];
  take_({TaskFromChoice(choice, event.title, Folder(), event.thumbnail,
                        options_)});
}

void UnattendedAdd::TakePlaylist(const wxString& title,
                                 const YtdlpPlaylist& playlist) {
  const std::vector<YtdlpEntry> entries =
      NotDownloaded(playlist.entries, archive_.Keys());
  // With each video already in the archive there is nothing to take, and no folder is made.
  if (entries.empty()) return;
  const wxString folder = MakePlaylistFolder(Folder(), title);
  // An empty path means the folder could not be made; the user is told and no task is taken.
  if (folder.empty()) {
    ShowMessageLater(OutputFolderProblem(Folder() + "/" + title),
                     wxOK | wxICON_INFORMATION);
    return;
  }
  take_(PlaylistTasks(entries, request_.quality, FfmpegAvailable(), folder,
                      options_));
}
