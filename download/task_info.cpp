#include "task_info.h"

#include <cinttypes>
#include <random>

wxString NewTaskId() {
  // Each thread seeds its own generator on its first call, so concurrent calls need no lock.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return wxString::Format("%016" PRIx64, generator());
}

wxString TaskFilePath(const wxString& output, const wxString& name,
                      const wxString& type, const wxString& suffix) {
  wxString folder = output;
  folder.Replace("\\", "/");
  wxString path = folder + "/" + name + type + suffix;
  path.Trim(true);
  return path;
}

TaskInfo TaskWithoutId() {
  return TaskInfo{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, wxString()};
}
