// Addresses that answer with a file rather than a page: the file is offered
// as one stream, named as the server or the address names it.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine.h"

namespace clipcore {
namespace {

// ASCII case is ignored, and text shorter than the prefix never matches. Whatever follows the
// prefix is not looked at.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t length = std::strlen(prefix);
  return text.size() >= length &&
         strncasecmp(text.c_str(), prefix, length) == 0;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // Without this return, text of blanks alone would reach substr with npos and throw.
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The parameters of a header value, split at ';' outside quotes.
std::vector<std::string> HeaderParameters(const std::string& value) {
  // One empty entry exists from the start, so back() is valid even for an empty value.
  std::vector<std::string> parameters(1);
  bool quoted = false;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"') quoted = !quoted;
    // An escaped pair is copied whole, backslash included, so that an escaped quote does not end
    // the quoting: filename="a\";b" stays one parameter. Unquote removes the backslash later.
    if (c == '\\' && quoted && i + 1 < value.size()) {
      parameters.back() += value.substr(i, 2);
      ++i;
    } else if (c == ';' && !quoted) {
      parameters.emplace_back();
    } else {
      parameters.back() += c;
    }
  }
  return parameters;
}

// Text that lacks a quote at either end comes back unchanged, backslashes included.
std::string Unquote(const std::string& text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    return text;
  }
  std::string out;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    // The bound keeps the closing quote from being taken as the escaped character: in "a\" the
    // backslash itself is kept.
    if (text[i] == '\\' && i + 2 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

std::string Latin1ToUtf8(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A Latin-1 byte is its own code point, and those from 0x80 up take two UTF-8 bytes: 0xE9
      // becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// An extended value "charset'language'percent-encoded"; empty when its
// charset is none that names can be read in.
std::string ExtendedValue(const std::string& value) {
  const size_t first = value.find('\'');
  const size_t second =
      first == std::string::npos ? first : value.find('\'', first + 1);
  if (second == std::string::npos) return "";
  const std::string charset = value.substr(0, first);
  // The language between the two quotes is ignored. Percent-decoding comes before the charset
  // step, because the escapes stand for bytes of that charset.
  const std::string text = PercentDecode(value.substr(second + 1));
  if (strcasecmp(charset.c_str(), "utf-8") == 0) return text;
  if (strcasecmp(charset.c_str(), "iso-8859-1") == 0) {
    return Latin1ToUtf8(text);
  }
  return "";
}

// The last part of a name that may carry folders.
std::string BaseName(const std::string& name) {
  // Both separators count, so neither kind of folder path survives. A name that ends in one gives
  // an empty result.
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string NameFromAddress(const std::string& url) {
  // Query and fragment are cut before decoding, so an encoded %3F in the path stays part of the
  // name.
  std::string path = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = path.find("://");
  if (scheme != std::string::npos) {
    // The search starts behind "://", so an address without a path gives an empty name rather than
    // its host.
    const size_t slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "" : path.substr(slash);
  }
  // Decoding first makes an encoded slash a separator too: "a%2Fb.mp4" gives "b.mp4".
  return BaseName(PercentDecode(path));
}

// The extension of a name, without its dot: letters and digits only, as
// file types are named; empty when the name has none.
std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  // A leading dot starts a name, not an extension, and more than 8 characters after the last dot
  // are taken as part of the title.
  if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 > 8) {
    return "";
  }
  const std::string extension = name.substr(dot + 1);
  for (const char c : extension) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return "";
  }
  return extension;
}

// Matching by prefix lets parameters follow the type: "video/mp4; codecs=x" still gives "mp4". A
// type outside the table, such as application/octet-stream, gives an empty string.
std::string ExtensionOfType(const std::string& contentType) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {"video/mp4", "mp4"},        {"video/webm", "webm"},
      {"video/x-matroska", "mkv"}, {"video/x-flv", "flv"},
      {"video/3gpp", "3gp"},       {"video/quicktime", "mov"},
      {"video/mp2t", "ts"},        {"video/ogg", "ogv"},
      {"audio/mp4", "m4a"},        {"audio/mpeg", "mp3"},
      {"audio/ogg", "ogg"},        {"audio/webm", "weba"},
      {"audio/flac", "flac"},      {"audio/wav", "wav"},
  };
  for (const auto& [type, extension] : kTypes) {
    if (StartsWithNoCase(contentType, type)) return extension;
  }
  return "";
}

}  // namespace

bool IsFileAnswer(long status, const std::string& contentType,
                  const std::string& disposition) {
  if (status < 200 || status > 299) return false;
  // A disposition counts only when it yields a name: "attachment" alone does not turn a page into
  // a file, but a file name does, even with text/html.
  return StartsWithNoCase(contentType, "video/") ||
         StartsWithNoCase(contentType, "audio/") ||
         StartsWithNoCase(contentType, "application/octet-stream") ||
         !DispositionFileName(disposition).empty();
}

std::string DispositionFileName(const std::string& value) {
  std::string plain, extended;
  for (const std::string& parameter : HeaderParameters(value)) {
    const size_t equals = parameter.find('=');
    // The leading disposition type, such as "attachment", has no '=' and is passed over here.
    if (equals == std::string::npos) continue;
    const std::string key = Trim(parameter.substr(0, equals));
    const std::string text = Trim(parameter.substr(equals + 1));
    if (strcasecmp(key.c_str(), "filename*") == 0) {
      extended = ExtendedValue(text);
    } else if (strcasecmp(key.c_str(), "filename") == 0) {
      plain = Unquote(text);
    }
  }
  // The extended name wins wherever it stands in the header; one that could not be read is empty
  // and leaves the plain name. Folders are stripped from either.
  return BaseName(!extended.empty() ? extended : plain);
}

// A server's name never hides the file: its leading dots go, as browsers
// drop them. What is then only the file's type (".mp4") names no title;
// nor does what follows a zero byte, which ends the caller's text.
VideoInfoNode* DirectFileNode(const std::string& url, const DirectFile& file) {
  std::string name =
      !file.fileName.empty()
          ? file.fileName
          : NameFromAddress(file.finalUrl.empty() ? url : file.finalUrl);
  name.erase(std::min(name.find('\0'), name.size()));
  name.erase(0, name.find_first_not_of('.'));
  std::string extension = ExtensionOf(name);
  std::string title = name;
  if (!extension.empty()) {
    title.erase(title.size() - extension.size() - 1);
  } else {
    extension = ExtensionOfType(file.contentType);
    if (strcasecmp(title.c_str(), extension.c_str()) == 0) title.clear();
  }
  if (title.empty()) title = "download";
  auto* node =
      static_cast<VideoInfoNode*>(std::calloc(1, sizeof(VideoInfoNode)));
  if (node == nullptr) return nullptr;
  node->url = strdup(url.c_str());
  node->label =
      strdup(extension.empty() ? "file" : (extension + " file").c_str());
  node->extension = strdup(extension.empty() ? "" : ("." + extension).c_str());
  node->title = strdup(title.c_str());
  return node;
}

}  // namespace clipcore
