/*
 * Parses an address with libcurl's URL parser and decides from the parsed parts whether it is http
 * or https, how it is written in full, and whether its host is public. NormalizedWebAddress is the
 * gate: the other public functions reach it directly or through ParsedWebAddress, so a null,
 * malformed or other-scheme address fails the same way in each. Hosts are judged as written,
 * without a DNS lookup.
 */
#include "web/web_address.h"

#include <curl/curl.h>
#include <strings.h>

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <memory>

namespace clipcore {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part that is absent gives the same empty string as one that can't be read. The text belongs to
// libcurl, so it is copied before curl_free.
std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return "";
  std::string value = text;
  curl_free(text);
  return value;
}

// Takes only a written scheme: a bare "example.com" gives null here, so callers that accept bare
// names must normalize first.
std::unique_ptr<CURLU, UrlDeleter> ParsedWebAddress(const char* url) {
  const std::optional<std::string> full =
      NormalizedWebAddress(url, SchemeRule::kWritten);
  std::unique_ptr<CURLU, UrlDeleter> parsed(full ? curl_url() : nullptr);
  if (parsed && curl_url_set(parsed.get(), CURLUPART_URL, full->c_str(), 0) !=
                    CURLUE_OK) {
    parsed.reset();
  }
  return parsed;
}

bool IsPublicIpv4(const unsigned char* a) {
  const bool local = a[0] == 0 || a[0] == 10 || a[0] == 127 ||
                     (a[0] == 100 && (a[1] & 0xC0) == 64) ||
                     (a[0] == 169 && a[1] == 254) ||
                     (a[0] == 172 && (a[1] & 0xF0) == 16) ||
                     (a[0] == 192 && a[1] == 168) || a[0] >= 224;
  return !local;
}

bool IsPublicIpv6(const unsigned char* a) {
  static constexpr std::array<unsigned char, 12> kMappedIpv4 = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::equal(kMappedIpv4.begin(), kMappedIpv4.end(), a)) {
    return IsPublicIpv4(a + 12);
  }
  // Matches :: and ::1 only.
  const bool unspecifiedOrLoopback =
      std::all_of(a, a + 15, [](unsigned char b) { return b == 0; }) &&
      a[15] <= 1;
  const bool uniqueLocal = (a[0] & 0xFE) == 0xFC;
  const bool linkLocal = a[0] == 0xFE && (a[1] & 0xC0) == 0x80;
  const bool multicast = a[0] == 0xFF;
  return !(unspecifiedOrLoopback || uniqueLocal || linkLocal || multicast);
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsPublicName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // A trailing dot only marks the name as fully qualified. Left in place, it would give "printer."
  // a dot and hide the suffix of "nas.local.".
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (name.find('.') == std::string::npos) return false;
  for (const char* local :
       {".localhost", ".local", ".lan", ".internal", ".home.arpa"}) {
    if (EndsWith(name, local)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> NormalizedWebAddress(const char* url,
                                                SchemeRule rule) {
  if (url == nullptr) return std::nullopt;
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) return std::nullopt;
  const unsigned int guess =
      rule == SchemeRule::kGuessed ? CURLU_GUESS_SCHEME : 0;
  // Other schemes are let through the parser and turned down below. Guessing can also yield one of
  // those: libcurl reads a bare "ftp.example.com" as ftp, so it is no web address.
  if (curl_url_set(parsed.get(), CURLUPART_URL, url,
                   guess | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
  if (strcasecmp(scheme.c_str(), "http") != 0 &&
      strcasecmp(scheme.c_str(), "https") != 0) {
    return std::nullopt;
  }
  const std::string full = Part(parsed.get(), CURLUPART_URL);
  if (full.empty()) return std::nullopt;
  return full;
}

bool IsWebAddress(const char* url, SchemeRule rule) {
  return NormalizedWebAddress(url, rule).has_value();
}

std::optional<WebAddressParts> WebAddressPartsOf(const char* url,
                                                 SchemeRule rule) {
  const std::optional<std::string> full = NormalizedWebAddress(url, rule);
  // The normalized text has its scheme written out, so a bare name accepted under kGuessed passes
  // the stricter parse.
  const std::unique_ptr<CURLU, UrlDeleter> parsed =
      full ? ParsedWebAddress(full->c_str()) : nullptr;
  if (!parsed) return std::nullopt;
  std::string host = Part(parsed.get(), CURLUPART_HOST);
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (curl_url_set(parsed.get(), CURLUPART_HOST, host.c_str(), 0) !=
      CURLUE_OK) {
    return std::nullopt;
  }
  return WebAddressParts{Part(parsed.get(), CURLUPART_URL), host,
                         Part(parsed.get(), CURLUPART_PATH),
                         Part(parsed.get(), CURLUPART_QUERY)};
}

bool NamesPublicHost(const char* url) {
  const std::unique_ptr<CURLU, UrlDeleter> parsed = ParsedWebAddress(url);
  if (!parsed) return false;
  std::string host = Part(parsed.get(), CURLUPART_HOST);
  // libcurl keeps the brackets around an IPv6 host, but inet_pton accepts only the bare address.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  unsigned char address[16] = {};
  if (inet_pton(AF_INET, host.c_str(), address) == 1) {
    return IsPublicIpv4(address);
  }
  if (inet_pton(AF_INET6, host.c_str(), address) == 1) {
    return IsPublicIpv6(address);
  }
  return IsPublicName(host);
}

bool CarriesCredentials(const char* url) {
  const std::unique_ptr<CURLU, UrlDeleter> parsed = ParsedWebAddress(url);
  return parsed && (!Part(parsed.get(), CURLUPART_USER).empty() ||
                    !Part(parsed.get(), CURLUPART_PASSWORD).empty());
}

}  // namespace clipcore
