/*
 * Sums up the task list and writes it as one translated line. StatusOf counts tasks and adds up
 * their speeds but leaves slowMode and whenDone at their defaults, so a caller sets those before
 * StatusLine. FreeSpaceAt supplies the optional free space.
 */
#include "tasks/task_status.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "tasks/progress_format.h"
#include "tasks/task_manager.h"

ListStatus StatusOf(const TaskManager& tasks) {
  ListStatus status;
  for (int row = 0; row < tasks.Count(); ++row) {
    const DownloadTask& task = *tasks.At(row);
    if (task.Status() == TaskStatus::kQueued) ++status.queued;
    if (task.Status() != TaskStatus::kDownloading) continue;
    ++status.downloading;
    // A task with no known speed yet counts as downloading but adds nothing to the total.
    if (task.figures.rate)
      status.bytesPerSecond += task.figures.rate->bytesPerSecond;
  }
  return status;
}

// Gives nothing for a relative folder or when the disk can't be asked, and StatusLine then leaves
// that part out.
std::optional<std::uint64_t> FreeSpaceAt(const wxString& folder) {
  // Keeps wxWidgets from logging failures while this object lives.
  wxLogNull quiet;
  wxFileName place = wxFileName::DirName(folder);
  if (!place.IsAbsolute()) return std::nullopt;
  // A folder still to be made lies on the disk of its parent.
  while (!place.DirExists() && place.GetDirCount() > 0) place.RemoveLastDir();
  wxLongLong free = 0;
  // A negative count is refused too, as the cast below would turn it into a huge one.
  if (!wxGetDiskSpace(place.GetPath(), nullptr, &free) || free < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(free.GetValue());
}

wxString ThenLine(WhenDone action) {
  switch (action) {
    case WhenDone::kQuit:
      return wxGetTranslation("then quit");
    case WhenDone::kSleep:
      return wxGetTranslation("then sleep");
    case WhenDone::kHibernate:
      return wxGetTranslation("then hibernate");
    case WhenDone::kShutDown:
      return wxGetTranslation("then shut down");
    case WhenDone::kNothing:
      break;
  }
  return wxString();
}

wxString StatusLine(const ListStatus& status,
                    std::optional<std::uint64_t> freeBytes) {
  // FromUTF8 reads the bytes the same way in every locale.
  const wxString separator = wxString::FromUTF8(" \xC2\xB7 ");
  wxString line =
      wxString::Format(wxGetTranslation("%d downloading"), status.downloading) +
      separator +
      wxString::Format(wxGetTranslation("%d queued"), status.queued);
  // With nothing downloading, the speed is left out instead of shown as zero.
  if (status.downloading > 0) {
    line += separator + FormatSize(status.bytesPerSecond) + "/s";
  }
  if (status.slowMode) line += separator + wxGetTranslation("slow mode");
  if (status.whenDone != WhenDone::kNothing) {
    line += separator + ThenLine(status.whenDone);
  }
  if (freeBytes) {
    line += separator + wxString::Format(wxGetTranslation("%s free"),
                                         FormatSize(*freeBytes));
  }
  return line;
}
