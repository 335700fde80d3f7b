/*
 * Runs the download of one task on a thread and reports to the list window by queued events.
 * StartDownloadThread claims the task and starts DownloadTaskProc, which picks the engine or
 * yt-dlp by the task's format and repeats while the task asks for another run. Both ways retry
 * with growing waits and end as finished, failed, paused or silently. Stopping is cooperative: the
 * loops, the waits and the progress callback look at the task's status and QuitRequested. The
 * speed limits and the count of download threads are shared by all tasks under limitsMutex.
 */
#include "download_worker.h"

#include <wx/log.h>
#include <wx/time.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include "clipcore.h"
#include "dh_grid_cell_render_command_event.h"
#include "domain_config.h"
#include "download_task.h"
#include "file_util.h"
#include "platform/child_process.h"
#include "progress_format.h"
#include "proxy_record.h"
#include "task_grid_table.h"
#include "task_thread.h"
#include "worker_flags.h"
#include "ytdlp_errors.h"
#include "ytdlp_runner.h"

namespace {

constexpr std::int64_t kReportIntervalMs = 100;

// Atomic, because SetRetryPolicy may change them while download threads read them.
std::atomic<int> retries{RetryPolicy{}.retries};
std::atomic<long> firstWaitMs{RetryPolicy{}.firstWait.count()};

void QueueRender(DownloadTask& task, int kind, int percent = 0,
                 const wxString& text = wxString()) {
  if (task.listWindow == nullptr) return;
  auto* event = new DhGridCellRenderCommandEvent(EVT_GRID_CELL_RENDER);
  // The event names the task by its id and holds no pointer to it or row number, so it does not
  // depend on where the task stands when the event is handled.
  event->taskId = task.id;
  event->column = TaskGridTable::kProcessColumn;
  event->kind = kind;
  event->SetInt(percent);
  event->SetString(text);
  wxQueueEvent(task.listWindow, event);
}

std::mutex limitsMutex;
DownloadLimits limits;
int downloadThreads = 0;

// Under limitsMutex. The engine applies it to its running transfers;
// yt-dlp takes the share at its start.
void ShareSpeed() {
  // Created on the first call and kept for the rest of the process, apart from the services that
  // the download threads create and free for themselves.
  static ClipcoreService* const service = CreateClipcoreService();
  if (service != nullptr) {
    service->SetTransferSpeedLimit(service,
                                   SpeedShare(limits, downloadThreads));
  }
}

std::int64_t CurrentSpeedShare() {
  std::lock_guard<std::mutex> lock(limitsMutex);
  return SpeedShare(limits, downloadThreads);
}

void StoreProcess(const DownloadTask& task, const wxString& text) {
  // Nothing is stored for a removed task.
  if (theDomainConfig != nullptr && !task.removed) {
    theDomainConfig->SetProcess(task.id, text);
  }
}

// "Finished [file name] [0]", or "Fail [file name] [result] cause".
void WriteResultLog(const char* word, const wxString& path, int result,
                    const wxString& cause = wxString()) {
  const wxString name = path.AfterLast('/');
  FileUtil::WriteLog(
      cause.empty()
          ? wxString::Format("%s [%s] [%d]\n", word, name, result)
          : wxString::Format("%s [%s] [%d] %s\n", word, name, result, cause));
}

// The one place a task becomes finished: its thread saw the whole file.
void MarkFinished(DownloadTask& task) {
  QueueRender(task, kRenderFinished, 100, "Finished");
  // From here on ShouldStop answers true for the task, and OnDownloadProgress sends no more
  // progress that could overwrite the finished row.
  task.status = TaskStatus::kFinished;
  StoreProcess(task, kStoredCompletion);
}

bool ShouldStop(const DownloadTask& task) {
  return QuitRequested || task.removed ||
         task.status != TaskStatus::kDownloading;
}

// Waits before a retry; false when the task was stopped meanwhile.
bool WaitBeforeRetry(const DownloadTask& task, int attempt) {
  // The wait doubles with each attempt: a first wait of 1000 ms is followed by 2000 and 4000. The
  // shift grows with the retry count, so that has to stay small.
  const auto wait = std::chrono::milliseconds(firstWaitMs << attempt);
  const auto until = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < until) {
    if (ShouldStop(task)) return false;
    // Slept in short slices, so that a pause, a removal or quitting is noticed within a few
    // hundredths of a second and not after the whole wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return !ShouldStop(task);
}

// One start of a task: the transfer and its retries.
void RunDownload(DownloadTask& task, ClipcoreService& service) {
  const std::string url = task.url.utf8_string();
  const wxString path = task.FilePath();
  // Attempt 0 is the first try, not a retry: with retries at 3, up to four transfers run.
  for (int attempt = 0; !ShouldStop(task); ++attempt) {
    const ProxyRecord proxy;
    // Reset for each attempt, so that OnDownloadProgress takes the byte count this attempt starts
    // from as its new base.
    task.transferStarted = false;
    TransferOutcome outcome{};
    const int result = service.DownloadFileReporting(
        &service, url.c_str(), path.wc_str(), 1, proxy.Get(), &task,
        OnDownloadProgress, &outcome);
    if (QuitRequested) return;
    const wxString cause = wxString::FromUTF8(outcome.cause);
    // The transfer did not run at all; this counts as a failure at once and is not retried.
    if (result != DOWNLOAD_RAN) {
      WriteResultLog("Fail", path, result, cause);
      QueueRender(task, kRenderFailed);
      return;
    }
    // A task removed at the last moment is not marked finished: it falls through to the test below
    // and leaves the loop without a report.
    if (outcome.kind == TRANSFER_FINISHED && !task.removed) {
      MarkFinished(task);
      WriteResultLog("Finished", path, 0);
      return;
    }
    if (outcome.kind == TRANSFER_STOPPED || ShouldStop(task)) break;
    if (attempt == retries) {
      WriteResultLog("Fail", path, result, cause);
      QueueRender(task, kRenderFailed);
      return;
    }
    if (!WaitBeforeRetry(task, attempt)) break;
  }
  // Reached by every stop. Only a task that is still paused reports it; one removed, or set back
  // to downloading in the meantime, does not.
  if (task.status == TaskStatus::kPause && !task.removed && !QuitRequested) {
    QueueRender(task, kRenderPaused);
  }
}

// One run of yt-dlp for a task: its output turned into the reports that
// engine transfers give.
class YtdlpRun {
 public:
  explicit YtdlpRun(DownloadTask& task) : task_(task) {}

