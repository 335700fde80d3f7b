/*
 * Converts wide paths to UTF-8 and hands them to the C library's file calls. Each operation goes
 * through NarrowPath first, so a null path or a value that is no character fails before the file
 * system is touched.
 */
#include <cstdio>
#include <cwchar>

#include "platform/wide_path.h"

namespace platform {
namespace {

// Surrogates (0xD800 to 0xDFFF) are halves of UTF-16 pairs and have no valid UTF-8 form.
bool IsCharacter(char32_t c) {
  return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Expects a value that passed IsCharacter. The first byte tells the length and each later byte
// carries six bits: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// wchar_t holds UTF-32 here, so each unit is one character.
std::optional<std::string> NarrowPath(const wchar_t* path) {
  static_assert(sizeof(wchar_t) == 4, "POSIX wide paths are UTF-32");
  if (path == nullptr) return std::nullopt;
  std::string out;
  for (const wchar_t* p = path; *p != L'\0'; ++p) {
    // A negative wchar_t turns into a huge unsigned value here, which IsCharacter then refuses.
    const auto c = static_cast<char32_t>(*p);
    if (!IsCharacter(c)) return std::nullopt;
    AppendUtf8(out, c);
  }
  return out;
}

FILE* OpenWidePath(const wchar_t* path, const char* mode) {
  const auto narrow = NarrowPath(path);
  return narrow ? std::fopen(narrow->c_str(), mode) : nullptr;
}

std::optional<std::uint64_t> SizeOfWidePath(const wchar_t* path) {
  FILE* file = OpenWidePath(path, "rb");
  if (file == nullptr) return std::nullopt;
  const bool seeked = fseeko(file, 0, SEEK_END) == 0;
  const off_t size = seeked ? ftello(file) : -1;
  std::fclose(file);
  // A file that opens but whose end cannot be found counts as 0 bytes; nothing is returned only
  // when opening fails.
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

bool RemoveWidePath(const wchar_t* path) {
  const auto narrow = NarrowPath(path);
  return narrow && std::remove(narrow->c_str()) == 0;
}

bool ReplaceWidePath(const wchar_t* from, const wchar_t* to) {
  const auto narrowFrom = NarrowPath(from);
  const auto narrowTo = NarrowPath(to);
  // rename swaps the name in one step but works only within one file system, so both paths must
  // lie on the same one.
  return narrowFrom && narrowTo &&
         std::rename(narrowFrom->c_str(), narrowTo->c_str()) == 0;
}

}  // namespace platform
