/*
 * Holds a file by an exclusive lock on its first byte, kept until the handle is closed.
 */
#include <windows.h>

#include "platform/file_lock.h"
#include "windows_text.h"

namespace platform {

std::unique_ptr<FileLock> FileLock::TryAcquire(const std::string& path) {
  // Sharing lets a second holder open the file too; LockFileEx then refuses it at once instead of
  // waiting.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  OVERLAPPED start = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                  1, 0, &start)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(file));
}

FileLock::~FileLock() {
  CloseHandle(static_cast<HANDLE>(handle_));
}

}  // namespace platform
