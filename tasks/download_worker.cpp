#include "tasks/download_worker.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "clipcore.h"
#include "core/file_util.h"
#include "core/window_ids.h"
#include "download_report_event.h"
#include "platform/child_process.h"
#include "tasks/domain_config.h"
#include "tasks/download_task.h"
#include "tasks/progress_format.h"
#include "tasks/proxy_record.h"
#include "tasks/stream_choice.h"
#include "tasks/task_thread.h"
#include "tasks/ytdlp_errors.h"
#include "tasks/ytdlp_runner.h"
#include "web/web_page.h"
#include "ytdlp_plan.h"

namespace {

constexpr std::int64_t kReportIntervalMs = 100;

// DownloadJob: what a task's download thread works from: the task as it
// was when the thread started, the control block it shares with the
// manager, and the thread's own progress state.
struct DownloadJob {
  DownloadJob(const DownloadTask& from, DownloadThreads& owner)
      : threads(owner),
        task(from.info),
        url(from.info.url),
        filePath(from.FilePath()),
        control(from.control) {}

  bool IsYtdlpJob() const { return task.IsYtdlpTask(); }
  TaskStatus Status() const { return control->status; }

  DownloadThreads& threads;
  const TaskInfo task;
  // The stream's address, which a refresh from its page replaces.
  wxString url;
  const wxString filePath;
  const std::shared_ptr<TaskControl> control;

