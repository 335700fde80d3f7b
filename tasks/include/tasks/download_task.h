// DownloadTask: one task in memory: its stored record, its place in the
// list and the control block that its download thread shares (see
// TaskControl). Owned by the task manager; GUI thread, except the control
// block.
#ifndef TASKS_DOWNLOAD_TASK_H
#define TASKS_DOWNLOAD_TASK_H

#include <wx/string.h>

#include <memory>

#include "tasks/progress_format.h"
#include "tasks/task_control.h"
#include "tasks/task_info.h"

// The status a stored task comes back with at start-up, from its stored
// progress: finished when it says so, paused in every other case.
TaskStatus RestoredStatus(const wxString& process);

class DownloadTask {
 public:
  DownloadTask(TaskInfo stored, TaskStatus status, int place)
      : info(std::move(stored)),
        row(place),
        control(std::make_shared<TaskControl>(status)) {}
  // A task whose record is swapped in afterwards.
  DownloadTask(TaskStatus status, int place)
      : DownloadTask(TaskWithoutId(), status, place) {}

  // The stored task; its suffix changes when a yt-dlp merge picked
  // another container.
  TaskInfo info;
  // The task's place in the list, kept by the manager.
  int row = 0;
  const std::shared_ptr<TaskControl> control;
  // What its download last reported, while the program runs.
  ProgressFigures figures;

  const wxString& Id() const { return info.id; }
  TaskStatus Status() const { return control->status; }
  void SetStatus(TaskStatus status) { control->status = status; }

  // The file the task writes: output/name type suffix.
  wxString FilePath() const {
    return TaskFilePath(info.output, info.name, info.type, info.suffix);
  }
};

#endif
