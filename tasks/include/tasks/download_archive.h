// The record of what was downloaded: a file of one line a video, the
// extractor's key in lower case and the video's id, as yt-dlp's own
// --download-archive writes it, so that either can read the other's.
// Deleting a task or its file leaves the record; only Forget clears it.
// Any thread; the file is read and written under one lock.
#ifndef TASKS_DOWNLOAD_ARCHIVE_H
#define TASKS_DOWNLOAD_ARCHIVE_H

#include <wx/string.h>

#include <string>
#include <unordered_set>

using ArchiveKeys = std::unordered_set<std::string>;

// The line for a video of that extractor ("Youtube", "Generic") and id;
// empty when either is missing or the id could not stand on one line as
// itself (a line break, space at either end).
std::string ArchiveKey(const std::string& extractor, const std::string& id);

class DownloadArchive {
 public:
  explicit DownloadArchive(wxString path) : path_(std::move(path)) {}

  // Every key of the file; empty when it is missing. A line that is no
  // key (no id, not UTF-8) is passed over: the rest still counts.
  ArchiveKeys Keys() const;
  // Appends the key unless it is there already; false when it could not
  // be written.
  bool Record(const std::string& key);
  // The record is emptied; false when the file stays.
  bool Forget();
  const wxString& Path() const { return path_; }

 private:
  const wxString path_;
};

#endif
