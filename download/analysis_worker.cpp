/*
 * Finds out what can be downloaded from a watch address, on a thread of its own, and reports to
 * the registered dialog through queued events. StartAnalysisThread sets up the thread with
 * AnalyzeVideoProc as its work and the start and end callbacks around it. The engine is asked
 * first; when it returns no list, yt-dlp reads the page instead. Both ways put their results into
 * the same kind of event and poll AnalysisCancelRequested, and a cancelled analysis queues no
 * result. The picture is fetched only after the result has been queued.
 */
#include "analysis_worker.h"

#include <atomic>
#include <functional>
#include <string>

#include "clipcore.h"
#include "domain_config.h"
#include "file_util.h"
#include "proxy_record.h"
#include "string_util.h"
#include "task_thread.h"
#include "tool_check.h"
#include "user_messages.h"
#include "video_info_event.h"
#include "web_address.h"
#include "worker_flags.h"
#include "ytdlp_errors.h"
#include "ytdlp_runner.h"

namespace {

// Set and read by different threads, hence atomic. Each function that queues an event loads it
// once into a local, so that the null test and the use see the same pointer. Null means that
// events are dropped.
std::atomic<wxEvtHandler*> receiver{nullptr};

// Page texts are UTF-8 as a rule; other bytes are kept as Latin-1 rather
// than lost.
wxString FromPageBytes(const char* bytes) {
  if (bytes == nullptr) return wxString();
  const wxString text = wxString::FromUTF8(bytes);
  // FromUTF8 gives an empty string for invalid bytes, so an empty text from non-empty input marks
  // the failure. A lone byte 0xE9 is not valid UTF-8 and is read as the Latin-1 letter instead.
  return !text.empty() || *bytes == '\0' ? text
                                         : wxString(bytes, wxConvISO8859_1);
}

void QueueState(int state) {
  wxEvtHandler* dialog = receiver;
  if (dialog == nullptr) return;
  auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
  event->state = state;
  wxQueueEvent(dialog, event);
}

// A file that the address answers with is offered as the engine's only
// node, under the address itself; its name is the server's, so no label
// is added to it.
bool IsDirectFile(const VideoInfoNode& first, const std::string& address) {
  // The null test has to come before the comparison, which would otherwise read through a null
  // pointer.
  return first.next == nullptr && first.url != nullptr && first.url == address;
}

// The event gets its own copies of the node texts, so the caller may free the list as soon as this
// returns.
void QueueResult(const VideoInfoNode& first, const std::string& address,
                 const wxString& thumbnail) {
  wxEvtHandler* dialog = receiver;
  if (dialog == nullptr) return;
  auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
  event->state = CjxGetVideoInfoCommandEvent::kResult;
  event->title = StringUtil::CleanFileName(FromPageBytes(first.title));
  event->thumbnail = thumbnail;
  const bool direct = IsDirectFile(first, address);
  for (const VideoInfoNode* node = &first; node != nullptr; node = node->next) {
    const wxString label = FromPageBytes(node->label);
    // A file offered as it is keeps the server's name: nothing is added.
    event->choices.push_back({label, FromPageBytes(node->url),
                              FromPageBytes(node->extension),
                              direct ? wxString() : label, wxString()});
  }
  wxQueueEvent(dialog, event);
}

void QueueYtdlpResult(const YtdlpInfo& info, const wxString& thumbnail) {
  wxEvtHandler* dialog = receiver;
  if (dialog == nullptr) return;
  auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
  event->state = CjxGetVideoInfoCommandEvent::kResult;
  event->title = StringUtil::CleanFileName(wxString::FromUTF8(info.title));
  event->thumbnail = thumbnail;
  const wxString page = wxString::FromUTF8(info.pageUrl);
  for (const YtdlpChoice& choice : info.choices) {
    const wxString label = wxString::FromUTF8(choice.label);
    // Every choice carries the page address, not that of a stream, and is told apart by its format
    // in the last field. QueueResult leaves that field empty for the engine's choices.
    event->choices.push_back({label, page, wxString::FromUTF8(choice.extension),
                              label, wxString::FromUTF8(choice.format)});
  }
  wxQueueEvent(dialog, event);
}

const char* const kNetworkMessage =
    "Please make sure the network is connected and the URL is available!";

ProxySettings CurrentProxy() {
  return theDomainConfig != nullptr ? theDomainConfig->GetProxySettings()
                                    : ProxySettings();
}

void ShowInformation(const wxString& text) {
  ShowMessageLater(text, wxOK | wxICON_INFORMATION);
}

// yt-dlp is missing or could not read the page: when the one in use is
// missing or old, the New Task dialog offers a current one; else a daily
// check that is due starts.
void ShowYtdlpFailure(const wxString& text) {
  wxEvtHandler* dialog = receiver;
  // The text is shown in one way only: either it travels with the offer to the dialog, or it
  // appears as a message. Without a receiver it is always the message.
  if (dialog != nullptr && ShouldOfferCurrentYtdlp()) {
    auto* event = new CjxGetVideoInfoCommandEvent(EVT_VIDEO_INFO);
    event->state = CjxGetVideoInfoCommandEvent::kOfferYtdlp;
    event->message = text;
    wxQueueEvent(dialog, event);
    return;
  }
  ShowInformation(text);
  StartToolCheckIfDue();
}

// The engine found nothing: yt-dlp reads what today's sites serve.
void AnalyseWithYtdlpInstead(ClipcoreService& service,
                             const wxString& watchUrl) {
  const std::optional<std::string> address =
      clipcore::NormalizedWebAddress(watchUrl.utf8_string().c_str());
  if (!address) return ShowInformation(kNetworkMessage);
  if (YtdlpProgram().empty()) {
    return ShowYtdlpFailure(
        wxString(kNetworkMessage) +
        "\nyt-dlp, which reads the pages of today's video sites, was not "
        "found.");
  }
  const YtdlpAnalysis analysis = AnalyseWithYtdlp(
      *address, CurrentProxy(), [] { return AnalysisCancelRequested.load(); },
      kAnalysisTimeLimit);
  // The flag is tested again because a cancel may come after yt-dlp has ended by itself; its
  // result is then dropped without a message.
  if (analysis.cancelled || AnalysisCancelRequested) return;
  if (!analysis.ran) {
    return ShowInformation(wxString(kNetworkMessage) +
                           "\nyt-dlp could not be started.");
  }
  // yt-dlp ran but gave nothing to choose from. The log gets its error text, while the user gets a
  // message made from the whole analysis and the version in use.
  if (analysis.info.choices.empty()) {
    FileUtil::WriteLog("yt-dlp: " +
                       wxString::FromUTF8(LoggableYtdlpError(analysis.error)));
    return ShowYtdlpFailure(
        wxString::FromUTF8(YtdlpFailureMessage(analysis, YtdlpVersion())));
  }
  const wxString thumbnail =
      ThumbnailNameFor(wxString::FromUTF8(analysis.info.pageUrl));
  // Queued before the picture is fetched, so that the choices need not wait for it. The picture
  // file may therefore still be missing when the dialog handles the event.
  QueueYtdlpResult(analysis.info, thumbnail);
  if (analysis.info.thumbnailUrl.empty()) return;
  const ProxyRecord proxy;
  service.DownloadFile(&service, analysis.info.thumbnailUrl.c_str(),
                       FileUtil::GetThumbnailPath(thumbnail).wc_str(), 0,
                       proxy.Get(), nullptr, nullptr);
}

}  // namespace

