/*
 * Passes wide paths straight to the wide calls of Windows and its C library; only NarrowPath
 * converts, for callers that need UTF-8. Replacing a file is the one operation that waits and
 * tries again.
 */
#include <stdio.h>
#include <windows.h>

#include "platform/wide_path.h"

namespace platform {

std::optional<std::string> NarrowPath(const wchar_t* path) {
  if (path == nullptr) return std::nullopt;
  // This call only measures. The length -1 makes the size include the closing zero, and the flag
  // makes an unpaired surrogate fail with size 0.
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, path, -1,
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path, -1, out.data(), size, nullptr, nullptr);
  // Drops the closing zero, which would otherwise count as part of the string.
  out.pop_back();
  return out;
}

FILE* OpenWidePath(const wchar_t* path, const char* mode) {
  wchar_t wideMode[8] = {};
  // Stops after 7 characters, so the zeroed array keeps its terminator.
  for (int i = 0; i < 7 && mode[i] != '\0'; ++i) wideMode[i] = mode[i];
  return _wfopen(path, wideMode);
}

std::optional<std::uint64_t> SizeOfWidePath(const wchar_t* path) {
  FILE* file = _wfopen(path, L"rb");
  if (file == nullptr) return std::nullopt;
  const bool seeked = _fseeki64(file, 0, SEEK_END) == 0;
  const __int64 size = seeked ? _ftelli64(file) : -1;
  fclose(file);
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

bool RemoveWidePath(const wchar_t* path) {
  return _wremove(path) == 0;
}

// A file that another program (a reader, a virus scanner) holds open
// cannot be replaced: it is tried again for a moment.
bool ReplaceWidePath(const wchar_t* from, const wchar_t* to) {
  constexpr int kAttempts = 50;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (MoveFileExW(from, to,
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    // Only these two errors can pass once another program lets go; any other ends the attempts at
    // once.
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) {
      return false;
    }
    // With 50 attempts, a file that stays held costs the caller about half a second or more.
    Sleep(10);
  }
  return false;
}

}  // namespace platform
