/*
 * Finds out what can be downloaded from an address, on a thread of its own, and posts the findings
 * to a receiver as events. Start stores the address and launches Analyse, which asks the engine
 * first and turns to yt-dlp when the engine returns nothing. Choices, a playlist or a failure
 * message follow, and the thumbnail is fetched once the choices are queued. Stopping is
 * cooperative: CancelAndWait sets a flag that the callbacks and the steps between long calls read,
 * then waits for running_ to clear.
 */
#include "intake/analysis_run.h"

#include <wx/time.h>
#include <wx/utils.h>

#include <atomic>
#include <functional>
#include <string>

#include "clipcore.h"
#include "core/file_util.h"
#include "core/string_util.h"
#include "core/user_messages.h"
#include "intake/intake_request.h"
#include "intake/video_info_event.h"
#include "tasks/proxy_record.h"
#include "tasks/task_thread.h"
#include "tasks/tool_check.h"
#include "tasks/ytdlp_errors.h"
#include "tasks/ytdlp_runner.h"
#include "web/web_address.h"

namespace {

constexpr std::int64_t kListingReportMs = 250;

// Page texts are UTF-8 as a rule; other bytes are kept as Latin-1 rather
// than lost.
wxString FromPageBytes(const char* bytes) {
  if (bytes == nullptr) return wxString();
  const wxString text = wxString::FromUTF8(bytes);
  // FromUTF8 returns an empty string for invalid bytes, so an empty result from non-empty input
  // means the bytes are not UTF-8; a lone byte E9 then becomes "é".
  return !text.empty() || *bytes == '\0' ? text
                                         : wxString(bytes, wxConvISO8859_1);
}

// wxQueueEvent takes ownership of the event and may be called from a worker thread, so nothing
// here deletes it. Without a dialog no event is made.
void QueueState(wxEvtHandler* dialog, int state) {
  if (dialog == nullptr) return;
  auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
  event->state = state;
  wxQueueEvent(dialog, event);
}

// A file that the address answers with is offered as the engine's only
// node, under the address itself; its name is the server's, so no label
// is added to it.
bool IsDirectFile(const VideoInfoNode& first, const std::string& address) {
  return first.next == nullptr && first.url != nullptr && first.url == address;
}

// Copies the engine's strings into the event, so the caller may free the list as soon as this
// returns.
void QueueResult(wxEvtHandler* dialog, const VideoInfoNode& first,
                 const std::string& address, const wxString& thumbnail) {
  if (dialog == nullptr) return;
  auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
  event->state = CjxGetVideoInfoCommandEvent::kResult;
  event->title = StringUtil::CleanFileName(FromPageBytes(first.title));
  event->thumbnail = thumbnail;
  const bool direct = IsDirectFile(first, address);
  for (const VideoInfoNode* node = &first; node != nullptr; node = node->next) {
    const wxString label = FromPageBytes(node->label);
    const wxString extension = FromPageBytes(node->extension);
    // A file offered as it is keeps the server's name: nothing is added.
    event->choices.push_back(
        {label, FromPageBytes(node->url), extension,
         direct ? wxString() : TypeForLabel(label, extension), wxString(),
         wxString(), direct ? wxString() : wxString::FromUTF8(address)});
  }
  wxQueueEvent(dialog, event);
}

void QueueYtdlpResult(wxEvtHandler* dialog, const YtdlpInfo& info,
                      const wxString& thumbnail) {
  if (dialog == nullptr) return;
  auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
  event->state = CjxGetVideoInfoCommandEvent::kResult;
  event->title = StringUtil::CleanFileName(wxString::FromUTF8(info.title));
  event->thumbnail = thumbnail;
  const wxString page = wxString::FromUTF8(info.pageUrl);
  for (const YtdlpChoice& choice : info.choices) {
    const wxString label = wxString::FromUTF8(choice.label);
    const wxString extension = wxString::FromUTF8(choice.extension);
    // Each choice carries the page's address, not that of a media file; the format string is what
    // yt-dlp needs to tell them apart.
    event->choices.push_back({label, page, extension,
                              TypeForLabel(label, extension),
                              wxString::FromUTF8(choice.format),
                              wxString::FromUTF8(info.archiveKey)});
  }
  wxQueueEvent(dialog, event);
}

void QueuePlaylist(wxEvtHandler* receiver, const YtdlpPlaylist& playlist) {
  if (receiver == nullptr) return;
  auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
  event->state = CjxGetVideoInfoCommandEvent::kResult;
  event->title = StringUtil::CleanFileName(wxString::FromUTF8(playlist.title));
  event->playlist = playlist;
  wxQueueEvent(receiver, event);
}

const char* const kNetworkMessage =
    "Please make sure the network is connected and the URL is available!";

void ShowInformation(const wxString& text) {
  ShowMessageLater(text, wxOK | wxICON_INFORMATION);
}

// yt-dlp is missing or could not read the page: when the one in use is
// missing or old, the New Task dialog offers a current one; else a daily
// check that is due starts.
void ShowYtdlpFailure(const AnalysisRun& run, const wxString& text) {
  wxEvtHandler* dialog = run.Receiver();
  // The offer carries the text itself, so neither the separate message nor the daily check follows
  // it.
  if (dialog != nullptr && ShouldOfferCurrentYtdlp()) {
    auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
    event->state = CjxGetVideoInfoCommandEvent::kOfferYtdlp;
    event->message = text;
    wxQueueEvent(dialog, event);
    return;
  }
  ShowInformation(text);
  run.Tools().StartIfDue(run.Proxy());
}

// Tells the dialog how many videos are listed, a few times a second.
std::function<void(std::size_t)> ListingReporter(wxEvtHandler* dialog) {
  // lastMs lives in the closure and starts at 0, so the first report goes out at once; of later
  // ones 100, 200 and 300 ms after it, just the last is sent.
  return [dialog, lastMs = std::int64_t{0}](std::size_t listed) mutable {
    const std::int64_t nowMs = wxGetLocalTimeMillis().GetValue();
    if (dialog == nullptr || nowMs - lastMs < kListingReportMs) return;
    lastMs = nowMs;
    auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
    event->state = CjxGetVideoInfoCommandEvent::kListing;
    event->listed = listed;
    wxQueueEvent(dialog, event);
  };
}

// The engine found nothing: yt-dlp reads what today's sites serve.
void AnalyseWithYtdlpInstead(const AnalysisRun& run, ClipcoreService& service,
                             const wxString& watchUrl) {
  const std::optional<std::string> address =
      clipcore::NormalizedWebAddress(watchUrl.utf8_string().c_str());
  if (!address) return ShowInformation(kNetworkMessage);
  if (YtdlpProgram().empty()) {
    return ShowYtdlpFailure(
        run,
        wxString(kNetworkMessage) +
            "\nyt-dlp, which reads the pages of today's video sites, was not "
            "found.");
  }
  const YtdlpAnalysis analysis = AnalyseWithYtdlp(
      *address, run.Proxy(), [&run] { return run.IsCancelled(); },
      kAnalysisTimeLimit, run.ListsPlaylists(),
      ListingReporter(run.Receiver()));
  // Checked before the failure cases, so a stopped run ends without a message.
  if (analysis.cancelled || run.IsCancelled()) return;
  if (!analysis.ran) {
    return ShowInformation(wxString(kNetworkMessage) +
                           "\nyt-dlp could not be started.");
  }
  // A playlist without entries is passed over, and the choices below decide.
  if (analysis.playlist && !analysis.playlist->entries.empty()) {
    return QueuePlaylist(run.Receiver(), *analysis.playlist);
  }
  if (analysis.info.choices.empty()) {
    FileUtil::WriteLog("yt-dlp: " +
                       wxString::FromUTF8(LoggableYtdlpError(analysis.error)));
    return ShowYtdlpFailure(
        run, wxString::FromUTF8(YtdlpFailureMessage(analysis, YtdlpVersion())));
  }
  const wxString thumbnail =
      ThumbnailNameFor(wxString::FromUTF8(analysis.info.pageUrl));
  QueueYtdlpResult(run.Receiver(), analysis.info, thumbnail);
  if (analysis.info.thumbnailUrl.empty()) return;
  const ProxyRecord proxy(run.Proxy());
  // The choices are already queued, so the result of this download is not looked at: a missing
  // picture does not fail the analysis.
  service.DownloadFile(&service, analysis.info.thumbnailUrl.c_str(),
                       FileUtil::GetThumbnailPath(thumbnail).wc_str(), 0,
                       proxy.Get(), nullptr, nullptr);
}

int OnAnalysisProgress(void* userData, double, double, int) {
  return static_cast<const AnalysisRun*>(userData)->IsCancelled()
             ? PROGRESS_ABORT
             : PROGRESS_CONTINUE;
}

}  // namespace

