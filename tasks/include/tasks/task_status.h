// The line under the download list: the tasks downloading and queued, their
// total speed and the room left where the next downloads go. Window-free.
#ifndef TASKS_TASK_STATUS_H
#define TASKS_TASK_STATUS_H

#include <wx/string.h>

#include <cstdint>
#include <optional>

class TaskManager;

struct ListStatus {
  int downloading = 0;
  int queued = 0;
  std::uint64_t bytesPerSecond = 0;
};

ListStatus StatusOf(const TaskManager& tasks);
// The free bytes on the disk of folder, or of its nearest existing parent;
// none when the system does not say.
std::optional<std::uint64_t> FreeSpaceAt(const wxString& folder);
// "3 downloading · 12 queued · 2.4MB/s · 45.2GB free"; the speed only
// while something downloads, the room only when known.
wxString StatusLine(const ListStatus& status,
                    std::optional<std::uint64_t> freeBytes);

#endif
