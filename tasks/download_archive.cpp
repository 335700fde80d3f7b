/*
 * Keeps a set of keys in a text file, one per line, each made of an extractor, a space and an id.
 * ArchiveKey builds a key, Record appends it, Keys reads the set back and Forget deletes the file.
 * Nothing is cached: the file is read anew on every query, under one lock that all instances
 * share.
 */
#include "tasks/download_archive.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "tasks/safe_file.h"

namespace {

std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c));
}

std::string Stripped(const std::string& line) {
  const auto first = std::find_if_not(line.begin(), line.end(), IsSpace);
  const auto last = std::find_if_not(line.rbegin(), line.rend(), IsSpace);
  // On a blank line first is end() and last.base() is begin(), so this test keeps a reversed range
  // from being built.
  return first < last.base() ? std::string(first, last.base()) : "";
}

// Asks for text on both sides of the first space. FromUTF8 gives an empty string for malformed
// UTF-8, so such a line is refused too.
bool IsKey(const std::string& line) {
  const std::size_t space = line.find(' ');
  return space != std::string::npos && space > 0 && space + 1 < line.size() &&
         !wxString::FromUTF8(line).empty();
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return text;
}

ArchiveKeys KeysOf(const std::string& text) {
  ArchiveKeys keys;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = Stripped(text.substr(start, end - start));
    if (IsKey(line)) keys.insert(std::move(line));
    start = end + 1;
  }
  return keys;
}

}  // namespace

std::string ArchiveKey(const std::string& extractor, const std::string& id) {
  // KeysOf splits at line breaks and strips each line, so an id with either would not come back as
  // written. A space in the extractor would blur where the id begins.
  if (extractor.empty() || id.empty() || Stripped(id) != id ||
      id.find_first_of("\r\n") != std::string::npos ||
      extractor.find_first_of(" \t\r\n") != std::string::npos) {
    return "";
  }
  return Lower(extractor) + " " + id;
}

ArchiveKeys DownloadArchive::Keys() const {
  const std::lock_guard<std::mutex> lock(FileMutex());
  return KeysOf(ReadWholeFile(path_).value_or(std::string()));
}

bool DownloadArchive::Record(const std::string& key) {
  if (!IsKey(key) || Stripped(key) != key) return false;
  const std::lock_guard<std::mutex> lock(FileMutex());
  const std::string text = ReadWholeFile(path_).value_or(std::string());
  // A key already on file counts as recorded, and no second line is added.
  if (KeysOf(text).count(key) > 0) return true;
  wxLogNull quiet;
  wxFFile file(path_, "ab");
  // A last line written by hand without its end would take the key in.
  const bool ended = text.empty() || text.back() == '\n';
  const std::string line = (ended ? "" : "\n") + key + "\n";
  return file.IsOpened() &&
         file.Write(line.data(), line.size()) == line.size() && file.Flush() &&
         file.Close();
}

bool DownloadArchive::Forget() {
  const std::lock_guard<std::mutex> lock(FileMutex());
  wxLogNull quiet;
  return !wxFileExists(path_) || wxRemoveFile(path_);
}
