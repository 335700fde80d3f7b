// DownloadTask: one row's task in the download list, owned by the list and
// freed when the row goes. The GUI thread's alone, except its control
// block, which the task's download thread shares (see TaskControl).
#ifndef DOWNLOAD_DOWNLOAD_TASK_H
#define DOWNLOAD_DOWNLOAD_TASK_H

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include <memory>

#include "task_control.h"
#include "task_row.h"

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
  // The extension with its dot; changed when a yt-dlp merge picked another
  // container.
  wxString suffix;
  // A yt-dlp task's page and format selection; empty for the engine's.
  wxString page;
  wxString format;
  DownloadOptions options;
  // The task's row in the list.
  int row = 0;
  // Where the task's thread reports.
  wxEvtHandler* const listWindow;
  const std::shared_ptr<TaskControl> control;

  TaskStatus Status() const { return control->status; }
  void SetStatus(TaskStatus status) { control->status = status; }

  // The file the task writes: output/name type suffix.
  wxString FilePath() const;
};

#endif
