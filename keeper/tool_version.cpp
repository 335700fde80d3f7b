/*
 * Compares dotted version numbers, reads yt-dlp's versions as release days and picks the version
 * out of a program's answer. Parts does the reading for all but VersionWord and returns nothing
 * for a text it cannot read. Such a version sorts before every readable one, so TakesJsRuntimes
 * answers no for it and IsStaleYtdlp yes.
 */
#include "keeper/tool_version.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kFirstWithJsRuntimes = "2025.11.12";

// The numbers of a dotted version; empty when a part is no number.
std::vector<long> Parts(const std::string& version) {
  std::vector<long> parts;
  size_t at = 0;
  // Going up to and including the size catches an empty last part: "1.2." and the empty string are
  // both rejected. For "2025.11.12" at takes the values 0, 5, 8 and 11, and 11 ends the loop.
  while (at <= version.size()) {
    const size_t end = std::min(version.find('.', at), version.size());
    const std::string part = version.substr(at, end - at);
    // Nine digits fit a 32-bit long, so strtol cannot overflow.
    if (part.empty() || part.size() > 9 ||
        part.find_first_not_of("0123456789") != std::string::npos) {
      return {};
    }
    parts.push_back(std::strtol(part.c_str(), nullptr, 10));
    at = end + 1;
  }
  return parts;
}

}  // namespace

int CompareToolVersions(const std::string& a, const std::string& b) {
  const std::vector<long> left = Parts(a);
  const std::vector<long> right = Parts(b);
  // Vectors compare number by number, so 2025.9.1 comes before 2025.11.12, which as text it would
  // not. A missing part is not a zero: 1.2 comes before 1.2.0.
  if (left < right) return -1;
  return left == right ? 0 : 1;
}

bool TakesJsRuntimes(const std::string& ytdlpVersion) {
  return CompareToolVersions(ytdlpVersion, kFirstWithJsRuntimes) >= 0;
}

wxDateTime YtdlpReleaseDay(const std::string& ytdlpVersion) {
  const std::vector<long> parts = Parts(ytdlpVersion);
  // The month is checked before GetNumberOfDays uses it. Parts after the third are ignored, and
  // months count from 0 in wxDateTime, hence the minus one.
  if (parts.size() < 3 || parts[0] < 2000 || parts[0] > 9999 || parts[1] < 1 ||
      parts[1] > 12 || parts[2] < 1 ||
      parts[2] > wxDateTime::GetNumberOfDays(
                     static_cast<wxDateTime::Month>(parts[1] - 1),
                     static_cast<int>(parts[0]))) {
    return wxDateTime();
  }
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(parts[2]),
                    static_cast<wxDateTime::Month>(parts[1] - 1),
                    static_cast<int>(parts[0]));
}

bool IsStaleYtdlp(const std::string& ytdlpVersion, const wxDateTime& today) {
  const wxDateTime released = YtdlpReleaseDay(ytdlpVersion);
  // Exactly kStaleYtdlpDays days is not yet stale.
  return !released.IsValid() || (today - released).GetDays() > kStaleYtdlpDays;
}

std::string VersionWord(const std::string& firstLine) {
  const size_t space = firstLine.find(' ');
  if (space == std::string::npos) return firstLine;
  const size_t end = firstLine.find(' ', space + 1);
  // For "deno 2.1.4 (stable)" the spaces are at 4 and 10, so five characters from 5 on give
  // "2.1.4". A line without a space is returned whole.
  return firstLine.substr(space + 1, end == std::string::npos
                                         ? std::string::npos
                                         : end - space - 1);
}
