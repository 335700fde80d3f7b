// Files named by wide paths, as the engine's callers hand them over.
// On POSIX systems a wide path is converted to UTF-8, the file system's
// encoding; on Windows it is used as it is.
#ifndef PLATFORM_WIDE_PATH_H
#define PLATFORM_WIDE_PATH_H

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// The path in the file system's narrow encoding; nothing when the wide
// text holds a value that is no character.
std::optional<std::string> NarrowPath(const wchar_t* path);

// fopen for a wide path; null when it cannot be opened or converted.
FILE* OpenWidePath(const wchar_t* path, const char* mode);

// The size of a file that can be opened for reading; nothing when it
// cannot.
std::optional<std::uint64_t> SizeOfWidePath(const wchar_t* path);

// Deletes the file; false when it cannot be deleted.
bool RemoveWidePath(const wchar_t* path);

// Puts the file from in the place of the file to in one step, so that a
// reader sees the old file or the new one, never a part; false when it
// cannot.
bool ReplaceWidePath(const wchar_t* from, const wchar_t* to);

}  // namespace platform

#endif
