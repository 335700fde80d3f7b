// What every transfer of the engine shares: the protocols it may speak,
// its time-outs, its speed limit and connections, its protocol trace and
// its reading of header lines.
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "engine.h"
#include "platform/out_of_room.h"

namespace clipcore {
namespace {

constexpr const char* kWebProtocols = "http,https";

std::atomic<long> connectSeconds{TransferTimeouts{}.connectSeconds};
std::atomic<long> stallSeconds{TransferTimeouts{}.stallSeconds};
std::atomic<std::int64_t> transferSpeedLimit{0};
std::atomic<int> connectionsPerFile{CONNECTIONS_PER_FILE_DEFAULT};

bool StartsWithNoCase(const std::string& text, size_t at, const char* prefix) {
  const size_t length = std::char_traits<char>::length(prefix);
  // The index must not lie past the end of the text, or the unsigned subtraction would wrap round
  // to a huge length.
  return text.size() - at >= length &&
         strncasecmp(text.c_str() + at, prefix, length) == 0;
}

// Cookies sign a user in as passwords do.
bool IsCredentialHeader(const std::string& text, size_t lineStart) {
  return StartsWithNoCase(text, lineStart, "authorization:") ||
         StartsWithNoCase(text, lineStart, "proxy-authorization:") ||
         StartsWithNoCase(text, lineStart, "cookie:") ||
         StartsWithNoCase(text, lineStart, "set-cookie:");
}

// Puts the prefix before each line and ends the result with a line break: "a\nb" with "> " gives
// "> a\n> b\n", while an empty text stays empty.
std::string PrefixLines(const std::string& text, const char* prefix) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    out += prefix;
    out.append(text, start, end - start);
    start = end;
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

// libcurl passes bytes without a closing zero, so the size bounds the copy. Bodies and TLS data
// fall to the default case and are not written.
int WriteTrace(CURL*, curl_infotype type, char* data, size_t size, void*) {
  const std::string text(data, size);
  std::string line;
  switch (type) {
    case CURLINFO_TEXT:
      line = PrefixLines(text, "* ");
      break;
    case CURLINFO_HEADER_OUT:
      // Redaction comes before prefixing because it knows a header by the start of its line;
      // behind "> " the name would no longer match.
      line = PrefixLines(RedactCredentials(text), "> ");
      break;
    case CURLINFO_HEADER_IN:
      line = PrefixLines(RedactCredentials(text), "< ");
      break;
    default:
      return 0;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  return 0;
}

}  // namespace

const char* const kBegunAgain =
    "the file on the server had changed: it was downloaded again from the "
    "start";
const char* const kSentWhole =
    "the server sent the whole file again: it was downloaded again from the "
    "start";

const char* const kOtherFileCause =
    "the file on the server is no longer the one begun";

const char* const kWebPageCause =
    "the server sent a web page instead of the video";

// The caller owns the returned list and must keep it until the transfer ends, since libcurl does
// not copy a header list. Null means there is nothing to add.
curl_slist* HeaderList(const TransferAsks& asks, const std::string& ifRange) {
  curl_slist* list = nullptr;
  for (const std::string& line : asks.headers) {
    // A line that could end the header or start another is not sent.
    if (line.find_first_of("\r\n") != std::string::npos) continue;
    list = curl_slist_append(list, line.c_str());
  }
  if (!ifRange.empty()) {
    list = curl_slist_append(list, ("If-Range: " + ifRange).c_str());
  }
  return list;
}

void ApplyCookies(CURL* handle, const TransferAsks& asks) {
  if (!asks.cookieFile.empty()) {
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, asks.cookieFile.c_str());
  }
}

PageSniff PageHold::Take(const char* data, std::size_t size) {
  // The pieces pile up so that the sniff sees the body from its start, even when a tag is split
  // between two calls.
  held.append(data, size);
  if (IsWebPageType(type)) return PageSniff::kPage;
  return SniffWebPage(held.data(), held.size());
}

std::string StatusCause(long status) {
  return "the server answered HTTP " + std::to_string(status);
}

// Reads both forms of the value: "120" gives 120, a date 30 seconds after now gives 30 and a past
// date 0. Blank values, trailing text as in "120 s", numbers too large for a long and unreadable
// dates give nothing.
std::optional<long> ParseRetryAfter(const std::string& value, std::time_t now) {
  const size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  if (std::isdigit(static_cast<unsigned char>(value[first]))) {
    char* end = nullptr;
    // strtoul reports overflow through errno but does not clear it on success, so an older error
    // would spoil a good number.
    errno = 0;
    const unsigned long seconds = std::strtoul(value.c_str() + first, &end, 10);
    const bool trailingBlanks =
        std::string(end).find_first_not_of(" \t") == std::string::npos;
    if (errno != 0 || !trailingBlanks || seconds > LONG_MAX)
      return std::nullopt;
    return static_cast<long>(seconds);
  }
  const std::time_t at = curl_getdate(value.c_str(), nullptr);
  if (at == -1) return std::nullopt;
  return at > now ? static_cast<long>(at - now) : 0L;
}

int WriteErrorKind(int error) {
  return platform::IsOutOfRoom(error) ? TRANSFER_DISK_FULL : TRANSFER_FAILED;
}

std::string WriteErrorCause(int error) {
  return WriteErrorKind(error) == TRANSFER_DISK_FULL
             ? std::string("the disk is full")
             : std::string("the file cannot be written: ") +
                   std::strerror(error);
}

// Compares just the start of the line, ignoring case, so the name needs its colon or longer header
// names would match too.
bool IsHeader(const char* line, size_t length, const char* name) {
  const size_t nameLength = std::char_traits<char>::length(name);
  return length >= nameLength && strncasecmp(line, name, nameLength) == 0;
}

// Call it after IsHeader has matched the same name, since a shorter line would give a reversed
// range. "ETag: abc\r\n" with "ETag:" gives "abc", and a blank value gives "".
std::string HeaderValue(const char* line, size_t length, const char* name) {
  std::string value(line + std::char_traits<char>::length(name), line + length);
  const size_t first = value.find_first_not_of(" \t");
  const size_t last = value.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? ""
                                    : value.substr(first, last - first + 1);
}

void ApplyTransferLimits(CURL* handle) {
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kWebProtocols);
  // Redirects have a list of their own; this one keeps an http address from leading on to another
  // scheme.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
  const TransferTimeouts timeouts = CurrentTransferTimeouts();
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeouts.connectSeconds);
  // Together with the next option this ends a transfer that averages below 1 byte per second for
  // stallSeconds; a slow one that still moves goes on.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeouts.stallSeconds);
}

