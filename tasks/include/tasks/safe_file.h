// Files of the data folder that must survive a crash: replaced whole or
// not at all, and kept aside when they cannot be read.
#ifndef TASKS_SAFE_FILE_H
#define TASKS_SAFE_FILE_H

#include <wx/stream.h>
#include <wx/string.h>

#include <functional>
#include <optional>
#include <string>

// Writes a new file beside the old one, flushes it to the disk and renames
// it over the old one: a crash or a full disk leaves the old file whole.
// The text is made in memory first and written in one piece. On failure
// errno tells why.
bool ReplaceFileSafely(const wxString& path,
                       const std::function<bool(wxOutputStream&)>& write);

// The file's bytes; none when it is missing or cannot be read. The file is
// closed on return: Windows renames no file that is open.
std::optional<std::string> ReadWholeFile(const wxString& path);

// Renames a file that could not be read to "PATH.damaged-STAMP", so that
// what it held is lost to the program but not to the user, and logs it
// under what, e.g. "The task list". Where it is kept; "" when it could not
// be renamed.
wxString KeepDamagedFile(const wxString& path, const wxString& what);

#endif
