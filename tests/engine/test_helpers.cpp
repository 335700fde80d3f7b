/*
 * Records progress calls, builds changed file contents and wide paths, and captures standard error
 * in a temporary file. The recorder stores a call under its mutex, then asks the answer function
 * with the lock released. The capture swaps the descriptor on construction, and Finish swaps it
 * back before reading the file.
 */
#include "test_helpers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "fixture_server.h"
#include "temp_dir.h"

namespace enginetest {

int ProgressLog::Callback(void* self, double downloaded, double total,
                          int reserved) {
  auto* log = static_cast<ProgressLog*>(self);
  if (reserved != 0) return PROGRESS_ABORT;
  size_t index = 0;
  {
    // The lock covers only the index and the append, so an answer function may call Calls()
    // without a deadlock.
    std::lock_guard<std::mutex> lock(log->mutex_);
    index = log->calls_.size();
    log->calls_.push_back({downloaded, total});
  }
  return log->answer_ ? log->answer_(index, {downloaded, total})
                      : PROGRESS_CONTINUE;
}

std::vector<FileChange> FileChanges(size_t size, unsigned seed) {
  return {
      {"new ETag, same length", fixture::MakeContent(size, seed), "\"v1\"",
       "\"v2\""},
      {"new ETag, other length", fixture::MakeContent(size + 5000, seed + 1),
       "\"v1\"", "\"v2\""},
      {"no validator, other length",
       fixture::MakeContent(size + 5000, seed + 2), "", ""},
  };
}

std::vector<ProgressCall> ProgressLog::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::wstring WidePath(const std::filesystem::path& folder,
                      const std::wstring& name) {
  const std::string narrow = folder.string();
  return std::wstring(narrow.begin(), narrow.end()) + L"/" + name;
}

StderrCapture::StderrCapture() {
  char pattern[] = "/tmp/clip-stderr-XXXXXX";
  const int fd = mkstemp(pattern);
  path_ = pattern;
  // Text still buffered goes to the old stream first, or it would land in the capture file.
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  dup2(fd, STDERR_FILENO);
  close(fd);
}

StderrCapture::~StderrCapture() {
  Finish();
  unlink(path_.c_str());
}

std::string StderrCapture::Finish() {
  if (saved_ >= 0) {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    // Marks the stream as restored: a second Finish, such as the destructor's, only reads the file
    // again.
    saved_ = -1;
  }
  return testsupport::ReadFile(path_);
}

}  // namespace enginetest
