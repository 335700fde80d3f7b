/*
 * Decides whether a copied text becomes a download offer and words the notification for it.
 * OfferIn trims the text to one word, has it split into address parts, turns away hosts that are
 * not public and addresses with credentials, then tries the path against the media endings and the
 * host, path and query against the site table. ClipboardOffers::Take wraps this with a memory of
 * what was offered, so a repeated address gives nothing. The site patterns are compiled on first
 * need and then shared.
 */
#include "intake/clipboard_offer.h"

#include <wx/intl.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <vector>

#include "web/web_address.h"

namespace {

// Longer texts are no address someone copied to download.
constexpr std::size_t kLongestAddress = 2048;
// The ellipsis counts too: an address of 121 characters shows its first 119 and then the ellipsis,
// 120 in all.
constexpr std::size_t kLongestBody = 120;

// What the program downloads straight from a link, as the browser's
// take-over of media downloads knows them, with the stream manifests
// yt-dlp reads.
constexpr const char* kMediaEndings[] = {
    "mp4", "m4v", "webm", "mkv", "mov",  "avi",  "flv", "mp3",  "m4a",
    "aac", "ogg", "oga",  "ogv", "opus", "flac", "wav", "m3u8", "mpd"};

// Watch and playlist pages of the sites yt-dlp reads that people copy
// most; a host matches itself and its subdomains, a pattern the path and
// query from their start.
struct VideoSite {
  const char* host;
  // CompiledSites puts ^ in front, so alternatives must stay inside parentheses, or the anchor
  // would bind only the first. Without a $ of its own a pattern accepts whatever follows, such as
  // &t=30 after a video id.
  const char* pattern;
};
// Order does not matter, as one fitting entry is enough. Entries may overlap: clips.twitch.tv is
// also a subdomain of twitch.tv, but its paths of one segment fit only its own pattern.
const VideoSite kVideoSites[] = {
    {"youtube.com",
     R"(/(watch\?(.*&)?v=[\w-]{11}|(shorts|live|embed)/[\w-]{11}|playlist\?(.*&)?list=[\w-]+))"},
    {"youtube-nocookie.com", R"(/embed/[\w-]{11})"},
    {"youtu.be", R"(/[\w-]{11})"},
    {"vimeo.com", R"(/(\d+|channels/[\w-]+/\d+|showcase/\d+|video/\d+))"},
    {"dailymotion.com", R"(/(video|playlist)/\w+)"},
    {"dai.ly", R"(/\w+)"},
    {"twitch.tv", R"(/(videos/\d+|\w+/clip/[\w-]+))"},
    {"clips.twitch.tv", R"(/[\w-]+)"},
    {"soundcloud.com", R"(/[\w-]+/(sets/)?[\w-]+/?(\?.*)?$)"},
    {"bandcamp.com", R"(/(track|album)/[\w-]+)"},
    {"tiktok.com", R"(/@[\w.-]+/video/\d+)"},
    {"twitter.com", R"(/\w+/status/\d+)"},
    {"x.com", R"(/\w+/status/\d+)"},
    {"instagram.com", R"(/(p|reel|reels|tv)/[\w-]+)"},
    {"facebook.com", R"(/(watch/?\?(.*&)?v=\d+|[\w.-]+/videos/\d+|reel/\d+))"},
    {"fb.watch", R"(/[\w-]+)"},
    {"reddit.com", R"(/r/\w+/comments/\w+)"},
    {"bilibili.com", R"(/video/(BV|av)\w+)"},
    {"rumble.com", R"(/v\w+-)"},
    {"archive.org", R"(/details/[\w.-]+)"},
    {"ted.com", R"(/talks/\w+)"},
    {"nicovideo.jp", R"(/watch/\w+)"},
    {"streamable.com", R"(/\w+/?$)"},
    {"odysee.com", R"(/@[^/]+/[^/]+)"},
    {"vk.com", R"(/(video|clip)-?\d+_\d+)"},
    {"ok.ru", R"(/video/\d+)"},
    {"peertube.tv", R"(/w/\w+)"},
};

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes of UTF-8 text have where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool IsSpace(unsigned char c) {
  return std::isspace(c) != 0;
}

// The text without the space around it, if it is one word on one line.
std::optional<std::string> OneWord(const std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsSpace);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsSpace);
  // Must come before word is built: for an empty or blank text, first is the end and last.base()
  // the beginning, which is no valid range for blanks.
  if (first == text.end()) return std::nullopt;
  const std::string word(first, last.base());
  // Space left inside, line breaks included, means several words, so an address within a sentence
  // makes no offer.
  if (std::any_of(word.begin(), word.end(), IsSpace)) return std::nullopt;
  return word;
}

