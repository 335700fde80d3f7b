/*
 * Reads a file in one piece, replaces one by way of a temporary file, and sets a damaged one aside
 * under a new name. Failure comes back as an empty result or false, and the toolkit's own messages
 * are silenced while a file is read or replaced.
 */
#include "tasks/safe_file.h"

#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cerrno>

#include "core/file_util.h"
#include "platform/wide_path.h"

std::optional<std::string> ReadWholeFile(const wxString& path) {
  wxLogNull quiet;
  wxFile file;
  if (!wxFileExists(path) || !file.Open(path)) return std::nullopt;
  // Length is negative when it cannot be told. An empty file gives an empty text, not nothing.
  std::string text(
      static_cast<std::size_t>(std::max<wxFileOffset>(file.Length(), 0)), '\0');
  if (file.Read(text.data(), text.size()) !=
      static_cast<ssize_t>(text.size())) {
    return std::nullopt;
  }
  return text;
}

bool ReplaceFileSafely(const wxString& path,
                       const std::function<bool(wxOutputStream&)>& write) {
  // Written to memory first, so that a writer that fails leaves the disk untouched.
  wxMemoryOutputStream text;
  if (!write(text)) return false;
  const wxStreamBuffer& buffer = *text.GetOutputStreamBuffer();
  const size_t size = text.GetSize();

  wxLogNull quiet;
  const wxFileName target(path);
  wxFile file;
  // Made in the target's own folder, so that both are on one volume when it takes the target's
  // place.
  const wxString temporary = wxFileName::CreateTempFileName(
      target.GetPathWithSep() + target.GetFullName() + ".", &file);
  if (temporary.empty()) return false;
  // Flush and Close belong to the test, as a write may fail as late as that.
  const bool written = file.Write(buffer.GetBufferStart(), size) == size &&
                       file.Flush() && file.Close();
  if (!written ||
      !platform::ReplaceWidePath(temporary.wc_str(), path.wc_str())) {
    // The caller may want to know why (a full disk, say).
    const int error = errno;
    wxRemoveFile(temporary);
    errno = error;
    return false;
  }
  return true;
}

wxString KeepDamagedFile(const wxString& path, const wxString& what) {
  const wxString stamp = wxDateTime::Now().Format("%Y%m%d-%H%M%S");
  wxString kept = path + ".damaged-" + stamp;
  for (int n = 2; wxFileExists(kept); ++n) {
    kept = wxString::Format("%s.damaged-%s-%d", path, stamp, n);
  }
  // When the rename fails, the file stays where it was and the result is empty.
  if (!wxRenameFile(path, kept, false)) return wxString();
  FileUtil::WriteLog(what + " " + path + " could not be read; it is kept as " +
                     kept);
  return kept;
}
