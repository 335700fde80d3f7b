// Watch-page analysis: finds the stream map and the title in a page and
// turns each stream entry into a VideoInfoNode. Works on the page's bytes
// as received; no character set conversion happens here.
#include <boost/regex.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine.h"

namespace clipcore {
namespace {

const char* const kStreamMapPattern =
    R"(url_encoded_fmt_stream_map=(.+?)\\u0026amp;)";
const char* const kTitlePattern = "<title>(.+?) - YouTube</title>";
const char* const kSubtypePattern = "video%252F(.+?)%253";

struct FormatRow {
  int itag;
  StreamFormat format;
};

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
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return -1;
  return static_cast<int>(value);
}

bool TakeParameter(const std::string& param, const char* key,
                   std::string& value) {
  const size_t length = std::strlen(key);
  if (param.compare(0, length, key) != 0) return false;
  value = param.substr(length);
  return true;
}

char* CopyText(const std::string& text) {
  return strdup(text.c_str());
}

struct StreamEntry {
  std::string url, sig, quality, type;
  const StreamFormat* format = nullptr;
  bool unknownItagSeen = false;
};

StreamEntry ReadEntry(const std::string& entry) {
  StreamEntry stream;
  std::string value;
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
    }
  }
  return stream;
}

VideoInfoNode* MakeNode(const StreamEntry& stream, const std::string& title) {
  auto* node =
      static_cast<VideoInfoNode*>(std::calloc(1, sizeof(VideoInfoNode)));
  if (node == nullptr) return nullptr;
  if (stream.unknownItagSeen) {
    std::string subtype;
    SearchFirstCapture(stream.type, kSubtypePattern, subtype);
    node->label = CopyText(stream.quality + " (" + subtype + ")");
    node->extension = CopyText("." + subtype);
  } else if (stream.format != nullptr) {
    node->label = CopyText(stream.format->label);
    node->extension = CopyText(stream.format->extension);
  }
  node->url = CopyText(PercentDecode(stream.url) + "&signature=" + stream.sig);
  node->title = CopyText(title);
  return node;
}

}  // namespace

const StreamFormat* FormatLabel(int itag) {
  for (const FormatRow& row : kFormats) {
    if (row.itag == itag) return &row.format;
  }
  return nullptr;
}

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
  std::string map;
  if (body.empty() || !SearchFirstCapture(body, kStreamMapPattern, map)) {
    return nullptr;
  }
  std::string title;
  SearchFirstCapture(body, kTitlePattern, title);

  VideoInfoNode* first = nullptr;
  VideoInfoNode** tail = &first;
  for (const std::string& entry : SplitByDelimiters(PercentDecode(map), ",")) {
    VideoInfoNode* node = MakeNode(ReadEntry(entry), title);
    if (node == nullptr) break;
    *tail = node;
    tail = &node->next;
  }
  return first;
}

std::string ThumbnailHost() {
  const char* host = std::getenv("CLIPCORE_THUMBNAIL_HOST");
  return host != nullptr && *host != '\0' ? host : "i.ytimg.com";
}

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
  try {
    return AnalyzePage(FetchPage(watchUrl, proxy, userData, progress));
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