std::string Ending(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "/v1.2/clip" has no ending, while
  // "/a/Clip.MP4" gives "mp4".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "";
  return Lower(path.substr(dot + 1));
}

bool IsMediaFile(const std::string& path) {
  const std::string ending = Ending(path);
  return std::any_of(std::begin(kMediaEndings), std::end(kMediaEndings),
                     [&](const char* media) { return ending == media; });
}

// A longer host must end in the site with a dot right before it. For "m.youtube.com" (13) and
// "youtube.com" (11) the character at index 1 is the dot; "notyoutube.com" has a "t" there and
// fails. The size test comes first so that the subtraction cannot wrap around.
bool HostMatches(const std::string& host, const std::string& site) {
  return host == site ||
         (host.size() > site.size() &&
          host.compare(host.size() - site.size(), site.size(), site) == 0 &&
          host[host.size() - site.size() - 1] == '.');
}

struct CompiledSite {
  std::string host;
  std::regex pattern;
};

const std::vector<CompiledSite>& CompiledSites() {
  // Built by the first call that needs it, since compiling this many expressions for each copied
  // text would be wasteful.
  static const std::vector<CompiledSite> sites = [] {
    std::vector<CompiledSite> compiled;
    for (const VideoSite& site : kVideoSites) {
      compiled.push_back(
          {site.host, std::regex(std::string("^") + site.pattern)});
    }
    return compiled;
  }();
  return sites;
}

bool IsVideoPage(const std::string& host, const std::string& target) {
  const auto& sites = CompiledSites();
  return std::any_of(sites.begin(), sites.end(), [&](const CompiledSite& s) {
    return HostMatches(host, s.host) && std::regex_search(target, s.pattern);
  });
}

std::string FileName(const std::string& address) {
  const auto parts = clipcore::WebAddressPartsOf(address.c_str());
  const std::string path = parts ? parts->path : address;
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole string is the name.
  return path.substr(path.rfind('/') + 1);
}

std::string ShownHost(const std::string& address) {
  const auto parts = clipcore::WebAddressPartsOf(address.c_str());
  const std::string host = parts ? parts->host : address;
  return host.rfind("www.", 0) == 0 ? host.substr(4) : host;
}

}  // namespace

std::optional<ClipboardOffer> OfferIn(const std::string& text) {
  // Measured in bytes and before trimming, so a huge text is dropped without being scanned.
  if (text.size() > kLongestAddress) return std::nullopt;
  const std::optional<std::string> word = OneWord(text);
  if (!word) return std::nullopt;
  const std::optional<clipcore::WebAddressParts> parts =
      clipcore::WebAddressPartsOf(word->c_str(),
                                  clipcore::SchemeRule::kWritten);
  if (!parts || !clipcore::NamesPublicHost(parts->written.c_str()) ||
      clipcore::CarriesCredentials(parts->written.c_str())) {
    return std::nullopt;
  }
  // Tried before the site table, so a media file on a listed site is offered as a file. The path
  // holds no query, so parameters after the name do not hide its ending.
  if (IsMediaFile(parts->path)) {
    return ClipboardOffer{parts->written, ClipboardOffer::Kind::kMediaFile};
  }
  // Joined again because the patterns span both: path "/watch" and query "v=..." become
  // "/watch?v=...".
  const std::string target =
      parts->query.empty() ? parts->path : parts->path + "?" + parts->query;
  if (IsVideoPage(parts->host, target)) {
    return ClipboardOffer{parts->written, ClipboardOffer::Kind::kVideoPage};
  }
  return std::nullopt;
}

wxString OfferQuestion(const ClipboardOffer& offer) {
  if (offer.kind == ClipboardOffer::Kind::kMediaFile) {
    return wxString::Format(wxGetTranslation("Download %s?"),
                            wxString::FromUTF8(FileName(offer.address)));
  }
  return wxString::Format(wxGetTranslation("Download the video from %s?"),
                          wxString::FromUTF8(ShownHost(offer.address)));
}

wxString OfferBody(const ClipboardOffer& offer) {
  const wxString address = wxString::FromUTF8(offer.address);
  if (address.length() <= kLongestBody) return address;
  return address.Left(kLongestBody - 1) + wxString::FromUTF8("\u2026");
}

std::optional<ClipboardOffer> ClipboardOffers::Take(const std::string& text) {
  std::optional<ClipboardOffer> offer = OfferIn(text);
  // The insert both tests and records: its second is false for an address already in the set.
  // Texts without an offer never enter it.
  if (offer && !offered_.insert(offer->address).second) return std::nullopt;
  return offer;
}
