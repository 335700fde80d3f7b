// A file written at any offset, as several connections fill one download.
// Every write goes straight to the operating system, so what a write
// reported done survives the process being killed.
#ifndef PLATFORM_RANDOM_ACCESS_FILE_H
#define PLATFORM_RANDOM_ACCESS_FILE_H

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

class RandomAccessFile {
 public:
  RandomAccessFile() = default;
  ~RandomAccessFile();
  RandomAccessFile(const RandomAccessFile&) = delete;
  RandomAccessFile& operator=(const RandomAccessFile&) = delete;

  // Opens or creates the file for writing; emptied first when fresh.
  // False, with errno set, when it cannot be.
  bool Open(const wchar_t* path, bool fresh);
  std::optional<std::uint64_t> Size() const;
  bool SetSize(std::uint64_t size);
  // All of the bytes at offset, or false with errno set.
  bool WriteAt(std::uint64_t offset, const char* data, std::size_t size);
  // False, with errno set, when what was written cannot be kept.
  bool Close();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int descriptor_ = -1;
#endif
};

}  // namespace platform

#endif
