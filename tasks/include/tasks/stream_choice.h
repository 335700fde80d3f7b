// StreamChoice: one stream that an analysis offers, carried from the
// analysis thread to New Task, and the task that New Task makes of it.
#ifndef TASKS_STREAM_CHOICE_H
#define TASKS_STREAM_CHOICE_H

#include <wx/string.h>

#include "tasks/task_info.h"

struct StreamChoice {
  wxString label;      // as the quality list shows it
  wxString address;    // the stream's own address; a yt-dlp entry's page
  wxString extension;  // the file's extension, with its dot
  wxString type;       // what the file name gets after the title
  wxString format;     // yt-dlp's format selection; empty for the engine's
  wxString archive = wxString();  // the video's line in the record
  // The watch page the engine's stream was found on, from which an expired
  // address is refreshed; empty for a direct file and for yt-dlp's.
  wxString page = wxString();
};

// A task's type without the counter that made its file name unique.
wxString TypeWithoutCounter(const wxString& type);

// What a new task's file name gets after the title for the stream of that
// label: the label in brackets after a space, without the extension that
// the file's suffix already says (" [1280x720]", " [audio]"); nothing when
// the label says nothing else.
wxString TypeForLabel(const wxString& label, const wxString& extension);

// The task for choice, as New Task confirms it: named name, saved into
// folder, with the video's picture; a yt-dlp stream with the options.
TaskInfo TaskFromChoice(const StreamChoice& choice, const wxString& name,
                        const wxString& folder, const wxString& thumbnail,
                        const DownloadOptions& options = DownloadOptions());

#endif
