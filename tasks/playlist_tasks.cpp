/*
 * Turns the chosen videos of a playlist into download tasks that share one folder, format and set
 * of options. Entries already in the record of downloads can be filtered out beforehand, and a
 * helper writes durations for display. Text from yt-dlp arrives as UTF-8 and is converted here.
 */
#include "tasks/playlist_tasks.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cmath>

#include "core/string_util.h"
#include "file_naming.h"
#include "tasks/new_task_check.h"

wxString MakePlaylistFolder(const wxString& parent, const wxString& title) {
  const FileNameParts named =
      UniqueFileName(parent, StringUtil::CleanFileName(title), wxString(),
                     wxString(), {}, FileNameLimits::ForThisSystem());
  const wxString folder = parent + "/" + named.name;
  // The caller tells the user; the toolkit would show its own error too.
  const wxLogNull quiet;
  // Creating the folder is not enough: it must also pass the writability check, or the caller gets
  // an empty path.
  if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
      !OutputFolderProblem(folder).empty()) {
    return wxString();
  }
  return folder;
}

std::vector<TaskInfo> PlaylistTasks(const std::vector<YtdlpEntry>& entries,
                                    Quality quality, bool ffmpegAvailable,
                                    const wxString& folder,
                                    const DownloadOptions& options) {
  const wxString format =
      wxString::FromUTF8(FormatSelectionFor(quality, ffmpegAvailable));
  std::vector<TaskInfo> tasks;
  tasks.reserve(entries.size());
  for (const YtdlpEntry& entry : entries) {
    TaskInfo task;
    task.name = StringUtil::CleanFileName(wxString::FromUTF8(entry.title));
    task.url = task.page = wxString::FromUTF8(entry.address);
    task.format = format;
    task.output = folder;
    task.options = options;
    task.archive = wxString::FromUTF8(entry.archiveKey);
    tasks.push_back(task);
  }
  return tasks;
}

std::vector<YtdlpEntry> NotDownloaded(const std::vector<YtdlpEntry>& entries,
                                      const ArchiveKeys& downloaded) {
  std::vector<YtdlpEntry> taken;
  for (const YtdlpEntry& entry : entries) {
    // An entry without a key cannot be looked up, so it is kept rather than taken for downloaded.
    if (entry.archiveKey.empty() || downloaded.count(entry.archiveKey) == 0) {
      taken.push_back(entry);
    }
  }
  return taken;
}

wxString DurationText(double seconds) {
  // Written as a negation so that NaN, which fails every comparison, also gives an empty text; the
  // upper bound keeps the value within long for lround.
  if (!(seconds >= 1) || seconds > 1e7) return wxString();
  // Rounding comes before the split so that seconds never show as 60: 59.6 becomes 60 and reads
  // "1:00", and 3661.4 reads "1:01:01".
  const long whole = std::lround(seconds);
  const long hours = whole / 3600;
  const long minutes = whole / 60 % 60;
  const long rest = whole % 60;
  return hours > 0 ? wxString::Format("%ld:%02ld:%02ld", hours, minutes, rest)
                   : wxString::Format("%ld:%02ld", minutes, rest);
}