  void OnLine(platform::ChildStream stream, const std::string& line) {
    if (stream == platform::ChildStream::kErr) {
      // Later error lines replace earlier ones, so the last one is left as the cause for the log.
      if (IsErrorLine(line)) lastError_ = line;
      return;
    }
    if (const std::optional<YtdlpProgress> progress = ParseProgressLine(line)) {
      Report(*progress);
    } else if (!line.empty()) {
      // Any other non-empty line on standard output is taken as the path of the finished file, and
      // the last such line counts.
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
    // Updated for every progress line, also when no report follows, so that StoredText has the
    // newest figures if the run is stopped.
    last_ = sum_.Add(progress.downloaded, progress.total);
    if (progress.speed > 0) {
      // Both counts are unsigned, so a count beyond the total must give 0 and not wrap round. With
      // 60 MB left at 2 MB/s the time below is 30 seconds; very long times are capped at
      // INT32_MAX.
      const std::uint64_t left =
          last_.total > last_.downloaded ? last_.total - last_.downloaded : 0;
      task_.speedText =
          last_.total == 0
              ? ", " + FormatSize(progress.speed) + "/s"
              : SpeedText(progress.speed,
                          static_cast<std::int32_t>(std::min<std::uint64_t>(
                              left / progress.speed, INT32_MAX)));
    }
    const std::int64_t nowMs = wxGetLocalTimeMillis().GetValue();
    // Reports closer together than the interval are dropped; the figures and the speed text are
    // already kept and show up in the next one.
    if (nowMs - task_.lastReportMs < kReportIntervalMs) return;
    task_.lastReportMs = nowMs;
    QueueRender(
        task_, kRenderProgress, ProgressPercent(last_.downloaded, last_.total),
        ProgressReportText(last_.downloaded, last_.total, task_.speedText));
  }

  DownloadTask& task_;
  YtdlpProgressSum sum_;
  YtdlpProgressSum::Sum last_{0, 0};
  wxString finalPath_;
  std::string lastError_;
};

void FinishYtdlpTask(DownloadTask& task, const wxString& finalPath) {
  if (const std::optional<wxString> suffix =
          MergedSuffix(task.FilePath(), task.suffix, finalPath)) {
    if (theDomainConfig != nullptr) {
      theDomainConfig->SetSuffix(task.id, *suffix);
    }
    // Queued before the finished report, so that the row has its new suffix by the time it turns
    // finished.
    QueueRender(task, kRenderRenamed, 0, *suffix);
  }
  MarkFinished(task);
  WriteResultLog("Finished", finalPath, 0);
}

// One start of a yt-dlp task: its runs and their retries. yt-dlp itself
// continues the partial file of an earlier run.
void RunYtdlpDownload(DownloadTask& task) {
  const YtdlpInUse ytdlp = ChooseYtdlp();
  if (ytdlp.program.empty()) {
    WriteResultLog("Fail", task.FilePath(), -1, "yt-dlp was not found");
    QueueRender(task, kRenderFailed);
    return;
  }
  // Built once for all attempts: retries keep the program, the format and the speed share that
  // held at the start.
  const std::vector<std::string> arguments = DownloadArguments(
      task.page.utf8_string(), task.format.utf8_string(),
      task.FilePath().utf8_string(), CurrentSpeedShare(), ytdlp.deno);
  for (int attempt = 0; !ShouldStop(task); ++attempt) {
    // A new object for each attempt, so that no path or error of a failed run is taken for this
    // one's.
    YtdlpRun run(task);
    // Read again for each attempt, so that changed proxy settings count from the next retry on.
    const ProxySettings proxy = theDomainConfig != nullptr
                                    ? theDomainConfig->GetProxySettings()
                                    : ProxySettings();
    const platform::ChildOutcome outcome = platform::RunChild(
        {ytdlp.program, arguments, ProxyEnvironment(proxy)},
        [&run](platform::ChildStream stream, const std::string& line) {
          run.OnLine(stream, line);
        },
        [&task] { return ShouldStop(task); }, std::chrono::milliseconds(0));
    if (outcome.stopped) {
      // yt-dlp has no progress callback that stores the text on a pause, as engine transfers do,
      // so it is stored here.
      StoreProcess(task, run.StoredText());
      break;
    }
    if (outcome.started && outcome.exitCode == 0) {
      return FinishYtdlpTask(task, run.FinalPath());
    }
    // A program that could not be started is not tried again; a run that ended with an error is,
    // until the retries are used up.
    if (!outcome.started || attempt == retries) {
      WriteResultLog("Fail", task.FilePath(), outcome.exitCode,
                     wxString::FromUTF8(LoggableYtdlpError(run.LastError())));
      QueueRender(task, kRenderFailed);
      return;
    }
    if (!WaitBeforeRetry(task, attempt)) break;
  }
  if (task.status == TaskStatus::kPause && !task.removed && !QuitRequested) {
    QueueRender(task, kRenderPaused);
  }
}

}  // namespace

void SetRetryPolicy(const RetryPolicy& policy) {
  retries = policy.retries;
  firstWaitMs = static_cast<long>(policy.firstWait.count());
}

void StartDownloadThread(DownloadTask* task) {
  // Without the claim no thread is started, so a task is not worked on by two threads at once.
  if (!task->ClaimThread()) return;
  auto* thread =
      new TaskThread(task, DownloadTaskProc, OnTransferStart, OnTransferEnd);
  if (thread->Create() != wxTHREAD_NO_ERROR ||
      thread->Run() != wxTHREAD_NO_ERROR) {
    delete thread;
    task->ContinueOrReleaseThread();
  }
}

int DownloadTaskProc(void* userData) {
  auto& task = *static_cast<DownloadTask*>(userData);
  ClipcoreService* service = CreateClipcoreService();
  do {
    // A yt-dlp task needs no engine service and runs even when none could be created.
    if (!task.format.empty()) {
      RunYtdlpDownload(task);
    } else if (service != nullptr) {
      RunDownload(task, *service);
    }
  } while (task.ContinueOrReleaseThread());
  FreeClipcoreService(service);
  return 0;
}

void SetDownloadLimits(const DownloadLimits& newLimits) {
  std::lock_guard<std::mutex> lock(limitsMutex);
  limits = newLimits;
  // Applied at once, so that running engine transfers follow the new limits too.
  ShareSpeed();
}

void OnTransferStart(void*) {
  CountTransferStart();
  std::lock_guard<std::mutex> lock(limitsMutex);
  ++downloadThreads;
  // One more thread changes the share of each, so the engine's limit is set anew; OnTransferEnd
  // does the same when a thread leaves.
  ShareSpeed();
}

void OnTransferEnd(void* userData) {
  {
    // The lock covers only the count and the share, and is released before the event is queued.
    std::lock_guard<std::mutex> lock(limitsMutex);
    --downloadThreads;
    ShareSpeed();
  }
  if (!QuitRequested) {
    QueueRender(*static_cast<DownloadTask*>(userData), kRenderThreadEnded);
  }
  // Comes last, after the final use of the task in this function.
  CountTransferEnd();
}

int OnDownloadProgress(void* userData, double downloadedBytes,
                       double totalBytes, int) {
  auto& task = *static_cast<DownloadTask*>(userData);
  const auto downloaded = static_cast<std::uint64_t>(downloadedBytes);
  const auto total = static_cast<std::uint64_t>(totalBytes);
  if (QuitRequested || task.status == TaskStatus::kPause) {
    // Stored here because the callback knows the exact counts at which the transfer stops; the
    // abort is then the answer to the engine.
    StoreProcess(task, StoredProgressText(downloaded, total));
    return PROGRESS_ABORT;
  }
  if (task.status == TaskStatus::kFinished) return PROGRESS_CONTINUE;

  SpeedSample sample{task.lastSampleTime, task.lastSampleBytes};
  // The text changes only when a sample yields a speed; until then the reports repeat the last
  // one.
  if (auto speed =
          TakeSpeedSample(sample, std::time(nullptr), downloaded, total)) {
    task.speedText = *speed;
  }
  task.lastSampleTime = sample.time;
  task.lastSampleBytes = sample.bytes;

  // Until the server answers, a resumed transfer knows neither its total
  // nor anything new: a report then would show 0 %.
  if (!task.transferStarted) {
    task.transferStarted = true;
    task.transferStartBytes = downloaded;
  }
  // A transfer resumed at 5000 bytes with no total yet reports nothing while the count is 5000; at
  // 5200 it does, even without a total.
  if (total == 0 && downloaded == task.transferStartBytes) {
    return PROGRESS_CONTINUE;
  }
  const bool complete = total > 0 && downloaded >= total;
  const std::int64_t nowMs = wxGetLocalTimeMillis().GetValue();
  // A complete count is reported whatever the interval, or the last step to the full size could be
  // dropped. An unknown total never counts as complete.
  if (complete || nowMs - task.lastReportMs >= kReportIntervalMs) {
    task.lastReportMs = nowMs;
    QueueRender(task, kRenderProgress, ProgressPercent(downloaded, total),
                ProgressReportText(downloaded, total, task.speedText));
  }
  return PROGRESS_CONTINUE;
}
