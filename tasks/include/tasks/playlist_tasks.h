// The tasks of a playlist's videos, for New Task's list of them and for
// the command line's --add: a folder named after the playlist, and a task
// for each chosen video whose format yt-dlp picks for the quality when its
// download starts. Window-free.
#ifndef TASKS_PLAYLIST_TASKS_H
#define TASKS_PLAYLIST_TASKS_H

#include <wx/string.h>

#include <vector>

#include "tasks/download_archive.h"
#include "tasks/quality_choice.h"
#include "tasks/task_info.h"
#include "tasks/ytdlp_info.h"

// The folder below parent named after the playlist's title, made safe and
// short enough like a file name, and made when missing; empty when it
// cannot be made or written.
wxString MakePlaylistFolder(const wxString& parent, const wxString& title);

// Tasks for the entries, into folder: named after their titles, without
// an extension until yt-dlp has picked the file, with the options.
std::vector<TaskInfo> PlaylistTasks(
    const std::vector<YtdlpEntry>& entries, Quality quality,
    bool ffmpegAvailable, const wxString& folder,
    const DownloadOptions& options = DownloadOptions());

// The entries whose videos are not in downloaded, in their order; those
// that cannot be told apart are taken.
std::vector<YtdlpEntry> NotDownloaded(const std::vector<YtdlpEntry>& entries,
                                      const ArchiveKeys& downloaded);

// An entry's duration as a list shows it: "4:05", "1:02:03"; "" when not
// known.
wxString DurationText(double seconds);

#endif
