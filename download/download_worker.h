// The download threads: one per started task, each with its own engine
// service. They report to the download list only through queued render
// events and write progress texts into the task list file.
#ifndef DOWNLOAD_DOWNLOAD_WORKER_H
#define DOWNLOAD_DOWNLOAD_WORKER_H

#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <optional>

class DownloadTask;

// Kinds of the render events that download threads queue.
enum RenderKind {
  kRenderProgress = 1,
  kRenderPaused = 2,
  kRenderFailed = 3,
  kRenderFinished = 4,
  // A yt-dlp merge wrote another container: the text is the new suffix.
  kRenderRenamed = 5
};

// Starts a thread for the task, or, while its previous thread still runs,
// lets that thread carry out the start when its transfer ends.
void StartDownloadThread(DownloadTask* task);

int DownloadTaskProc(void* userData);
void OnTransferStart(void* userData);
void OnTransferEnd(void* userData);
int OnDownloadProgress(void* userData, double downloaded, double total,
                       int reserved);

// A broken transfer is retried, continuing the file, after growing waits;
// after the last retry the task has failed.
struct RetryPolicy {
  int retries = 3;
  std::chrono::milliseconds firstWait{1000};
};
void SetRetryPolicy(const RetryPolicy& policy);

// The speed over the last sample period: refreshed after any gap of one
// second or more, as bytes over the seconds that really passed.
struct SpeedSample {
  std::int64_t time = 0;
  std::uint64_t bytes = 0;
};
std::optional<wxString> TakeSpeedSample(SpeedSample& sample, std::int64_t now,
                                        std::uint64_t downloaded,
                                        std::uint64_t total);

// Progress of a yt-dlp download, which fetches one file after another
// (video, then audio) before it merges them: the sizes of all its files.
class YtdlpProgressSum {
 public:
  struct Sum {
    std::uint64_t downloaded;
    std::uint64_t total;  // 0 when not known
  };
  Sum Add(std::uint64_t downloaded, std::uint64_t total);

 private:
  std::uint64_t finished_ = 0;  // bytes of the files already complete
  std::uint64_t downloaded_ = 0;
  std::uint64_t total_ = 0;
};

// The suffix of the file that yt-dlp reports it wrote, when it is the
// task's file with another extension; nothing otherwise.
std::optional<wxString> MergedSuffix(const wxString& taskPath,
                                     const wxString& suffix,
                                     const wxString& finalPath);

// The text under the bar, and the progress text kept in the task list.
wxString ProgressReportText(std::uint64_t downloaded, std::uint64_t total,
                            const wxString& speedText);
wxString StoredProgressText(std::uint64_t downloaded, std::uint64_t total);

#endif
