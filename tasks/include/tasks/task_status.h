// The line under the download list: the tasks downloading and queued, their
// total speed, whether slow mode holds, what is done once all are done,
// and the room left where the next downloads go. Window-free.
#ifndef TASKS_TASK_STATUS_H
#define TASKS_TASK_STATUS_H

#include <wx/string.h>

#include <cstdint>
#include <optional>

#include "tasks/unattended_settings.h"

class TaskManager;

struct ListStatus {
  int downloading = 0;
  int queued = 0;
  std::uint64_t bytesPerSecond = 0;
  bool slowMode = false;
  WhenDone whenDone = WhenDone::kNothing;
};

ListStatus StatusOf(const TaskManager& tasks);
// "then sleep": what is done once all downloads are done; empty for
// nothing.
wxString ThenLine(WhenDone action);
// The free bytes on the disk of folder, or of its nearest existing parent;
// none when the system does not say.
std::optional<std::uint64_t> FreeSpaceAt(const wxString& folder);
// "3 downloading · 12 queued · 2.4MB/s · slow mode · then sleep ·
// 45.2GB free"; the speed only while something downloads, the room only
// when known.
wxString StatusLine(const ListStatus& status,
                    std::optional<std::uint64_t> freeBytes);

#endif
