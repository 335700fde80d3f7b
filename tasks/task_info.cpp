/*
 * Makes the ids, file paths and added times that tasks are stored with. Times are written as UTC
 * text by AddedNow and read back by AddedMoment, which share one format.
 */
#include "tasks/task_info.h"

#include <cinttypes>
#include <random>
#include <utility>

// 64 random bits as 16 hex digits. Each thread has its own generator, so no lock is needed;
// AddNewTasks still checks for an id in use.
wxString NewTaskId() {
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

bool ExpectsMedia(const wxString& suffix) {
  const wxString lower = suffix.Lower();
  return lower != ".html" && lower != ".htm";
}

wxString PartialPathOf(const wxString& path) {
  return path + ".part";
}

// A field missing from this list would stay behind when TaskManager::Append swaps a task into
// place.
void TaskInfo::swap(TaskInfo& other) {
  for (wxString TaskInfo::*field :
       {&TaskInfo::name, &TaskInfo::url, &TaskInfo::type, &TaskInfo::suffix,
        &TaskInfo::output, &TaskInfo::process, &TaskInfo::thumbnail,
        &TaskInfo::page, &TaskInfo::format, &TaskInfo::id, &TaskInfo::archive,
        &TaskInfo::added, &TaskInfo::size, &TaskInfo::failure}) {
    (this->*field).swap(other.*field);
  }
  std::swap(options, other.options);
}

TaskInfo TaskWithoutId() {
  return TaskInfo{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, wxString()};
}

namespace {
const char kAddedFormat[] = "%Y-%m-%dT%H:%M:%SZ";
}

wxString AddedNow() {
  return wxDateTime::Now().Format(kAddedFormat, wxDateTime::UTC);
}

wxDateTime AddedMoment(const wxString& added) {
  wxDateTime moment;
  wxString::const_iterator end;
  // Parsing may stop before the text ends, so trailing characters are refused too.
  if (!moment.ParseFormat(added, kAddedFormat, &end) || end != added.end()) {
    return wxDateTime();
  }
  // The parsed hours were taken as local time though they are UTC. At UTC+2, a stored 12:00
  // becomes 14:00 local.
  return moment.MakeFromUTC();
}
