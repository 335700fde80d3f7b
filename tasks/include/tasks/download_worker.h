// The download threads: one per started task, each with its own engine
// service and its own copy of the task (its job), sharing only the task's
// control block with the task manager. They report to the manager only
// through queued reports and write progress texts into the task
// store.
#ifndef TASKS_DOWNLOAD_WORKER_H
#define TASKS_DOWNLOAD_WORKER_H

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "core/proxy_settings.h"
#include "tasks/download_limits.h"

class DomainConfig;
class DownloadTask;
class wxEvtHandler;

// Kinds of the reports that download threads queue.
enum ReportKind {
  kReportProgress = 1,
  kReportPaused = 2,
  kReportFailed = 3,
  kReportFinished = 4,
  // A yt-dlp merge wrote another container: the text is the new suffix.
  kReportRenamed = 5,
  // The task's thread has ended; sent for removed tasks too.
  kReportThreadEnded = 6,
  // Paused because the disk holding its file is full.
  kReportDiskFull = 7,
  // The stream's address was refreshed from its page: the text is the new
  // one.
  kReportAddressChanged = 8
};

// A broken transfer is retried, continuing the file, after growing waits;
// after the last retry the task has failed.
struct RetryPolicy {
  int retries = 3;
  std::chrono::milliseconds firstWait{1000};
};

// DownloadThreads: the download threads of one task manager, which owns
// them: their start, the limits and retries they follow, and their stop
// when the program closes. The GUI thread's, except what the threads ask
// it.
class DownloadThreads {
 public:
  // The threads keep progress texts in store, go through proxy and queue
  // their reports to reports; all three outlive the threads.
  DownloadThreads(DomainConfig& store, const SessionProxy& proxy,
                  wxEvtHandler& reports)
      : store_(store), proxy_(proxy), reports_(reports) {}
  // Stops the threads and waits for their end.
  ~DownloadThreads();
  DownloadThreads(const DownloadThreads&) = delete;
  DownloadThreads& operator=(const DownloadThreads&) = delete;

  // Starts a thread for the task, or, while its previous thread still
  // runs, lets that thread carry out the start when its transfer ends.
  void Start(const DownloadTask& task);
  // The limits from now on; the speed is shared evenly by the running
  // downloads and shared again whenever one starts or ends.
  void SetLimits(const DownloadLimits& limits);
  void SetRetryPolicy(const RetryPolicy& policy);
  // The program closes: every download stores its progress and stops;
  // returns when no thread runs. Nothing starts afterwards.
  void StopAll();
  bool IsIdle() const;

  // For the threads.
  DomainConfig& Store() const { return store_; }
  ProxySettings Proxy() const { return proxy_.Get(); }
  wxEvtHandler& Reports() const { return reports_; }
  bool IsStopping() const { return stopping_; }
  RetryPolicy Retries() const;
  std::int64_t CurrentSpeedShare() const;
  // Counts the changes of the total speed limit: a child that was given
  // its share as an argument (yt-dlp) is started again when it changes.
  std::uint64_t SpeedLimitChanges() const;
  void OnThreadStart();
  void OnThreadEnd();

 private:
  // Under mutex_. The engine applies it to its running transfers; yt-dlp
  // takes the share at its start.
  void ShareSpeed();
  static ClipcoreService* LimitsService();

  DomainConfig& store_;
  const SessionProxy& proxy_;
  wxEvtHandler& reports_;
  mutable std::mutex mutex_;
  DownloadLimits limits_;
  std::uint64_t speedLimitChanges_ = 0;
  RetryPolicy retries_;
  int running_ = 0;
  std::atomic<bool> stopping_{false};
};

#endif
