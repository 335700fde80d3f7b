// The update check's comparison and the messages that tell the user its
// outcome; the main frame shows them when EVT_UPDATE_RESULT arrives.
#ifndef CORE_UPDATE_CHECK_H
#define CORE_UPDATE_CHECK_H

#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <string>

wxDECLARE_EVENT(EVT_UPDATE_RESULT, wxCommandEvent);

// Negative when remote is newer than local.
int CompareVersions(const wxString& local, const wxString& remote);

// A comparison key of at most 9 bytes that orders versions part by part,
// numerically: one byte per dotted part, value + 1 (up to 254), so that
// 2.1.10 sorts after 2.1.9. Missing parts count as 0.
std::string VersionKey(const wxString& version);

struct UpdateMessage {
  enum class Kind { kFailed, kNewer, kLatest };
  Kind kind;
  wxString text;
};

// The message for a result event's string (the remote version, or "").
UpdateMessage BuildUpdateMessage(const wxString& remoteVersion);

// Fetches the update file at an http(s) address into body; false when it
// cannot be fetched within the time-out, is larger than 1 MiB, or stop
// turns true meanwhile.
bool FetchUpdateFile(const wxString& address, std::string& body,
                     const std::atomic<bool>& stop);
// Long enough for a slow server by default (15 s), short enough that the
// user does not wait minutes for an answer; tests shorten it.
void SetUpdateTimeout(std::chrono::milliseconds timeout);

#endif