// Makes a file name from the text between the first "v=" and the next "&", turning characters
// other than ASCII letters, digits, "-" and "_" into "_": "v=ab.c&t=5" gives "ab_c". No slash or
// dot of the address can reach the name.
wxString ThumbnailNameFor(const wxString& watchUrl) {
  wxString id;
  const int marker = watchUrl.Find("v=");
  if (marker != wxNOT_FOUND) {
    for (const wxUniChar c : watchUrl.Mid(marker + 2).BeforeFirst('&')) {
      const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
      id += safe ? c : wxUniChar('_');
    }
  }
  if (!id.empty()) return id;
  // Without an id the address is hashed to 16 hex digits. std::hash promises equal results just
  // within one run of the program, so the name is no lasting key.
  const size_t hash = std::hash<std::string>()(watchUrl.utf8_string());
  return wxString::Format("clip-%016zx", hash);
}

AnalysisRun::AnalysisRun(wxEvtHandler* receiver, const SessionProxy& proxy,
                         ToolCheck& tools)
    : receiver_(receiver), proxy_(proxy), tools_(tools) {}

AnalysisRun::~AnalysisRun() {
  // The thread works on this object through a bare pointer, so it must have ended before the
  // members go.
  CancelAndWait();
}

// False means that a run is still going or that the thread could not be started. The members are
// set before the thread runs because Analyse reads them.
bool AnalysisRun::Start(const wxString& address, bool listPlaylists) {
  if (running_) return false;
  // Clone makes a deep copy, so the caller's string and the thread's share no buffer.
  address_ = address.Clone();
  listPlaylists_ = listPlaylists;
  // The flag stays set after CancelAndWait; without this reset the next run would stop at once.
  cancelled_ = false;
  auto* thread = new TaskThread(this, Analyse, OnStart, OnEnd);
  if (thread->Create() == wxTHREAD_NO_ERROR &&
      thread->Run() == wxTHREAD_NO_ERROR) {
    return true;
  }
  delete thread;
  return false;
}