void EnableTrace(CURL* handle) {
  curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, WriteTrace);
  curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
}

std::string RedactCredentials(const std::string& headers) {
  std::string out;
  size_t start = 0;
  while (start < headers.size()) {
    size_t end = headers.find('\n', start);
    end = end == std::string::npos ? headers.size() : end + 1;
    if (IsCredentialHeader(headers, start)) {
      const size_t colon = headers.find(':', start);
      // The line keeps its own ending: "Cookie: a=1\r\n" becomes "Cookie: [redacted]\r\n", and a
      // last line without a break gets none.
      const bool crlf = end - start >= 2 && headers[end - 2] == '\r';
      out.append(headers, start, colon + 1 - start);
      out += " [redacted]";
      out += crlf ? "\r\n" : (headers[end - 1] == '\n' ? "\n" : "");
    } else {
      out.append(headers, start, end - start);
    }
    start = end;
  }
  return out;
}

TransferTimeouts CurrentTransferTimeouts() {
  return {connectSeconds.load(), stallSeconds.load()};
}

void SetTransferTimeouts(const TransferTimeouts& timeouts) {
  connectSeconds.store(timeouts.connectSeconds);
  stallSeconds.store(timeouts.stallSeconds);
}

int SetTransferSpeedLimit(ClipcoreService*, int64_t bytesPerSecond) {
  // A negative limit becomes 0, which BodyPacer::Pace takes as no limit.
  transferSpeedLimit.store(std::max<std::int64_t>(bytesPerSecond, 0));
  return 0;
}

std::int64_t CurrentTransferSpeedLimit() {
  return transferSpeedLimit.load();
}

int SetConnectionsPerFile(ClipcoreService*, int connections) {
  // A count out of range is moved to the nearest bound, not refused, so 0 becomes 1.
  connectionsPerFile.store(
      std::clamp(connections, 1, CONNECTIONS_PER_FILE_MOST));
  return 0;
}

int CurrentConnectionsPerFile() {
  return connectionsPerFile.load();
}

// Holds the average since start_ to the limit: at 1,000,000 bytes a second, 500,000 counted bytes
// are due half a second after start_, and a call that comes sooner sleeps until then. False means
// the transfer is no longer wanted.
bool BodyPacer::Pace(size_t bytes, const std::function<bool()>& stillWanted) {
  using Clock = std::chrono::steady_clock;
  const std::int64_t limit = CurrentTransferSpeedLimit();
  // A new limit starts a new count, or bytes taken under the old one would distort the wait.
  if (limit != limit_) {
    limit_ = limit;
    start_ = Clock::now();
    bytes_ = 0;
  }
  if (limit <= 0) return true;
  bytes_ += bytes;
  const auto due =
      start_ + std::chrono::microseconds(bytes_ * 1000000 /
                                         static_cast<std::uint64_t>(limit));
  while (Clock::now() < due) {
    // Short sleeps let a changed limit or a stop be noticed after about 50 ms instead of after the
    // whole wait.
    std::this_thread::sleep_for(std::min<Clock::duration>(
        std::chrono::milliseconds(50), due - Clock::now()));
    if (CurrentTransferSpeedLimit() != limit) break;
    if (!stillWanted()) return false;
  }
  return true;
}

}  // namespace clipcore
