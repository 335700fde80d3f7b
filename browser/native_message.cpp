/*
 * Reads and writes length-prefixed messages over C streams, one per call. A result keeps its
 * initial kEnded only when not one byte arrives, which tells a closed input from a message cut
 * short.
 */
#include "native_message.h"

#include <cstring>

namespace nativehost {

ReadResult ReadMessage(std::FILE* in) {
  ReadResult result;
  unsigned char header[sizeof(std::uint32_t)];
  const std::size_t got = std::fread(header, 1, sizeof header, in);
  if (got == 0) return result;
  if (got < sizeof header) {
    result.status = ReadStatus::kShort;
    return result;
  }
  std::uint32_t length = 0;
  std::memcpy(&length, header, sizeof length);
  // Tested before the resize, so that a sender's length cannot make the host allocate up to 4 GiB.
  // A length of 0 passes and gives kMessage with empty text.
  if (length > kMostMessageBytes) {
    result.status = ReadStatus::kTooLong;
    return result;
  }
  result.text.resize(length);
  if (std::fread(result.text.data(), 1, length, in) < length) {
    result.text.clear();
    result.status = ReadStatus::kShort;
    return result;
  }
  result.status = ReadStatus::kMessage;
  return result;
}

bool WriteMessage(std::FILE* out, const std::string& text) {
  if (text.size() > kMostMessageBytes) return false;
  const auto length = static_cast<std::uint32_t>(text.size());
  unsigned char header[sizeof length];
  std::memcpy(header, &length, sizeof length);
  return std::fwrite(header, 1, sizeof header, out) == sizeof header &&
         std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
         std::fflush(out) == 0;
}

}  // namespace nativehost
