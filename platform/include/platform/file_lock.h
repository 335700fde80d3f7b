// A lock that one holder at a time has on a file. The system lets go of it
// when its holder ends, however it ends, so a killed process never leaves
// it held.
#ifndef PLATFORM_FILE_LOCK_H
#define PLATFORM_FILE_LOCK_H

#include <memory>
#include <string>

namespace platform {

class FileLock {
 public:
  // The lock on the file at path (made when missing); null when another
  // holder has it or the file cannot be made.
  static std::unique_ptr<FileLock> TryAcquire(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  explicit FileLock(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace platform

#endif
