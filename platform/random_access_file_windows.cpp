/*
 * Keeps one file open through a Windows handle and reports failures by errno, as the POSIX side
 * does. A null handle_ means closed; Open closes the earlier file first, and the destructor closes
 * the last one. Writes carry their own offset, so they do not depend on the file pointer that
 * SetSize moves.
 */
#include <windows.h>

#include <cerrno>

#include "platform/random_access_file.h"

namespace platform {
namespace {

// Must run right after the failed call, since a later system call may replace the last error.
// Codes without a case of their own become EIO.
void SetErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    default:
      errno = EIO;
  }
}

}  // namespace

RandomAccessFile::~RandomAccessFile() {
  Close();
}

bool RandomAccessFile::Open(const wchar_t* path, bool fresh) {
  Close();
  // Readers (a player, a virus scanner) may look at the file meanwhile.
  HANDLE handle = CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              fresh ? CREATE_ALWAYS : OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return false;
  }
  // Stored only after the check, so INVALID_HANDLE_VALUE never gets into handle_, where only null
  // means closed.
  handle_ = handle;
  return true;
}

std::optional<std::uint64_t> RandomAccessFile::Size() const {
  LARGE_INTEGER size{};
  if (handle_ == nullptr || !GetFileSizeEx(handle_, &size)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool RandomAccessFile::SetSize(std::uint64_t size) {
  LARGE_INTEGER end{};
  // The end of the file is set where the file pointer stands, so the pointer goes there first.
  end.QuadPart = static_cast<LONGLONG>(size);
  if (handle_ == nullptr ||
      !SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(handle_)) {
    SetErrnoFromLastError();
    return false;
  }
  return true;
}

bool RandomAccessFile::WriteAt(std::uint64_t offset, const char* data,
                               std::size_t size) {
  while (size > 0) {
    OVERLAPPED at{};
    // The offset travels in two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // WriteFile takes a 32-bit count, so a larger size goes out in pieces of at most 1 GiB: 2.5
    // GiB takes 1, 1 and 0.5.
    const DWORD chunk =
        static_cast<DWORD>(size > 0x40000000u ? 0x40000000u : size);
    DWORD written = 0;
    if (!WriteFile(handle_, data, chunk, &written, &at) || written == 0) {
      SetErrnoFromLastError();
      return false;
    }
    data += written;
    size -= written;
    offset += written;
  }
  return true;
}

bool RandomAccessFile::Close() {
  if (handle_ == nullptr) return true;
  const bool closed = CloseHandle(handle_) != 0;
  handle_ = nullptr;
  if (!closed) SetErrnoFromLastError();
  return closed;
}

}  // namespace platform
