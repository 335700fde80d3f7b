// DownloadTask: one task of the download list, owned by the list for the
// window's whole life (a thread may still use a removed task). The GUI
// thread writes the commands' fields; the task's download thread reads the
// status at every report and writes it once when the file is complete.
#ifndef DOWNLOAD_DOWNLOAD_TASK_H
#define DOWNLOAD_DOWNLOAD_TASK_H

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "task_row.h"

// kQueued: started, waiting for a place under the limit of running
// downloads; it has no thread.
enum class TaskStatus { kDownloading, kPause, kFinished, kQueued };

// "Downloading", "Pause" (also for a queued task: it comes back paused) or
// "Finished".
wxString StatusText(TaskStatus status);

class DownloadTask {
 public:
  // fields: a TaskRow's.
  DownloadTask(const wxArrayString& fields, int rowIndex, wxEvtHandler* list);
  DownloadTask(const TaskRow& fields, int rowIndex, wxEvtHandler* list);

  // The stored task's id, which the download thread stores its texts by.
  const wxString id;
  wxString url;
  wxString outputDir;
  wxString name;
  wxString type;
  // The extension with its dot; changed on the GUI thread when a yt-dlp
  // merge picked another container.
  wxString suffix;
  // A yt-dlp task's page and format selection; empty for the engine's.
  wxString page;
  wxString format;
  std::atomic<TaskStatus> status{TaskStatus::kPause};
  // The task's row in the list; the GUI thread's.
  std::atomic<int> row{0};
  std::atomic<std::int64_t> lastSampleTime{0};
  std::atomic<std::uint64_t> lastSampleBytes{0};
  wxString speedText;
  wxEvtHandler* listWindow = nullptr;
  std::atomic<bool> removed{false};

  // The file the task writes: output/name type suffix.
  wxString FilePath() const;

  // At most one thread works on a task: a start that comes while its
  // thread still runs is carried out by that thread when it ends.
  bool ClaimThread();
  bool ContinueOrReleaseThread();

  // Progress reports are merged to about ten a second.
  std::atomic<std::int64_t> lastReportMs{0};
  // Where the current transfer began; the download thread's own.
  bool transferStarted = false;
  std::uint64_t transferStartBytes = 0;

 private:
  std::mutex threadMutex_;
  bool threadRunning_ = false;
  bool startPending_ = false;
};

#endif
