/*
 * Tells whether content is an HTML page, by its declared content type or by its first bytes. The
 * two checks share no state. The byte check stays undecided while the data fits a page but is too
 * short to settle it.
 */
#include "web/web_page.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

namespace clipcore {
namespace {

const char* const kPageStarts[] = {"<!doctype html", "<html", "<head"};
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
// Past this much leading whitespace no document is looked for.
constexpr std::size_t kMostLeadingBlanks = 4096;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Whether a marker's next character ends its word ("<html>" but not
// "<htmlx"): "<html" alone may still be followed by anything.
bool EndsWord(char c) {
  return IsBlank(c) || c == '>' || c == '/';
}

}  // namespace

bool IsWebPageType(const std::string& contentType) {
  std::string type = contentType.substr(0, contentType.find(';'));
  type.erase(0, type.find_first_not_of(" \t"));
  // For an all-blank type, npos + 1 wraps to 0 and the string ends up empty.
  type.erase(type.find_last_not_of(" \t") + 1);
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return type == "text/html" || type == "application/xhtml+xml";
}

PageSniff SniffWebPage(const char* data, std::size_t size) {
  std::size_t at = 0;
  const std::size_t mark = sizeof kByteOrderMark - 1;
  // Compares only the bytes present, so empty input or a partial mark stays undecided.
  if (std::equal(data, data + std::min(size, mark), kByteOrderMark)) {
    if (size < mark) return PageSniff::kUndecided;
    at = mark;
  }
  while (at < size && IsBlank(data[at])) ++at;
  // Tested before the end-of-data check, so endless blanks still get a final answer. A skipped
  // byte order mark counts towards the limit.
  if (at > kMostLeadingBlanks) return PageSniff::kNotPage;
  if (at == size) return PageSniff::kUndecided;
  const std::size_t left = size - at;
  bool couldStill = false;
  for (const char* start : kPageStarts) {
    const std::size_t length = std::char_traits<char>::length(start);
    if (strncasecmp(data + at, start, std::min(left, length)) != 0) continue;
    // Equal lengths are undecided too: "<html" in 5 bytes lacks the sixth that EndsWord needs.
    if (left <= length) {
      couldStill = true;
    } else if (EndsWord(data[at + length])) {
      return PageSniff::kPage;
    }
  }
  return couldStill ? PageSniff::kUndecided : PageSniff::kNotPage;
}

}  // namespace clipcore