// The address as OpenRequestFor gives it, or the stored text when that reports a problem.
wxString AnalysisRun::Address() const {
  const IntakeRequest web = OpenRequestFor(address_);
  return web.problem.empty() ? web.address : address_;
}

void AnalysisRun::CancelAndWait() {
  cancelled_ = true;
  while (running_) wxMilliSleep(10);
}

int AnalysisRun::Analyse(void* userData) {
  auto& run = *static_cast<AnalysisRun*>(userData);
  const std::string address = run.address_.utf8_string();
  ClipcoreService* service = CreateClipcoreService();
  if (service == nullptr) return 0;
  const ProxyRecord proxy(run.Proxy());
  VideoInfoNode* list = service->GetVideoInfo(
      service, address.c_str(), proxy.Get(), &run, OnAnalysisProgress);
  // Cancellation is looked at before the empty result, so that a stopped run does not go on to
  // yt-dlp. The list may be null here, which FreeVideoInfo accepts.
  if (run.IsCancelled()) {
    service->FreeVideoInfo(service, list);
  } else if (list == nullptr) {
    AnalyseWithYtdlpInstead(run, *service, run.address_);
  } else {
    const wxString thumbnail = ThumbnailNameFor(run.address_);
    // Queued before the picture is downloaded, so the choices need not wait for it; the file named
    // in the event may not exist yet when the event arrives.
    QueueResult(run.receiver_, *list, address, thumbnail);
    service->FreeVideoInfo(service, list);
    const wxString path = FileUtil::GetThumbnailPath(thumbnail);
    service->DownloadThumbnail(service, address.c_str(), proxy.Get(),
                               path.wc_str());
  }
  FreeClipcoreService(service);
  return 0;
}

void AnalysisRun::OnStart(void* userData) {
  auto& run = *static_cast<AnalysisRun*>(userData);
  run.running_ = true;
  QueueState(run.receiver_, CjxGetVideoInfoCommandEvent::kStarted);
}

void AnalysisRun::OnEnd(void* userData) {
  auto& run = *static_cast<AnalysisRun*>(userData);
  QueueState(run.receiver_, CjxGetVideoInfoCommandEvent::kEnded);
  // This has to be the last touch: once running_ is false, CancelAndWait can return and the run be
  // destroyed, so the end event is queued first.
  run.running_ = false;
}
