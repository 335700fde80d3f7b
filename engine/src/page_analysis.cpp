// Watch-page analysis: finds the stream map and the title in a page and
// turns each stream entry into a VideoInfoNode. Works on the page's bytes
// as received; no character set conversion happens here.
//
// Pages come in two forms. The original one carries the map in the player's
// flash variables, percent-encoded as a whole; the later one (from 2013)
// carries it as a JSON string in the player configuration. Both are read
// with the same care: a title over several lines is one line, character
// references are decoded, entries without an address are left out.
#include <boost/regex.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine.h"

namespace clipcore {
namespace {

const char* const kStreamMapPattern =
    R"(url_encoded_fmt_stream_map=(.+?)\\u0026amp;)";
// The type is still encoded twice after ReadOriginalForm has decoded the map once:
// "video%252Fmp4%253B" yields "mp4".
const char* const kSubtypePattern = "video%252F(.+?)%253";
// A backslash is consumed together with the character after it, so an escaped quote does not end
// the capture.
const char* const kLaterStreamMapPattern =
    R"re("url_encoded_fmt_stream_map"\s*:\s*"((?:[^"\\]|\\.)*)")re";
const char* const kTitlePattern = "<title[^>]*>(.*?)</title>";
// The JSON form has one layer of encoding less: "video%2Fmp4%3B" yields "mp4".
const char* const kLaterSubtypePattern = "video%2F([^%&;+]+)";
const char* const kServiceSuffix = " - YouTube";

struct FormatRow {
  int itag;
  StreamFormat format;
};

// FormatLabel hands out pointers into this table, and StreamEntry keeps them without owning them;
// static storage keeps them valid.
const FormatRow kFormats[] = {
    {5, {"320x240 flv", ".flv"}},     {6, {"480x360 flv", ".flv"}},
    {17, {"176x144 3gp", ".3gp"}},    {18, {"640x360 mp4", ".mp4"}},
    {22, {"1280x720 mp4", ".mp4"}},   {34, {"640x360 flv", ".flv"}},
    {35, {"854x480 flv", ".flv"}},    {36, {"320x240 3gp", ".3gp"}},
    {37, {"1920x1080 mp4", ".mp4"}},  {38, {"4096x72304 mp4", ".mp4"}},
    {43, {"640x360 webm", ".webm"}},  {44, {"854x480 webm", ".webm"}},
    {45, {"1280x720 webm", ".webm"}}, {46, {"1920x1080 webm", ".webm"}},
    {82, {"640x360 mp4", ".mp4"}},    {84, {"1280x720 mp4", ".mp4"}},
    {100, {"640x360 webm", ".webm"}}, {102, {"1280x720 webm", ".webm"}},
};

// The first capture of pattern in subject, or nothing. A search that
// exceeds the regex engine's limits counts as no match.
bool SearchFirstCapture(const std::string& subject, const char* pattern,
                        std::string& capture) {
  // Both compiling and searching can throw, so both stay inside the try. On false the capture
  // keeps its former value, which lets MakeNode start from an empty subtype.
  try {
    const boost::regex expression(pattern);
    boost::smatch match;
    if (!boost::regex_search(subject, match, expression)) return false;
    capture = match[1].str();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a decimal number as atoi does, without its undefined overflow:
// a value outside int is no itag of the table.
int ReadItag(const std::string& text) {
  // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // Where long has 32 bits only ERANGE reveals an overflow; where it has 64, the comparisons do.
  // Text without digits gives 0, and "22x" gives 22.
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return -1;
  return static_cast<int>(value);
}

// The key includes its "=", so "sig=..." is not mistaken for "s=". Without a match, value stays
// untouched.
bool TakeParameter(const std::string& param, const char* key,
                   std::string& value) {
  const size_t length = std::strlen(key);
  if (param.compare(0, length, key) != 0) return false;
  value = param.substr(length);
  return true;
}

// The copy is a malloc block of its own that the node's owner must free. It ends at the first NUL
// byte of the text.
char* CopyText(const std::string& text) {
  return strdup(text.c_str());
}

// Values are kept as they stand in the entry, still percent-encoded; MakeNode decodes the address.
struct StreamEntry {
  std::string url, sig, quality, type;
  const StreamFormat* format = nullptr;
  bool unknownItagSeen = false;
  // A signature that only the site's player script can solve ("s=").
  bool cipheredSignature = false;
};

// How the entries of one page form become nodes.
struct EntryRules {
  const char* subtypePattern;
  // The original form appends "&signature=" even without a signature.
  bool alwaysAppendSignature;
};

const EntryRules kOriginalRules{kSubtypePattern, true};
const EntryRules kLaterRules{kLaterSubtypePattern, false};

// Parameters may come in any order and unknown ones are ignored. When one is repeated the last
// value wins, but unknownItagSeen stays set even if a known itag follows.
StreamEntry ReadEntry(const std::string& entry) {
  StreamEntry stream;
  std::string value;
  // The address is still encoded here, so an ampersand of its own reads %26 and does not split the
  // entry.
  for (const std::string& param : SplitByDelimiters(entry, "&")) {
    if (TakeParameter(param, "url=", value)) {
      stream.url = value;
    } else if (TakeParameter(param, "sig=", value)) {
      stream.sig = value;
    } else if (TakeParameter(param, "itag=", value)) {
      const StreamFormat* format = FormatLabel(ReadItag(value));
      if (format != nullptr) {
        stream.format = format;
      } else {
        stream.unknownItagSeen = true;
      }
    } else if (TakeParameter(param, "quality=", value)) {
      stream.quality = value;
    } else if (TakeParameter(param, "type=", value)) {
      stream.type = value;
    } else if (TakeParameter(param, "s=", value)) {
      stream.cipheredSignature = true;
    }
  }
  return stream;
}

// An entry marked by "s=" still counts if it also brings a plain "sig=", because that signature
// can be used as it is.
bool GivesAddress(const StreamEntry& stream) {
  return !stream.url.empty() &&
         (!stream.cipheredSignature || !stream.sig.empty());
}

VideoInfoNode* MakeNode(const StreamEntry& stream, const std::string& title,
                        const EntryRules& rules) {
  // Zeroed memory makes next null, which ends the list, and leaves label and extension null for an
  // entry that names no itag.
  auto* node =
      static_cast<VideoInfoNode*>(std::calloc(1, sizeof(VideoInfoNode)));
  if (node == nullptr) return nullptr;
  // An unknown itag takes precedence over a known one in the same entry. Quality "hd720" with
  // subtype "mp4" gives the label "hd720 (mp4)" and the extension ".mp4".
  if (stream.unknownItagSeen) {
    std::string subtype;
    SearchFirstCapture(stream.type, rules.subtypePattern, subtype);
    node->label = CopyText(stream.quality + " (" + subtype + ")");
    node->extension = CopyText("." + subtype);
  } else if (stream.format != nullptr) {
    node->label = CopyText(stream.format->label);
    node->extension = CopyText(stream.format->extension);
  }
  std::string url = PercentDecode(stream.url);
  if (rules.alwaysAppendSignature || !stream.sig.empty()) {
    url += "&signature=" + stream.sig;
  }
  node->url = CopyText(url);
  node->title = CopyText(title);
  return node;
}

VideoInfoNode* MakeList(const std::vector<std::string>& entries,
                        const std::string& title, const EntryRules& rules) {
  VideoInfoNode* first = nullptr;
  // tail points at the slot the next node goes into, first the head and then the last node's next.
  // This keeps the page's order and needs no special case for the first node.
  VideoInfoNode** tail = &first;
  for (const std::string& entry : entries) {
    const StreamEntry stream = ReadEntry(entry);
    if (!GivesAddress(stream)) continue;
    VideoInfoNode* node = MakeNode(stream, title, rules);
    // Out of memory ends the list early; the nodes already linked are still returned.
    if (node == nullptr) break;
    *tail = node;
    tail = &node->next;
  }
  return first;
}

// The page's title without the service's name, on one line, with its
// character references decoded.
std::string PageTitle(const std::string& body) {
  std::string title;
  if (!SearchFirstCapture(body, kTitlePattern, title)) return "";
  // Cleaning must precede the suffix test: "Clip -\n YouTube " matches only once its white space
  // is collapsed, and then leaves "Clip".
  title = CleanPageTitle(title);
  const std::string suffix = kServiceSuffix;
  // The size test comes first because the subtraction below would wrap around for a shorter title.
  if (title.size() >= suffix.size() &&
      title.compare(title.size() - suffix.size(), suffix.size(), suffix) == 0) {
    title.erase(title.size() - suffix.size());
  }
  return title;
}

// The map is decoded before it is split, since its separators are encoded too. Values inside the
// entries keep their inner layer of encoding.
VideoInfoNode* ReadOriginalForm(const std::string& body,
                                const std::string& map) {
  return MakeList(SplitByDelimiters(PercentDecode(map), ","), PageTitle(body),
                  kOriginalRules);
}

// The JSON string's text; empty when it is no valid JSON string.
std::string DecodeJsonString(const std::string& literal) {
  try {
    return nlohmann::json::parse("\"" + literal + "\"").get<std::string>();
  } catch (const std::exception&) {
    return "";
  }
}

VideoInfoNode* ReadLaterForm(const std::string& body,
                             const std::string& literal) {
  const std::string map = DecodeJsonString(literal);
  // Invalid JSON and an empty map both end here, before the title is searched.
  if (map.empty()) return nullptr;
  return MakeList(SplitByDelimiters(map, ","), PageTitle(body), kLaterRules);
}

// Independent of the locale, and false for every byte above 0x7F, so multi-byte characters pass
// through whole.
bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
         c == '\v';
}

void AppendUtf8(std::string& out, unsigned long code) {
  // Zero, surrogates and values beyond Unicode become the replacement character. A zero byte would
  // otherwise cut the title short in CopyText.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    code = 0xFFFD;
  }
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // For U+20AC the three bytes are 0xE0|2, 0x80|2 and 0x80|0x2C, that is E2 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character a reference at text[at] ("&...;") stands for, and the
// reference's length; nothing when it is none this decoder knows.
bool DecodeReference(const std::string& text, size_t at, std::string& out,
                     size_t& length) {
  const size_t end = text.find(';', at);
  // The limit leaves at most nine characters between "&" and ";", so the number always fits an
  // unsigned long, and a stray ampersand is not paired with a distant semicolon.
  if (end == std::string::npos || end - at > 10) return false;
  const std::string name = text.substr(at + 1, end - at - 1);
  static const std::pair<const char*, const char*> kNamed[] = {
      {"amp", "&"},   {"lt", "<"},   {"gt", ">"},
      {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
  for (const auto& [key, value] : kNamed) {
    if (name == key) {
      out += value;
      length = end - at + 1;
      return true;
    }
  }
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string digits = name.substr(hex ? 2 : 1);
  // Digits are checked first because strtoul would also accept a sign or leading spaces. "&#x27;"
  // passes with "27", appends an apostrophe and has length 6; "&#x;" is refused.
  if (digits.empty() ||
      digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
          std::string::npos) {
    return false;
  }
  AppendUtf8(out, std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10));
  length = end - at + 1;
  return true;
}

}  // namespace

// Decoded text is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<". An ampersand that
// starts no known reference is copied as it is.
std::string DecodeHtmlReferences(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    if (text[i] == '&' && DecodeReference(text, i, out, length)) {
      i += length;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string CleanPageTitle(const std::string& title) {
  std::string collapsed;
  bool space = false;
  for (const char c : title) {
    if (IsAsciiSpace(c)) {
      // A space is only remembered here and written before the next visible character, which drops
      // leading and trailing ones: "\n A \t B " becomes "A B".
      space = !collapsed.empty();
      continue;
    }
    if (space) collapsed += ' ';
    space = false;
    collapsed += c;
  }
  return DecodeHtmlReferences(collapsed);
}

const StreamFormat* FormatLabel(int itag) {
  for (const FormatRow& row : kFormats) {
    if (row.itag == itag) return &row.format;
  }
  return nullptr;
}

// Removes one layer per call, "%252F" becoming "%2F"; callers depend on this for nested encoding.
// A plus sign is not turned into a space.
std::string PercentDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // A "%" too near the end to carry two digits stays as it is.
    if (text[i] == '%' && text.size() - i >= 3) {
      const int value = 16 * HexDigit(text[i + 1]) + HexDigit(text[i + 2]);
      out += static_cast<char>(value & 0xFF);
      i += 3;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

// Each character of delimiters separates by itself, and a run of them counts as one: "a&&b&" gives
// "a" and "b". A leading delimiter yields an empty first piece, and empty text yields one empty
// piece.
std::vector<std::string> SplitByDelimiters(const std::string& text,
                                           const std::string& delimiters) {
  std::vector<std::string> pieces;
  size_t position = 0;
  while (true) {
    const size_t found = text.find_first_of(delimiters, position);
    if (found == std::string::npos) {
      pieces.push_back(text.substr(position));
      return pieces;
    }
    pieces.push_back(text.substr(position, found - position));
    position = text.find_first_not_of(delimiters, found);
    if (position == std::string::npos) return pieces;
  }
}

VideoInfoNode* AnalyzePage(const std::string& body) {
  if (body.empty()) return nullptr;
  std::string map;
  // Once the original form matches, its result is final: the later form is not tried even when no
  // entry gives an address.
  if (SearchFirstCapture(body, kStreamMapPattern, map)) {
    return ReadOriginalForm(body, map);
  }
  if (SearchFirstCapture(body, kLaterStreamMapPattern, map)) {
    return ReadLaterForm(body, map);
  }
  return nullptr;
}

std::string ThumbnailHost() {
  const char* host = std::getenv("CLIPCORE_THUMBNAIL_HOST");
  return host != nullptr && *host != '\0' ? host : "i.ytimg.com";
}

// "watch?v=abc&t=5" gives the path "/vi/abc/default.jpg". An address without "v=" gives an empty
// string, which DownloadThumbnail answers with 0.
std::string ThumbnailUrl(const std::string& watchUrl) {
  const size_t marker = watchUrl.find("v=");
  if (marker == std::string::npos) return "";
  const size_t start = marker + 2;
  const size_t end = watchUrl.find('&', start);
  const std::string id = watchUrl.substr(
      start, end == std::string::npos ? std::string::npos : end - start);
  return "http://" + ThumbnailHost() + "/vi/" + id + "/default.jpg";
}

VideoInfoNode* GetVideoInfo(ClipcoreService*, const char* watchUrl,
                            const ProxyInfo* proxy, void* userData,
                            ProgressCallback progress) {
  // No exception leaves this function; the caller sees null both for a failure and for a page
  // without usable entries.
  try {
    const FetchedPage page = FetchPage(watchUrl, proxy, userData, progress);
    if (page.file) return DirectFileNode(watchUrl, *page.file);
    return AnalyzePage(page.body);
  } catch (...) {
    return nullptr;
  }
}

int DownloadThumbnail(ClipcoreService* service, const char* watchUrl,
                      const ProxyInfo* proxy, const wchar_t* imagePath) {
  try {
    const std::string imageUrl = ThumbnailUrl(watchUrl ? watchUrl : "");
    if (imageUrl.empty()) return 0;
    return DownloadFile(service, imageUrl.c_str(), imagePath, 1, proxy, nullptr,
                        nullptr);
  } catch (...) {
    return 0;
  }
}

}  // namespace clipcore
