// TaskRow: a row of the download list as AddTaskRow receives it, an array
// of url, name, process, output, type, suffix and status, then the
// optional picture name, page, format and task id. The field order lives here
// only: rows are built and read through this type.
#ifndef DOWNLOAD_TASK_ROW_H
#define DOWNLOAD_TASK_ROW_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include "task_info.h"

struct TaskRow {
  enum Field {
    kUrl,
    kName,
    kProcess,
    kOutput,
    kType,
    kSuffix,
    kStatus,
    kThumbnail,
    kPage,
    kFormat,
    kId,
    kFieldCount
  };

  TaskInfo task;
  // "Downloading", "Pause" or "Finished".
  wxString status;

  // A stored task as it comes back at start-up: finished when its stored
  // progress says so, paused in every other case; none is started.
  static TaskRow Restored(const TaskInfo& task);
  // Fields past the end of a shorter array read as empty.
  static TaskRow FromFields(const wxArrayString& fields);
  wxArrayString ToFields() const;
};

// The status a stored task comes back with, from its stored progress.
wxString RestoredStatus(const wxString& process);

#endif
