// The record of a stored task.
#ifndef TASKS_TASK_INFO_H
#define TASKS_TASK_INFO_H

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>

#include "core/proxy_settings.h"
#include "tasks/download_options.h"

// A new task's id: 16 random hexadecimal digits, so that tasks added by
// two program instances to one list do not collide.
wxString NewTaskId();

// Where a task's file lies: output folder, name, type and suffix, with '/'
// separators and without trailing spaces.
wxString TaskFilePath(const wxString& output, const wxString& name,
                      const wxString& type, const wxString& suffix);

// Where an engine download's bytes live until the file is whole, and what
// that name and the engine's record beside it (".ctl") add to the name.
wxString PartialPathOf(const wxString& path);
constexpr std::size_t kPartialNameUnits = 9;

// Whether a task's file must be media, never a web page: every task but a
// link to a page itself (".html", ".htm").
bool ExpectsMedia(const wxString& suffix);

// The six strings of a stored task, in the order of the task list.
struct TaskInfo {
  wxString name;     // file name stem, the cleaned title
  wxString url;      // direct address of the chosen stream
  wxString type;     // quality label, with a "(n)" counter when needed
  wxString suffix;   // extension with its dot
  wxString output;   // output folder, '/' separators
  wxString process;  // progress text; empty before the first report
  // The name of the video's picture in the thumbnail folder, kept in the
  // extra attribute "Thumbnail"; empty for tasks stored without one.
  wxString thumbnail = wxString();
  // A task that yt-dlp downloads: the page's address and the format
  // selection, kept in the extra attributes "Page" and "Format"; both
  // empty for the engine's tasks.
  wxString page = wxString();
  wxString format = wxString();
  // A yt-dlp task's options, each kept in an extra attribute of its own
  // when it is not the default.
  DownloadOptions options = DownloadOptions();
  // What finds the task in the stored list, whatever its row; kept in the
  // extra attribute "Id". A list stored without ids gets them as it loads.
  wxString id = NewTaskId();
  // The video's line in the record of downloads, written there when the
  // task finishes; kept in the extra attribute "Archive", empty when the
  // analysis could not tell which video it is.
  wxString archive = wxString();
  // When the task was added, as "YYYY-MM-DDTHH:MM:SSZ" in UTC, kept in the
  // extra attribute "Added"; empty for tasks of older lists.
  wxString added = wxString();
  // The file's whole size in bytes, in decimal digits, once a download
  // learnt it; kept in the extra attribute "Size".
  wxString size = wxString();
  // Why its last download failed, in a sentence, kept in the extra
  // attribute "Failure"; empty unless it failed and was not started since.
  wxString failure = wxString();

  bool IsYtdlpTask() const { return !format.empty(); }
  bool Failed() const { return !failure.empty(); }
  // Exchanges every field with other's: wxString cannot be moved, and a
  // list of thousands is handed on without copying its strings.
  void swap(TaskInfo& other);

  // The same stored task, whatever its id.
  bool operator==(const TaskInfo& other) const {
    return name == other.name && url == other.url && type == other.type &&
           suffix == other.suffix && output == other.output &&
           process == other.process && thumbnail == other.thumbnail &&
           page == other.page && format == other.format &&
           options == other.options && archive == other.archive &&
           added == other.added && size == other.size &&
           failure == other.failure;
  }
};

// The moment now as a task's "Added" text, and the moment such a text
// names (invalid when it names none).
wxString AddedNow();
wxDateTime AddedMoment(const wxString& added);

// A task whose id is still to be read, from a stored list: no id is
// drawn only to be replaced.
TaskInfo TaskWithoutId();

#endif
