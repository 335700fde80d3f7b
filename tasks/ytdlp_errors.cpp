/*
 * Turns the error lines of yt-dlp into text for people, for logs and for decisions. A line is
 * first looked up in an ordered table of known wordings; a line that matches none is shown in
 * yt-dlp's own words, freed of prefix, extractor tag and report request. Each function works on
 * its arguments alone, so they can be called in any order; the regexes are static and built on
 * first use.
 */
#include "tasks/ytdlp_errors.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace {

struct KnownError {
  const char* pattern;  // searched for without regard to case
  const char* sentence;
};

// Most particular first: the first that matches is said.
const KnownError kKnownErrors[] = {
    {"HTTP Error 404", "The page was not found (HTTP 404)."},
    {"HTTP Error 410", "The page is gone (HTTP 410)."},
    {"HTTP Error 429",
     "The site answers too many requests (HTTP 429): try again later."},
    {"Private video",
     "This video is private: cookies from your browser may help."},
    {"Sign in to confirm",
     "This video needs sign-in: cookies from your browser may help."},
    {"members-only",
     "This video is for members: cookies from your browser may help."},
    {"login required",
     "This video needs sign-in: cookies from your browser may help."},
    {"HTTP Error 403",
     "The site refused access (HTTP 403): cookies from your browser may "
     "help."},
    {"in your country", "This video is not available in your country."},
    {"Video unavailable", "This video is unavailable."},
    {"This video is not available", "This video is unavailable."},
    {"Unsupported URL", "This address has no video that yt-dlp can read."},
    {"No video formats found",
     "This address has no video that yt-dlp can read."},
    {"Requested format is not available",
     "The chosen quality is no longer offered: read the address again."},
    {"Name or service not known",
     "The site could not be reached: check the network and the proxy."},
    {"getaddrinfo failed",
     "The site could not be reached: check the network and the proxy."},
    {"Connection refused",
     "The site could not be reached: check the network and the proxy."},
    {"timed out", "The site did not answer in time."},
    {"Unable to extract",
     "yt-dlp could not read this page: a current yt-dlp may be needed."},
};

// An empty text contains no pattern. The casts matter because tolower is undefined for a negative
// char, which UTF-8 bytes are where char is signed.
bool Contains(const std::string& text, const char* pattern) {
  const std::string wanted(pattern);
  return std::search(text.begin(), text.end(), wanted.begin(), wanted.end(),
                     [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) ==
                              std::tolower(static_cast<unsigned char>(b));
                     }) != text.end();
}

// The line without what follows "; please report this issue".
std::string WithoutReportRequest(const std::string& line) {
  // Without the request, find gives npos and substr keeps the whole line.
  return line.substr(0, line.find("; please report this issue"));
}

// yt-dlp's words: without "ERROR: ", the report request too.
std::string OwnWords(const std::string& line) {
  std::string words = WithoutReportRequest(line);
  if (words.rfind("ERROR:", 0) == 0) words.erase(0, 6);
  // On a line of blanks alone the search gives npos, and erase then empties the string.
  words.erase(0, words.find_first_not_of(' '));
  return words;
}

}  // namespace

bool SaysDiskFull(const std::string& errorLine) {
  return Contains(errorLine, "No space left on device") ||
         Contains(errorLine, "[Errno 28]") ||
         Contains(errorLine, "Disk quota exceeded");
}

std::string ReadableYtdlpError(const std::string& errorLine) {
  // Table order decides: a line with both "login required" and "HTTP Error 403" gets the sign-in
  // sentence, which stands earlier.
  for (const KnownError& known : kKnownErrors) {
    if (Contains(errorLine, known.pattern)) return known.sentence;
  }
  // Drops the extractor tag and one word ending in a colon after it: "ERROR: [site] x12: Page
  // broken" becomes "Page broken.".
  static const std::regex kExtractor(R"(^\[[^\]]*\] (\S+: )?)");
  std::string words = std::regex_replace(OwnWords(errorLine), kExtractor, "");
  if (words.empty()) return "yt-dlp could not read this address.";
  if (words.back() != '.') words += '.';
  return words;
}

std::string LoggableYtdlpError(const std::string& errorLine) {
  // Cuts from the first ? or # up to a blank, bracket, quote or comma, so "v?id=7, retry" is
  // logged as "v?..., retry". A fragment is replaced by "?..." too.
  static const std::regex kQuery(R"((https?://[^\s?#]*)[?#][^\s)'",]*)");
  return std::regex_replace(WithoutReportRequest(errorLine), kQuery, "$1?...");
}

std::string UnknownOption(const std::string& line) {
  // The second group holds the option with its dashes: "yt-dlp: error: no such option: --foo"
  // gives "--foo". An empty result means the line is some other message.
  static const std::regex kNoSuchOption(
      R"(^(yt-dlp|youtube-dl)\S*: error: no such option: (--?[A-Za-z0-9-]+))");
  std::smatch match;
  return std::regex_search(line, match, kNoSuchOption) ? match[2].str()
                                                       : std::string();
}

std::string UnknownOptionCause(const std::string& option,
                               const std::string& version) {
  return "yt-dlp " + (version.empty() ? std::string("in use") : version) +
         " does not know the option " + option +
         ": update yt-dlp (Settings, Update now) or choose the task's options "
         "without it.";
}