  SpeedSample sample;
  std::optional<TransferRate> rate;
  std::int64_t lastReportMs = 0;
  // Where the current transfer began.
  bool transferStarted = false;
  std::uint64_t transferStartBytes = 0;
  // The address was asked for again in this start.
  bool refreshed = false;
};

int OnDownloadProgress(void* userData, double downloadedBytes,
                       double totalBytes, int reserved);

DownloadReportEvent* NewReport(const DownloadJob& job, int kind) {
  auto* event =
      new DownloadReportEvent(EVT_DOWNLOAD_REPORT, WindowId::kDownloadList);
  event->taskId = job.task.id.Clone();
  event->kind = kind;
  return event;
}

void QueueReport(const DownloadJob& job, int kind,
                 const wxString& text = wxString()) {
  DownloadReportEvent* event = NewReport(job, kind);
  event->SetString(text.Clone());
  wxQueueEvent(&job.threads.Reports(), event);
}

void QueueProgress(const DownloadJob& job, std::uint64_t downloaded,
                   std::uint64_t total) {
  DownloadReportEvent* event = NewReport(job, kReportProgress);
  event->downloaded = downloaded;
  event->total = total;
  if (job.rate) {
    event->bytesPerSecond = static_cast<std::int64_t>(job.rate->bytesPerSecond);
    event->secondsLeft = job.rate->secondsLeft.value_or(-1);
  }
  wxQueueEvent(&job.threads.Reports(), event);
}

// total: the file's whole size, when known; kept with the text, in the
// same write.
void StoreProcess(const DownloadJob& job, const wxString& text,
                  std::uint64_t total = 0) {
  if (job.control->removed) return;
  job.threads.Store().SetProcess(
      job.task.id, text,
      total > 0
          ? wxString::Format("%llu", static_cast<unsigned long long>(total))
          : wxString());
}

// "Finished [file name] [0]" (and why it began again, when it did), or
// "Fail [file name] [result] cause".
void WriteResultLog(const char* word, const wxString& path, int result,
                    const wxString& cause = wxString()) {
  // yt-dlp names its file with the system's separators.
  const wxString name = wxFileName(path).GetFullName();
  FileUtil::WriteLog(
      cause.empty()
          ? wxString::Format("%s [%s] [%d]", word, name, result)
          : wxString::Format("%s [%s] [%d] %s", word, name, result, cause));
}

// The one place a task becomes finished: its thread saw the whole file.
// Stored first: whoever sees the task finished finds it so in the list.
void MarkFinished(DownloadJob& job) {
  wxLogNull quiet;
  const wxULongLong size = wxFileName::GetSize(job.filePath);
  StoreProcess(job, kStoredCompletion,
               size == wxInvalidSize ? 0 : size.GetValue());
  job.control->status = TaskStatus::kFinished;
  QueueReport(job, kReportFinished);
}

bool ShouldStop(const DownloadJob& job) {
  return job.threads.IsStopping() || job.control->removed ||
         job.Status() != TaskStatus::kDownloading;
}

// Waits before a retry; false when the task was stopped meanwhile.
bool WaitBeforeRetry(const DownloadJob& job, int attempt) {
  const auto wait = job.threads.Retries().firstWait * (1 << attempt);
  const auto until = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < until) {
    if (ShouldStop(job)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return !ShouldStop(job);
}

// Told when a start ends without the file: paused, unless removed or
// closing.
void ReportStopped(const DownloadJob& job) {
  if (job.Status() == TaskStatus::kPause && !job.control->removed &&
      !job.threads.IsStopping()) {
    QueueReport(job, kReportPaused);
  }
}

// What the list says of a failed task: the sentence meant for it, else
// the cause the log has, as a sentence.
wxString FailureReason(const wxString& shown, const wxString& cause) {
  if (!shown.empty()) return shown;
  wxString reason = cause.Strip(wxString::both);
  if (reason.empty()) return "The download failed.";
  reason[0] = wxToupper(reason[0]);
  if (!wxStrchr(".!?", reason.Last())) reason += '.';
  return reason;
}

// A failed task runs no more: it gives up its place under the limit and
// waits, like a paused one, for Download to try again.
// shown: the sentence the list shows, when there is more to say than that
// it failed.
void ReportFailure(const DownloadJob& job, int result, const wxString& cause,
                   const wxString& shown = wxString()) {
  WriteResultLog("Fail", job.filePath, result, cause);
  const wxString reason = FailureReason(shown, cause);
  // Stored first: a restart finds the task failed, saying why.
  if (!job.control->removed)
    job.threads.Store().SetFailure(job.task.id, reason);
  job.control->status = TaskStatus::kPause;
  QueueReport(job, kReportFailed, reason);
}

// A full disk is the user's to mend: the task pauses with what it has,
// rather than failing after retries that cannot work.
void PauseForRoom(const DownloadJob& job, int result) {
  WriteResultLog("Pause", job.filePath, result, "the disk is full");
  job.control->status = TaskStatus::kPause;
  QueueReport(job, kReportDiskFull);
}

// Said in the list of a task whose server sent a page for its file.
const char* const kWebPageSentence =
    "The server sent a web page instead of the video.";

// The day's log names the address, without a query that may carry a
// signature.
void ReportWebPage(const DownloadJob& job, int result, const wxString& url) {
  WriteResultLog("Fail", job.filePath, result,
                 "the server sent a web page instead of the video: " +
                     wxString::FromUTF8(LoggableYtdlpError(url.utf8_string())));
  if (!job.control->removed) {
    job.threads.Store().SetFailure(job.task.id, kWebPageSentence);
  }
  job.control->status = TaskStatus::kPause;
  QueueReport(job, kReportFailed, kWebPageSentence);
}

// Answers after which a watch page's stream is asked for again: its signed
// address has expired, or is refused.
bool AddressExpired(const TransferOutcome& outcome) {
  if (outcome.kind == TRANSFER_WEB_PAGE) return true;
  if (outcome.kind != TRANSFER_FAILED) return false;
  const int status = outcome.httpStatus;
  return status == 401 || status == 403 || status == 404 || status == 410;
}

const char* const kStreamGoneSentence =
    "The page no longer offers this video in the quality of the task.";
const char* const kPageGoneSentence =
    "The video's page could not be read again for a new address.";

// The stream of the task's label and extension among a fresh analysis of
// its page; "" when the page no longer offers it.
wxString SameStream(const VideoInfoNode* nodes, const TaskInfo& task) {
  const wxString wanted = TypeWithoutCounter(task.type);
  for (const VideoInfoNode* node = nodes; node != nullptr; node = node->next) {
    if (node->url == nullptr) continue;
    const wxString label = wxString::FromUTF8(node->label ? node->label : "");
    const wxString extension =
        wxString::FromUTF8(node->extension ? node->extension : "");
    if (extension == task.suffix && TypeForLabel(label, extension) == wanted) {
      return wxString::FromUTF8(node->url);
    }
  }
  return wxString();
}

// Analyses the task's page again for its stream's current address, which
// replaces the stored one; false when there is none (the task has then
// failed, saying why).
bool RefreshAddress(DownloadJob& job, ClipcoreService& service) {
  job.refreshed = true;
  const ProxyRecord proxy(job.threads.Proxy());
  VideoInfoNode* nodes =
      service.GetVideoInfo(&service, job.task.page.utf8_string().c_str(),
                           proxy.Get(), nullptr, nullptr);
  const wxString fresh = SameStream(nodes, job.task);
  service.FreeVideoInfo(&service, nodes);
  const wxString page =
      wxString::FromUTF8(LoggableYtdlpError(job.task.page.utf8_string()));
  if (fresh.empty()) {
    const char* sentence =
        nodes == nullptr ? kPageGoneSentence : kStreamGoneSentence;
    ReportFailure(job, 0, wxString(sentence) + " " + page, sentence);
    return false;
  }
  FileUtil::WriteLog("New address [" + wxFileName(job.filePath).GetFullName() +
                     "] from " + page);
  job.url = fresh;
  job.threads.Store().SetUrl(job.task.id, fresh);
  QueueReport(job, kReportAddressChanged, fresh);
  return true;
}

// The engine keeps its record of a partial file beside it, as FILE.ctl.
wxString RecordPathOf(const wxString& path) {
  return path + ".ctl";
}

// A part that an earlier version left under the final name goes on under
// the partial one, with its record.
void ContinueUnderPartialName(const wxString& path, const wxString& partial) {
  if (!wxFileExists(path) || wxFileExists(partial)) return;
  if (!wxRenameFile(path, partial, false)) return;
  if (wxFileExists(RecordPathOf(path))) {
    wxRenameFile(RecordPathOf(path), RecordPathOf(partial), false);
  }
}

// A part of no bytes is nothing to continue: it is not left behind.
void RemoveEmptyPart(const wxString& partial) {
  wxLogNull quiet;
  if (!wxFileExists(partial) || wxFileName::GetSize(partial) != 0) return;
  wxRemoveFile(partial);
  if (wxFileExists(RecordPathOf(partial))) wxRemoveFile(RecordPathOf(partial));
}

// The transfers of one start into the partial file, and their retries; a
// whole file takes its final name before the task is finished.
void RunTransfers(DownloadJob& job, ClipcoreService& service,
                  const wxString& partial) {
  for (int attempt = 0; !ShouldStop(job); ++attempt) {
    const ProxyRecord proxy(job.threads.Proxy());
    job.transferStarted = false;
    TransferOutcome outcome{};
    const std::string url = job.url.utf8_string();
    const DownloadRequest request{
        sizeof(DownloadRequest),
        ExpectsMedia(job.task.suffix) ? DOWNLOAD_EXPECT_MEDIA : 0u,
        url.c_str(),
        partial.wc_str(),
        1,
        nullptr,
        nullptr};
    const int result = service.DownloadRequested(
        &service, &request, proxy.Get(), &job, OnDownloadProgress, &outcome);
    if (job.threads.IsStopping()) return;
    const wxString cause = wxString::FromUTF8(outcome.cause);
    if (result != DOWNLOAD_RAN) return ReportFailure(job, result, cause);
    if (AddressExpired(outcome) && !job.task.page.empty() && !job.refreshed &&
        !ShouldStop(job)) {
      if (!RefreshAddress(job, service)) return;
      --attempt;
      continue;
    }
    if (outcome.kind == TRANSFER_FINISHED && !job.control->removed) {
      if (!wxRenameFile(partial, job.filePath, true)) {
        return ReportFailure(job, DOWNLOAD_FILE_ERROR,
                             "the whole file could not take its name");
      }
      MarkFinished(job);
      // A finished transfer's cause says why it began the file again.
      WriteResultLog("Finished", job.filePath, 0, cause);
      return;
    }
    if (outcome.kind == TRANSFER_STOPPED || ShouldStop(job)) break;
    if (outcome.kind == TRANSFER_DISK_FULL) return PauseForRoom(job, result);
    if (outcome.kind == TRANSFER_WEB_PAGE) {
      return ReportWebPage(job, result, job.url);
    }
    if (attempt == job.threads.Retries().retries) {
      return ReportFailure(job, result, cause);
    }
    if (!WaitBeforeRetry(job, attempt)) break;
  }
  ReportStopped(job);
}

// One start of a task. Until the file is whole its bytes live under a
// partial name (NAME.part, as yt-dlp names its own): a failed or paused
// download never looks like the file asked for.
void RunDownload(DownloadJob& job, ClipcoreService& service) {
  const wxString partial = PartialPathOf(job.filePath);
  ContinueUnderPartialName(job.filePath, partial);
  job.refreshed = false;
  // Asked for from the list: the address is refreshed before the transfer.
  if (job.control->refreshFirst.exchange(false) && !job.task.page.empty() &&
      !RefreshAddress(job, service)) {
    return RemoveEmptyPart(partial);
  }
  RunTransfers(job, service, partial);
  RemoveEmptyPart(partial);
}

// One run of yt-dlp for a task: its output turned into the reports that
// engine transfers give.
class YtdlpRun {
 public:
  explicit YtdlpRun(DownloadJob& job) : job_(job) {}

  void OnLine(platform::ChildStream stream, const std::string& line) {
    if (stream == platform::ChildStream::kErr) {
      if (IsErrorLine(line) || !UnknownOption(line).empty()) lastError_ = line;
      return;
    }
    if (const std::optional<YtdlpProgress> progress = ParseProgressLine(line)) {
      Report(*progress);
    } else if (!line.empty()) {
      finalPath_ = wxString::FromUTF8(line);
    }
  }

  // The text kept in the task list when the run was stopped.
  wxString StoredText() const {
    return StoredProgressText(last_.downloaded, last_.total);
  }
  const wxString& FinalPath() const { return finalPath_; }
  const std::string& LastError() const { return lastError_; }

 private:
  void Report(const YtdlpProgress& progress) {
    last_ = sum_.Add(progress.downloaded, progress.total);
    if (progress.speed > 0) {
      job_.rate = RateAt(progress.speed, last_.downloaded, last_.total);
    }
    const std::int64_t nowMs = wxGetLocalTimeMillis().GetValue();
    if (nowMs - job_.lastReportMs < kReportIntervalMs) return;
    job_.lastReportMs = nowMs;
    QueueProgress(job_, last_.downloaded, last_.total);
  }

  DownloadJob& job_;
  YtdlpProgressSum sum_;
  YtdlpProgressSum::Sum last_{0, 0};
  wxString finalPath_;
  std::string lastError_;
};

// What yt-dlp's own downloader wrote is held to the engine's rule: its
// first bytes must not open a web page.
bool IsWebPageFile(const wxString& path) {
  wxLogNull quiet;
  wxFile file;
  if (!file.Open(path)) return false;
  char start[4096];
  const ssize_t read = file.Read(start, sizeof start);
  return read > 0 && clipcore::SniffWebPage(start, static_cast<size_t>(read)) ==
                         clipcore::PageSniff::kPage;
}

void FinishYtdlpTask(DownloadJob& job, const wxString& finalPath) {
  const wxString made = finalPath.empty() ? job.filePath : finalPath;
  if (IsWebPageFile(made)) {
    wxRemoveFile(made);
    return ReportWebPage(job, 0, job.task.page);
  }
  if (const std::optional<wxString> suffix =
          MergedSuffix(job.filePath, job.task.suffix, finalPath)) {
    job.threads.Store().SetSuffix(job.task.id, *suffix);
    QueueReport(job, kReportRenamed, *suffix);
  }
  MarkFinished(job);
  WriteResultLog("Finished", made, 0);
}

// A file that only this program reads: the resolved answer, which holds
// signed addresses and may hold cookies. Gone with the object.
class PrivateFile {
 public:
  explicit PrivateFile(const std::string& text) {
    wxLogNull quiet;
    wxFile file;
    // Made with mkstemp: readable by this user alone.
    path_ = wxFileName::CreateTempFileName(
        wxFileName::GetTempDir() + "/clip-private-", &file);
    if (!path_.empty() &&
        !(file.Write(text.data(), text.size()) == text.size() &&
          file.Close())) {
      wxRemoveFile(path_);
      path_.clear();
    }
  }
  ~PrivateFile() {
    wxLogNull quiet;
    if (!path_.empty()) wxRemoveFile(path_);
  }
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;
  const wxString& Path() const { return path_; }

 private:
  wxString path_;
};

// Reports of a part of several as the task's: the parts before it count.
struct PartProgress {
  DownloadJob* job;
  std::uint64_t before;
  static int Forward(void* self, double downloaded, double total, int) {
    auto& part = *static_cast<PartProgress*>(self);
    const double before = static_cast<double>(part.before);
    return OnDownloadProgress(part.job, before + downloaded,
                              total > 0 ? before + total : 0.0, 0);
  }
};

enum class ThroughEngine { kDone, kOwnDownloader };

// yt-dlp's answer for the task: the -J line of a run with its arguments,
// and its last error line when there is none.
struct Resolved {
  std::string answer;
  std::string lastError;
};
Resolved ResolvedAnswer(DownloadJob& job, const YtdlpInUse& ytdlp,
                        std::vector<std::string> arguments) {
  arguments.insert(arguments.end() - 2, "-J");
  Resolved resolved;
  const platform::ChildOutcome outcome = platform::RunChild(
      {ytdlp.program, arguments, ProxyEnvironment(job.threads.Proxy())},
      [&resolved](platform::ChildStream stream, const std::string& line) {
        if (stream == platform::ChildStream::kErr) {
          if (IsErrorLine(line) || !UnknownOption(line).empty()) {
            resolved.lastError = line;
          }
        } else if (!line.empty() && line.front() == '{') {
          resolved.answer = line;
        }
      },
      [&job] { return ShouldStop(job); }, kAnalysisTimeLimit);
  if (!outcome.started || outcome.exitCode != 0) resolved.answer.clear();
  return resolved;
}

// One part through the engine into its partial name, taking its final one
// when whole; false with the outcome when it did not end whole.
bool FetchPart(DownloadJob& job, ClipcoreService& service,
               const YtdlpPart& part, std::uint64_t before,
               TransferOutcome& outcome) {
  const std::unique_ptr<PrivateFile> cookies(
      part.cookies.empty() ? nullptr : new PrivateFile(part.cookies));
  std::vector<const char*> headers;
  for (const std::string& line : part.headers) headers.push_back(line.c_str());
  headers.push_back(nullptr);
  const wxString path = wxString::FromUTF8(part.path);
  const wxString partial = PartialPathOf(path);
  const std::string cookieFile =
      cookies ? cookies->Path().utf8_string() : std::string();
  const DownloadRequest request{
      sizeof(DownloadRequest),
      DOWNLOAD_EXPECT_MEDIA,
      part.url.c_str(),
      partial.wc_str(),
      1,
      headers.data(),
      part.cookies.empty() ? nullptr : cookieFile.c_str()};
  PartProgress progress{&job, before};
  const ProxyRecord proxy(job.threads.Proxy());
  job.transferStarted = false;
  const int result =
      service.DownloadRequested(&service, &request, proxy.Get(), &progress,
                                PartProgress::Forward, &outcome);
  if (result != DOWNLOAD_RAN) outcome.kind = TRANSFER_FAILED;
  return outcome.kind == TRANSFER_FINISHED && !job.control->removed &&
         wxRenameFile(partial, path, true);
}

// What the engine left of a part goes before yt-dlp's own downloader
// takes the part: it would append to a file filled by ranges.
void ForgetPart(const YtdlpPart& part) {
  wxLogNull quiet;
  const wxString partial = PartialPathOf(wxString::FromUTF8(part.path));
  wxRemoveFile(partial);
  wxRemoveFile(RecordPathOf(partial));
}

// What ends a part's fetch that did not bring it whole: the task's end
// (stopped, failed or paused for room), or yt-dlp's own downloader.
ThroughEngine EndOfPart(DownloadJob& job, const YtdlpPart& part,
                        const TransferOutcome& outcome) {
  if (outcome.kind == TRANSFER_STOPPED || ShouldStop(job)) {
    ReportStopped(job);
  } else if (outcome.kind == TRANSFER_WEB_PAGE) {
    ReportWebPage(job, 0, wxString::FromUTF8(part.url));
  } else if (outcome.kind == TRANSFER_DISK_FULL) {
    PauseForRoom(job, 0);
  } else {
    FileUtil::WriteLog("yt-dlp downloads [" +
                       wxString::FromUTF8(part.path).AfterLast('/') +
                       "] itself: " + wxString::FromUTF8(outcome.cause));
    ForgetPart(part);
    return ThroughEngine::kOwnDownloader;
  }
  return ThroughEngine::kDone;
}

// Each part of the plan through the engine. An address that expired or
// was refused (401, 403, 404, 410, a web page) is resolved again once,
// and its part continued from the bytes on disk. Nothing when every part
// is in; else how the task goes on.
std::optional<ThroughEngine> FetchParts(
    DownloadJob& job, ClipcoreService& service, const YtdlpInUse& ytdlp,
    const std::vector<std::string>& arguments, Resolved& answer,
    YtdlpPlan& plan) {
  bool resolvedAgain = false;
  std::uint64_t before = 0;
  std::size_t next = 0;
  while (next < plan.parts.size()) {
    const YtdlpPart& part = plan.parts[next];
    const wxString path = wxString::FromUTF8(part.path);
    TransferOutcome outcome{};
    if (!wxFileExists(path) &&
        !FetchPart(job, service, part, before, outcome)) {
      if (AddressExpired(outcome) && !resolvedAgain && !ShouldStop(job)) {
        resolvedAgain = true;
        Resolved fresh = ResolvedAnswer(job, ytdlp, arguments);
        std::optional<YtdlpPlan> again = PlainFilesPlan(fresh.answer);
        if (again && again->parts.size() == plan.parts.size()) {
          answer = std::move(fresh);
          plan = std::move(*again);
          continue;
        }
      }
      return EndOfPart(job, part, outcome);
    }
    before += wxFileName::GetSize(path).GetValue();
    ++next;
  }
  return std::nullopt;
}

// yt-dlp resolves, the engine fetches each chosen format, yt-dlp merges
// and embeds from them: the file yt-dlp alone would make, at the engine's
// speed. Formats that are no plain files, and a part the server refuses
// to the engine, are left to yt-dlp's own downloader.
ThroughEngine FetchThroughEngine(DownloadJob& job, ClipcoreService& service,
                                 const YtdlpInUse& ytdlp,
                                 const std::vector<std::string>& arguments) {
  Resolved answer = ResolvedAnswer(job, ytdlp, arguments);
  // An option this yt-dlp does not know fails every run alike.
  const std::string unknownOption = UnknownOption(answer.lastError);
  if (!unknownOption.empty()) {
    ReportFailure(job, 2,
                  wxString::FromUTF8(UnknownOptionCause(
                      unknownOption, YtdlpVersionOf(ytdlp.program))));
    return ThroughEngine::kDone;
  }
  std::optional<YtdlpPlan> plan = PlainFilesPlan(answer.answer);
  if (!plan || ShouldStop(job)) return ThroughEngine::kOwnDownloader;
  if (const std::optional<ThroughEngine> ended =
          FetchParts(job, service, ytdlp, arguments, answer, *plan)) {
    return *ended;
  }
  // yt-dlp would only find the file there: it is finished as it is.
  if (plan->whole && !AddsToTheFile(job.task.options)) {
    FinishYtdlpTask(job, wxString::FromUTF8(plan->finalPath));
    return ThroughEngine::kDone;
  }
  const PrivateFile resolved(answer.answer);
  if (resolved.Path().empty()) return ThroughEngine::kOwnDownloader;
  std::vector<std::string> merge(arguments.begin(), arguments.end() - 2);
  merge.insert(merge.end(),
               {"--load-info-json", resolved.Path().utf8_string()});
  YtdlpRun run(job);
  const platform::ChildOutcome outcome = platform::RunChild(
      {ytdlp.program, merge, ProxyEnvironment(job.threads.Proxy())},
      [&run](platform::ChildStream stream, const std::string& line) {
        run.OnLine(stream, line);
      },
      [&job] { return ShouldStop(job); }, std::chrono::milliseconds(0));
  if (outcome.stopped) {
    ReportStopped(job);
    return ThroughEngine::kDone;
  }
  if (!outcome.started || outcome.exitCode != 0) {
    FileUtil::WriteLog("yt-dlp could not finish [" +
                       wxFileName(job.filePath).GetFullName() +
                       "] from the engine's files: " +
                       wxString::FromUTF8(LoggableYtdlpError(run.LastError())));
    return ThroughEngine::kOwnDownloader;
  }
  FinishYtdlpTask(job, run.FinalPath());
  return ThroughEngine::kDone;
}

// yt-dlp's arguments for the task, with its share of the speed limit now.
std::vector<std::string> RatedArguments(const DownloadJob& job,
                                        const YtdlpInUse& ytdlp) {
  return DownloadArguments(
      job.task.page.utf8_string(), job.task.format.utf8_string(),
      job.filePath.utf8_string(), job.threads.CurrentSpeedShare(), ytdlp.deno,
      job.task.suffix.empty(),
      OptionArguments(job.task.options, FfmpegAvailable()));
}

// One start of a yt-dlp task: its files through the engine where they are
// plain files, else yt-dlp's runs and their retries. yt-dlp itself
// continues the partial file of an earlier run.
void RunYtdlpDownload(DownloadJob& job, ClipcoreService* service) {
  const YtdlpInUse ytdlp = ChooseYtdlp();
  if (ytdlp.program.empty()) {
    return ReportFailure(job, -1, "yt-dlp was not found");
  }
  const std::vector<std::string> arguments = RatedArguments(job, ytdlp);
  if (service != nullptr && !job.task.options.ownDownloader &&
      FetchThroughEngine(job, *service, ytdlp, arguments) ==
          ThroughEngine::kDone) {
    return;
  }
  int attempt = 0;
  while (!ShouldStop(job)) {
    YtdlpRun run(job);
    const ProxySettings proxy = job.threads.Proxy();
    // yt-dlp keeps the rate it was started with: a new limit (slow mode,
    // the schedule's, the user's) ends this run, and the next continues
    // the file at the new rate.
    const std::uint64_t limitAtStart = job.threads.SpeedLimitChanges();
    const platform::ChildOutcome outcome = platform::RunChild(
        {ytdlp.program, RatedArguments(job, ytdlp), ProxyEnvironment(proxy)},
        [&run](platform::ChildStream stream, const std::string& line) {
          run.OnLine(stream, line);
        },
        [&job, limitAtStart] {
          return ShouldStop(job) ||
                 job.threads.SpeedLimitChanges() != limitAtStart;
        },
        std::chrono::milliseconds(0));
    if (outcome.stopped) {
      StoreProcess(job, run.StoredText());
      continue;
    }
    if (outcome.started && outcome.exitCode == 0) {
      return FinishYtdlpTask(job, run.FinalPath());
    }
    if (SaysDiskFull(run.LastError())) {
      StoreProcess(job, run.StoredText());
      return PauseForRoom(job, outcome.exitCode);
    }
    // An option this yt-dlp does not know fails every time.
    const std::string unknownOption = UnknownOption(run.LastError());
    if (!unknownOption.empty()) {
      return ReportFailure(job, outcome.exitCode,
                           wxString::FromUTF8(UnknownOptionCause(
                               unknownOption, YtdlpVersionOf(ytdlp.program))));
    }
    if (!outcome.started || attempt == job.threads.Retries().retries) {
      return ReportFailure(
          job, outcome.exitCode,
          wxString::FromUTF8(LoggableYtdlpError(run.LastError())));
    }
    if (!WaitBeforeRetry(job, attempt++)) break;
  }
  ReportStopped(job);
}

int DownloadTaskProc(void* userData) {
  auto& job = *static_cast<DownloadJob*>(userData);
  ClipcoreService* service = CreateClipcoreService();
  do {
    // A pace measured before a pause says nothing about this start.
    job.sample = {};
    job.rate.reset();
    if (job.IsYtdlpJob()) {
      RunYtdlpDownload(job, service);
    } else if (service != nullptr) {
      RunDownload(job, *service);
    }
  } while (job.control->ContinueOrReleaseThread());
  FreeClipcoreService(service);
  return 0;
}

void OnTransferStart(void* userData) {
  static_cast<DownloadJob*>(userData)->threads.OnThreadStart();
}

// The thread's last step: the job goes with it.
void OnTransferEnd(void* userData) {
  const std::unique_ptr<DownloadJob> job(static_cast<DownloadJob*>(userData));
  if (!job->threads.IsStopping()) QueueReport(*job, kReportThreadEnded);
  job->threads.OnThreadEnd();
}

int OnDownloadProgress(void* userData, double downloadedBytes,
                       double totalBytes, int) {
  auto& job = *static_cast<DownloadJob*>(userData);
  const auto downloaded = static_cast<std::uint64_t>(downloadedBytes);
  const auto total = static_cast<std::uint64_t>(totalBytes);
  if (job.threads.IsStopping() || job.Status() == TaskStatus::kPause) {
    StoreProcess(job, StoredProgressText(downloaded, total), total);
    return PROGRESS_ABORT;
  }
  if (job.Status() == TaskStatus::kFinished) return PROGRESS_CONTINUE;

  if (auto rate =
          TakeSpeedSample(job.sample, std::time(nullptr), downloaded, total)) {
    job.rate = rate;
  }

  // Until the server answers, a resumed transfer knows neither its total
  // nor anything new: a report then would show 0 %.
  if (!job.transferStarted) {
    job.transferStarted = true;
    job.transferStartBytes = downloaded;
  }
  if (total == 0 && downloaded == job.transferStartBytes) {
    return PROGRESS_CONTINUE;
  }
  const bool complete = total > 0 && downloaded >= total;
  const std::int64_t nowMs = wxGetLocalTimeMillis().GetValue();
  if (complete || nowMs - job.lastReportMs >= kReportIntervalMs) {
    job.lastReportMs = nowMs;
    QueueProgress(job, downloaded, total);
  }
  return PROGRESS_CONTINUE;
}

}  // namespace

DownloadThreads::~DownloadThreads() {
  StopAll();
}

void DownloadThreads::Start(const DownloadTask& task) {
  if (stopping_ || !task.control->ClaimThread()) return;
  auto* thread = new TaskThread(new DownloadJob(task, *this), DownloadTaskProc,
                                OnTransferStart, OnTransferEnd);
  if (thread->Create() != wxTHREAD_NO_ERROR ||
      thread->Run() != wxTHREAD_NO_ERROR) {
    delete thread;
    task.control->ContinueOrReleaseThread();
  }
}

void DownloadThreads::SetLimits(const DownloadLimits& limits) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (limits.totalBytesPerSecond != limits_.totalBytesPerSecond) {
    ++speedLimitChanges_;
  }
  limits_ = limits;
  ShareSpeed();
  if (ClipcoreService* service = LimitsService()) {
    service->SetConnectionsPerFile(service, limits_.connectionsPerFile);
  }
}

void DownloadThreads::SetRetryPolicy(const RetryPolicy& policy) {
  std::lock_guard<std::mutex> lock(mutex_);
  retries_ = policy;
}

void DownloadThreads::StopAll() {
  stopping_ = true;
  while (!IsIdle()) wxMilliSleep(10);
}

bool DownloadThreads::IsIdle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_ == 0;
}

RetryPolicy DownloadThreads::Retries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return retries_;
}

std::uint64_t DownloadThreads::SpeedLimitChanges() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return speedLimitChanges_;
}

std::int64_t DownloadThreads::CurrentSpeedShare() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return SpeedShare(limits_, running_);
}

void DownloadThreads::OnThreadStart() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++running_;
  ShareSpeed();
}

void DownloadThreads::OnThreadEnd() {
  std::lock_guard<std::mutex> lock(mutex_);
  --running_;
  ShareSpeed();
}

void DownloadThreads::ShareSpeed() {
  if (ClipcoreService* service = LimitsService()) {
    service->SetTransferSpeedLimit(service, SpeedShare(limits_, running_));
  }
}

// The engine's limits are the process's: any service table sets them.
ClipcoreService* DownloadThreads::LimitsService() {
  static ClipcoreService* const service = CreateClipcoreService();
  return service;
}
