/*
 * Decides from yt-dlp's answer whether every file of a download can be fetched as a plain http(s)
 * file, and lists those files if so. PlainFilesPlan takes the one requested download, or each
 * format of its merge, and has PlainPart gather address, headers and cookies for it. It is all or
 * nothing: one format that does not fit gives no plan.
 */
#include "ytdlp_plan.h"

#include <strings.h>

#include <nlohmann/json.hpp>

#include "web/web_address.h"

namespace {

using Json = nlohmann::json;

// "domain" is listed as well, so that a Domain without a value is not taken for a cookie.
const char* const kAttributes[] = {"domain", "path",     "expires", "max-age",
                                   "secure", "httponly", "samesite"};

std::string Text(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>()
                                                     : std::string();
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsAttribute(const std::string& name) {
  for (const char* attribute : kAttributes) {
    if (strcasecmp(name.c_str(), attribute) == 0) return true;
  }
  return false;
}

std::string HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  const size_t start = scheme + 3;
  const size_t end = url.find_first_of(":/?#", start);
  // A count of npos takes the rest of the string, for an address that ends with its host.
  return url.substr(start, end == std::string::npos ? end : end - start);
}

// A format yt-dlp would fetch as one file over http(s), as a part at path.
std::optional<YtdlpPart> PlainPart(const Json& format,
                                   const std::string& path) {
  const std::string url = Text(format, "url");
  const std::string protocol = Text(format, "protocol");
  if ((protocol != "http" && protocol != "https") ||
      !clipcore::IsWebAddress(url.c_str(), clipcore::SchemeRule::kWritten)) {
    return std::nullopt;
  }
  YtdlpPart part{url, path, {}, {}};
  const auto headers = format.find("http_headers");
  if (headers != format.end() && headers->is_object()) {
    for (const auto& [name, value] : headers->items()) {
      // Header values that are not strings are left out.
      if (value.is_string())
        part.headers.push_back(name + ": " + value.get<std::string>());
    }
  }
  part.cookies = NetscapeCookies(Text(format, "cookies"), HostOf(url));
  return part;
}

}  // namespace

std::string MergePartPath(const std::string& finalPath,
                          const std::string& formatId, const std::string& ext) {
  const size_t slash = finalPath.find_last_of('/');
  // A dot counts only after the last slash: "/v1.2/clip" has no extension and becomes
  // "/v1.2/clip.f137.mp4", while "/v/clip.webm" becomes "/v/clip.f137.mp4".
  const size_t dot = finalPath.find_last_of('.');
  const bool hasExtension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? finalPath.substr(0, dot) : finalPath) + ".f" +
         formatId + "." + ext;
}

std::string NetscapeCookies(const std::string& cookies,
                            const std::string& host) {
  // The lines are written only after the whole text is read, because a Domain attribute follows
  // the cookie it belongs to.
  std::string domain = host;
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t start = 0;
  while (start < cookies.size()) {
    size_t end = cookies.find(';', start);
    if (end == std::string::npos) end = cookies.size();
    const std::string item = Trimmed(cookies.substr(start, end - start));
    start = end + 1;
    const size_t equals = item.find('=');
    // With no equals sign the whole item is the name; such an item, "Secure" for example, makes no
    // cookie.
    const std::string name = Trimmed(item.substr(0, equals));
    const std::string value =
        equals == std::string::npos ? "" : Trimmed(item.substr(equals + 1));
    if (name.empty()) continue;
    if (strcasecmp(name.c_str(), "domain") == 0 && !value.empty()) {
      domain = value;
    } else if (!IsAttribute(name) && equals != std::string::npos) {
      pairs.emplace_back(name, value);
    }
  }
  std::string lines;
  for (const auto& [name, value] : pairs) {
    // Tabs and line ends would make other lines of the file.
    if ((name + value + domain).find_first_of("\t\r\n") != std::string::npos) {
      continue;
    }
    const bool subdomains = !domain.empty() && domain.front() == '.';
    // The columns are domain, subdomains too, path, secure only, expiry, name and value. Path,
    // secure and expiry are fixed, with 0 for a session cookie. "a=1; b=2" for a host gives two
    // lines, both FALSE for subdomains; a domain with a leading dot gives TRUE.
    lines += domain + "\t" + (subdomains ? "TRUE" : "FALSE") +
             "\t/\tFALSE\t0\t" + name + "\t" + value + "\n";
  }
  return lines;
}

std::optional<YtdlpPlan> PlainFilesPlan(const std::string& infoJson) {
  const Json info = Json::parse(infoJson, nullptr, false);
  if (!info.is_object()) return std::nullopt;
  // Exactly one download is accepted, since a plan has a single final path.
  const auto downloads = info.find("requested_downloads");
  if (downloads == info.end() || !downloads->is_array() ||
      downloads->size() != 1 || !(*downloads)[0].is_object()) {
    return std::nullopt;
  }
  const Json& download = (*downloads)[0];
  YtdlpPlan plan;
  plan.finalPath = Text(download, "_filename");
  if (plan.finalPath.empty()) return std::nullopt;
  const auto merged = download.find("requested_formats");
  // Points into info, which outlives its use. Null means one format that is the download itself.
  const Json* formats =
      merged != download.end() && merged->is_array() ? &*merged : nullptr;
  if (formats == nullptr) {
    // With nothing to merge, the part is stored straight at the final path.
    const auto part = PlainPart(download, plan.finalPath);
    if (!part) return std::nullopt;
    plan.parts.push_back(*part);
    // A container such as "mp4_dash" leaves whole false, so yt-dlp still gets to fix the file.
    plan.whole = Text(download, "container").find("dash") == std::string::npos;
    return plan;
  }
  for (const Json& format : *formats) {
    if (!format.is_object()) return std::nullopt;
    const auto part = PlainPart(
        format, MergePartPath(plan.finalPath, Text(format, "format_id"),
                              Text(format, "ext")));
    // An empty id is refused because the part's path is built from it, and yt-dlp would look for
    // the file elsewhere.
    if (!part || Text(format, "format_id").empty()) return std::nullopt;
    plan.parts.push_back(*part);
  }
  // An empty list of formats gives no plan either.
  return plan.parts.empty() ? std::nullopt : std::optional<YtdlpPlan>(plan);
}
