/*
 * Turns stored progress text into a status: finished or else paused, never downloading.
 */
#include "tasks/download_task.h"

#include "tasks/progress_format.h"

TaskStatus RestoredStatus(const wxString& process) {
  return IsStoredCompletion(process) ? TaskStatus::kFinished
                                     : TaskStatus::kPause;
}
