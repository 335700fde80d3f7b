// The framing browsers use to speak with a native messaging host: each
// message a 32-bit length in native byte order, then that many bytes of
// UTF-8 JSON. Neither side takes a message over 1 MiB. Window-free.
#ifndef BROWSER_NATIVE_MESSAGE_H
#define BROWSER_NATIVE_MESSAGE_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace nativehost {

constexpr std::size_t kMostMessageBytes = 1024 * 1024;

enum class ReadStatus {
  kMessage,  // text holds the message's bytes
  kEnded,    // the input closed before a message began
  kTooLong,  // the length says more than kMostMessageBytes; nothing read
  kShort,    // the input closed inside the length or the message
};

struct ReadResult {
  ReadStatus status = ReadStatus::kEnded;
  std::string text;
};

ReadResult ReadMessage(std::FILE* in);

// False when the text is too long to be sent, or the output refused it.
bool WriteMessage(std::FILE* out, const std::string& text);

}  // namespace nativehost

#endif
