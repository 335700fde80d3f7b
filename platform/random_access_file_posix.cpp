/*
 * Keeps one file open for reading and writing through a POSIX descriptor. A negative descriptor_
 * means closed, the state Close returns to, so opening again or destroying the object is fine at
 * any time.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/random_access_file.h"
#include "platform/wide_path.h"

namespace platform {

RandomAccessFile::~RandomAccessFile() {
  Close();
}

bool RandomAccessFile::Open(const wchar_t* path, bool fresh) {
  Close();
  const auto narrow = NarrowPath(path);
  if (!narrow) {
    errno = EINVAL;
    return false;
  }
  // O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor.
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (fresh ? O_TRUNC : 0);
  descriptor_ = ::open(narrow->c_str(), flags, 0666);
  return descriptor_ >= 0;
}

std::optional<std::uint64_t> RandomAccessFile::Size() const {
  struct stat status {};
  if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(status.st_size);
}

bool RandomAccessFile::SetSize(std::uint64_t size) {
  return descriptor_ >= 0 &&
         ::ftruncate(descriptor_, static_cast<off_t>(size)) == 0;
}

bool RandomAccessFile::WriteAt(std::uint64_t offset, const char* data,
                               std::size_t size) {
  while (size > 0) {
    const ssize_t written =
        ::pwrite(descriptor_, data, size, static_cast<off_t>(offset));
    // A signal came before any byte was written, so the same write is repeated.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes sets no errno, so callers get EIO as the reason.
      if (written == 0) errno = EIO;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

bool RandomAccessFile::Close() {
  if (descriptor_ < 0) return true;
  const bool closed = ::close(descriptor_) == 0;
  // Forgotten even when close failed: the number may soon belong to another file and must not be
  // closed twice.
  descriptor_ = -1;
  return closed;
}

}  // namespace platform
