// Shared pieces of the engine tests: a recorder for progress calls, wide
// paths and a captured standard error stream.
#ifndef CLIP_ENGINE_TEST_HELPERS_H
#define CLIP_ENGINE_TEST_HELPERS_H

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine.h"

namespace enginetest {

struct ProgressCall {
  double downloaded;
  double total;
};

// Records every progress call; answer decides what each call returns.
class ProgressLog {
 public:
  using Answer = std::function<int(size_t index, const ProgressCall& call)>;
  explicit ProgressLog(Answer answer = nullptr) : answer_(std::move(answer)) {}

  static int Callback(void* self, double downloaded, double total,
                      int reserved);
  std::vector<ProgressCall> Calls() const;

 private:
  Answer answer_;
  mutable std::mutex mutex_;
  std::vector<ProgressCall> calls_;
};

// How the server's file changes between a stop and a continue: its new
// content (of size bytes, or larger) and the ETag before and after.
struct FileChange {
  const char* name;
  std::string after;
  const char* etagBefore;
  const char* etagAfter;
};
std::vector<FileChange> FileChanges(size_t size, unsigned seed);

// The wide form of an ASCII folder joined with a wide file name.
std::wstring WidePath(const std::filesystem::path& folder,
                      const std::wstring& name);

// Shorter transfer time-outs for one test.
class ScopedTimeouts {
 public:
  explicit ScopedTimeouts(long seconds)
      : saved_(clipcore::CurrentTransferTimeouts()) {
    clipcore::SetTransferTimeouts({seconds, seconds});
  }
  ~ScopedTimeouts() { clipcore::SetTransferTimeouts(saved_); }

 private:
  clipcore::TransferTimeouts saved_;
};

// Collects what is written to standard error from its construction to
// Finish. Windows' C runtime shows the file's text only once standard
// error is put back.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  // Puts standard error back; what was written meanwhile.
  std::string Finish();

 private:
  int saved_ = -1;
  std::string path_;
};

}  // namespace enginetest

#endif
