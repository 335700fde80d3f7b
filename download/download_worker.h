// The download threads: one per started task, each with its own engine
// service and its own copy of the task (its job), sharing only the task's
// control block with the list. They report to the list only through queued
// render events and write progress texts into the task list file.
#ifndef DOWNLOAD_DOWNLOAD_WORKER_H
#define DOWNLOAD_DOWNLOAD_WORKER_H

#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "download_limits.h"

class DownloadTask;

// Kinds of the render events that download threads queue.
enum RenderKind {
  kRenderProgress = 1,
  kRenderPaused = 2,
  kRenderFailed = 3,
  kRenderFinished = 4,
  // A yt-dlp merge wrote another container: the text is the new suffix.
  kRenderRenamed = 5,
  // The task's thread has ended; sent for removed tasks too.
  kRenderThreadEnded = 6
};

// The limits the download threads follow from now on; the speed is shared
// evenly by the running downloads and shared again whenever one starts or
// ends.
void SetDownloadLimits(const DownloadLimits& limits);

// Starts a thread for the task, or, while its previous thread still runs,
// lets that thread carry out the start when its transfer ends.
void StartDownloadThread(DownloadTask* task);

// A broken transfer is retried, continuing the file, after growing waits;
// after the last retry the task has failed.
struct RetryPolicy {
  int retries = 3;
  std::chrono::milliseconds firstWait{1000};
};
void SetRetryPolicy(const RetryPolicy& policy);

#endif
