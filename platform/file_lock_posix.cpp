#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>

#include "platform/file_lock.h"

namespace platform {

std::unique_ptr<FileLock> FileLock::TryAcquire(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  // flock belongs to the open file, so a second open in this process is
  // refused as well as another process.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(
      new FileLock(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd))));
}

FileLock::~FileLock() {
  close(static_cast<int>(reinterpret_cast<std::intptr_t>(handle_)));
}

}  // namespace platform