void SetAnalysisReceiver(wxEvtHandler* dialog) {
  receiver = dialog;
}

wxString ThumbnailNameFor(const wxString& watchUrl) {
  wxString id;
  const int marker = watchUrl.Find("v=");
  if (marker != wxNOT_FOUND) {
    // The id runs from the marker to the next "&", and each character other than an ASCII letter,
    // a digit, "-" or "_" becomes "_": "v=ab.c&t=5" gives "ab_c".
    for (const wxUniChar c : watchUrl.Mid(marker + 2).BeforeFirst('&')) {
      const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
      id += safe ? c : wxUniChar('_');
    }
  }
  if (!id.empty()) return id;
  // Reached when there is no marker or nothing follows it. The hash is the same for equal
  // addresses within one run, so every caller gets the same name; it is padded to 16 hexadecimal
  // digits.
  const size_t hash = std::hash<std::string>()(watchUrl.utf8_string());
  return wxString::Format("clip-%016zx", hash);
}

int AnalyzeVideoProc(void* userData) {
  const wxString watchUrl = *static_cast<const wxString*>(userData);
  const std::string address = watchUrl.utf8_string();
  ClipcoreService* service = CreateClipcoreService();
  if (service == nullptr) return 0;
  const ProxyRecord proxy;
  VideoInfoNode* list = service->GetVideoInfo(
      service, address.c_str(), proxy.Get(), nullptr, OnAnalysisProgress);
  // Tested before the list, since a call that was aborted may also return none, and that must not
  // start yt-dlp.
  if (AnalysisCancelRequested) {
    service->FreeVideoInfo(service, list);
  } else if (list == nullptr) {
    AnalyseWithYtdlpInstead(*service, watchUrl);
  } else {
    const wxString thumbnail = ThumbnailNameFor(watchUrl);
    QueueResult(*list, address, thumbnail);
    // Freed only after QueueResult has copied the texts. The download below works from the address
    // and needs no node.
    service->FreeVideoInfo(service, list);
    const wxString path = FileUtil::GetThumbnailPath(thumbnail);
    service->DownloadThumbnail(service, address.c_str(), proxy.Get(),
                               path.wc_str());
  }
  FreeClipcoreService(service);
  return 0;
}

void OnAnalysisStart(void*) {
  AnalysisFinished = false;
  QueueState(CjxGetVideoInfoCommandEvent::kStarted);
}

void OnAnalysisEnd(void*) {
  // The event goes out before the flag is raised, so whoever waits for AnalysisFinished knows that
  // this function has nothing more to queue.
  QueueState(CjxGetVideoInfoCommandEvent::kEnded);
  AnalysisFinished = true;
}

int OnAnalysisProgress(void*, double, double, int) {
  // The engine calls this as it works, and the answer is how a cancel reaches it; the byte counts
  // are not used.
  return AnalysisCancelRequested ? PROGRESS_ABORT : PROGRESS_CONTINUE;
}

bool StartAnalysisThread(wxString* watchUrl) {
  auto* thread = new TaskThread(watchUrl, AnalyzeVideoProc, OnAnalysisStart,
                                OnAnalysisEnd);
  if (thread->Create() == wxTHREAD_NO_ERROR &&
      thread->Run() == wxTHREAD_NO_ERROR) {
    return true;
  }
  // Deleted here only when the thread did not start; after a successful Run the pointer is not
  // touched again. The address is freed on neither path and stays the caller's.
  delete thread;
  return false;
}
