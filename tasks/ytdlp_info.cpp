/*
 * Reads the JSON that yt-dlp prints and turns it into the download choices of one video or the
 * entries of a playlist. For a video, the formats are read into small records, sorted into muxed,
 * video-only and audio-only, and written out as labelled format selectors. For a playlist,
 * line-by-line output is first wrapped into one playlist document, so both kinds of input take the
 * same path through PlaylistOf. Fields that are missing or of the wrong type read as empty, zero
 * or false, so one odd field does not spoil the whole answer.
 */
#include "tasks/ytdlp_info.h"

#include <wx/uri.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "tasks/download_archive.h"

namespace {

using Json = nlohmann::json;

// find gives end() on a value that is not an object, so the discarded result of a failed parse
// reads as "" here as well.
std::string Text(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>()
                                                     : "";
}

bool Flag(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// Zero stands for missing, null and non-numeric as well as for a real 0; the code below treats a
// size of zero as unknown.
double Number(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<double>()
                                                     : 0.0;
}

// A format as far as the choice needs it.
struct Format {
  std::string id, ext, protocol;
  int width = 0, height = 0;
  bool hasVideo = true, hasAudio = true;  // a missing codec is unknown
  // Zero when unknown. Audio is ranked by the larger of the two, so either one is enough.
  double bitrate = 0, audioBitrate = 0;

  // The whole name must match: "http_dash_segments" is not direct, as it comes in fragments.
  bool Direct() const { return protocol == "http" || protocol == "https"; }
  bool Muxed() const { return hasVideo && hasAudio; }
  // A height is required because merges are grouped by it and their fallback selector is limited
  // by it.
  bool VideoOnly() const { return hasVideo && !hasAudio && height > 0; }
  bool AudioOnly() const { return hasAudio && !hasVideo; }
};

// Picture sizes as yt-dlp gives them; a value no picture has counts as
// unknown.
int Pixels(const Json& object, const char* key) {
  // The range is checked before the cast, since converting a double that int cannot hold is
  // undefined.
  const double value = Number(object, key);
  return value >= 1 && value <= 100000 ? static_cast<int>(value) : 0;
}

Format ReadFormat(const Json& object) {
  Format format;
  format.id = Text(object, "format_id");
  format.ext = Text(object, "ext");
  format.protocol = Text(object, "protocol");
  format.width = Pixels(object, "width");
  format.height = Pixels(object, "height");
  // Only the word "none" rules a stream out. A format with "none" for both, such as a sheet of
  // preview pictures, is neither muxed, video-only nor audio-only and so reaches no choice.
  format.hasVideo = Text(object, "vcodec") != "none";
  format.hasAudio = Text(object, "acodec") != "none";
  format.bitrate = Number(object, "tbr");
  format.audioBitrate = Number(object, "abr");
  return format;
}

std::vector<Format> ReadFormats(const Json& info) {
  std::vector<Format> formats;
  const auto list = info.find("formats");
  // A formats array, even an empty one, keeps the top-level url from being looked at.
  if (list != info.end() && list->is_array()) {
    for (const Json& object : *list) {
      if (!object.is_object()) continue;
      Format format = ReadFormat(object);
      // The id goes into the selector and the extension into the label and suffix, so a format
      // lacking either cannot be offered.
      if (!format.id.empty() && !format.ext.empty()) formats.push_back(format);
    }
  } else if (!Text(info, "url").empty()) {
    // A single-file extractor: the one format stands at the top level.
    Format format = ReadFormat(info);
    // "best" is itself a yt-dlp selector, so what AddMuxed builds from it stays valid.
    if (format.id.empty()) format.id = "best";
    if (!format.ext.empty()) formats.push_back(format);
  }
  return formats;
}

// The blank at the end belongs to the result, so the extension can follow directly: "1280x720
// mp4", "720p mp4" or, with no size known, "mp4".
std::string Dimensions(const Format& format) {
  if (format.width > 0 && format.height > 0) {
    return std::to_string(format.width) + "x" + std::to_string(format.height) +
           " ";
  }
  if (format.height > 0) return std::to_string(format.height) + "p ";
  return "";
}

// Container of a merge, as yt-dlp picks it: the video's own when the audio
// fits into it, else Matroska.
std::string MergedExtension(const Format& video, const Format& audio) {
  if (video.ext == "mp4" && audio.ext == "m4a") return "mp4";
  if (video.ext == "webm" && audio.ext == "webm") return "webm";
  return "mkv";
}

// Being direct outweighs bitrate: a direct file at 2000 beats a fragmented one at 5000. Equal
// formats give false, so the one found first stays.
bool BetterVideo(const Format& a, const Format& b) {
  if (a.Direct() != b.Direct()) return a.Direct();
  return a.bitrate > b.bitrate;
}

// The audio to merge with video: one that fits its container first.
std::optional<Format> BestAudioFor(const std::vector<Format>& formats,
                                   const std::string& videoExt) {
  const std::string fitting = videoExt == "mp4" ? "m4a" : videoExt;
  std::optional<Format> best;
  for (const Format& format : formats) {
    if (!format.AudioOnly()) continue;
    // Tuples compare from left to right: direct first, then fitting, then bitrate. For an mp4
    // video, a direct m4a at 128 beats a direct webm at 160, but a direct webm beats a fragmented
    // m4a, and the merge then becomes mkv.
    auto rank = [&fitting](const Format& f) {
      return std::make_tuple(f.Direct(), f.ext == fitting,
                             std::max(f.audioBitrate, f.bitrate));
    };
    if (!best || rank(format) > rank(*best)) best = format;
  }
  return best;
}

std::string Height(int height) {
  return std::to_string(height);
}

// Height and bitrate serve the sorting in Choices and are dropped afterwards; the label alone
// would not give them back.
struct RankedChoice {
  int height;
  double bitrate;
  YtdlpChoice choice;
};

void AddMuxed(const std::vector<Format>& formats,
              std::vector<RankedChoice>& out) {
  for (const Format& format : formats) {
    if (!format.Muxed() || !format.Direct()) continue;
    // yt-dlp tries the alternatives between slashes from left to right, so the fallback counts
    // when the id is no longer offered. Format 22 at height 720 gives "22/best[height<=720]"; with
    // no height known it gives "22/best".
    std::string fallback = "best";
    if (format.height > 0)
      fallback += "[height<=" + Height(format.height) + "]";
    out.push_back({format.height,
                   format.bitrate,
                   {Dimensions(format) + format.ext, "." + format.ext,
                    format.id + "/" + fallback}});
  }
}

// One merge per height that no single file offers.
void AddMerged(const std::vector<Format>& formats,
               std::vector<RankedChoice>& out) {
  std::set<int> offered;
  // Reads the heights that AddMuxed has put into out, so AddMuxed has to run first; otherwise a
  // merge would be offered beside a single file of the same height.
  for (const RankedChoice& ranked : out) offered.insert(ranked.height);
  std::map<int, Format> bestByHeight;
  for (const Format& format : formats) {
    if (!format.VideoOnly() || offered.count(format.height) > 0) continue;
    auto found = bestByHeight.find(format.height);
    if (found == bestByHeight.end() || BetterVideo(format, found->second)) {
      bestByHeight[format.height] = format;
    }
  }
  for (const auto& [height, video] : bestByHeight) {
    const std::optional<Format> audio = BestAudioFor(formats, video.ext);
    // Without any audio-only format there is nothing to merge with, and no merge is offered.
    if (!audio) continue;
    const std::string ext = MergedExtension(video, *audio);
    const std::string limit = "[height<=" + Height(height) + "]";
    // Video 137 and audio 140 at height 1080 give
    // "137+140/bestvideo[height<=1080]+bestaudio/best[height<=1080]": the exact pair, then any
    // pair within the height, then a single file within it.
    out.push_back({height,
                   video.bitrate,
                   {Dimensions(video) + ext + " (merged)", "." + ext,
                    video.id + "+" + audio->id + "/bestvideo" + limit +
                        "+bestaudio/best" + limit}});
  }
}

void AddAudio(const std::vector<Format>& formats,
              std::vector<YtdlpChoice>& out) {
  std::optional<Format> best;
  for (const Format& format : formats) {
    if (!format.AudioOnly()) continue;
    // Unlike BestAudioFor, bitrate comes before the container here, as no video has to fit; m4a
    // only settles a tie.
    auto rank = [](const Format& f) {
      return std::make_tuple(f.Direct(), std::max(f.audioBitrate, f.bitrate),
                             f.ext == "m4a");
    };
    if (!best || rank(format) > rank(*best)) best = format;
  }
  if (best) {
    out.push_back(
        {"audio " + best->ext, "." + best->ext, best->id + "/bestaudio"});
  }
}

std::vector<YtdlpChoice> Choices(const std::vector<Format>& formats,
                                 bool ffmpegAvailable) {
  std::vector<RankedChoice> ranked;
  AddMuxed(formats, ranked);
  if (ffmpegAvailable) AddMerged(formats, ranked);
  // Sorted from tallest to smallest, then by falling bitrate, with unknown heights last. This must
  // come before the labels are thinned out: of two "1280x720 mp4" at 2500 and 1500, the first one
  // met is kept, and that has to be the 2500.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedChoice& a, const RankedChoice& b) {
                     return std::tie(a.height, a.bitrate) >
                            std::tie(b.height, b.bitrate);
                   });
  std::vector<YtdlpChoice> choices;
  std::set<std::string> labels;
  for (const RankedChoice& entry : ranked) {
    if (labels.insert(entry.choice.label).second) {
      choices.push_back(entry.choice);
    }
  }
  // Added after the sort so that audio stands at the end of the list.
  if (ffmpegAvailable) AddAudio(formats, choices);
  return choices;
}

bool IsPicture(const std::string& url) {
  // The query and fragment are cut and case is ignored, so "a.JPG?w=5" counts as a picture.
  std::string path = url.substr(0, url.find_first_of("?#"));
  std::transform(path.begin(), path.end(), path.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const char* ending : {".jpg", ".jpeg", ".png"}) {
    const std::string suffix = ending;
    if (path.size() > suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

// The list shows JPEG and PNG pictures only: the given one when it is
// one of those, else the best of those among the alternatives.
std::string Thumbnail(const Json& info) {
  const std::string given = Text(info, "thumbnail");
  if (IsPicture(given)) return given;
  const auto list = info.find("thumbnails");
  if (list == info.end() || !list->is_array()) return "";
  std::string best;
  std::pair<double, double> bestRank{-1e9, -1};
  for (const Json& thumbnail : *list) {
    if (!thumbnail.is_object()) continue;
    const std::string url = Text(thumbnail, "url");
    if (!IsPicture(url)) continue;
    const std::pair<double, double> rank{Number(thumbnail, "preference"),
                                         Number(thumbnail, "width")};
    // The first picture is taken whatever its rank; later ones must be strictly better. Preference
    // is compared before width, and a missing preference reads as 0, which outranks the negative
    // ones.
    if (best.empty() || rank > bestRank) {
      best = url;
      bestRank = rank;
    }
  }
  return best;
}

// A list's small picture: the narrowest of at least kListPictureWidth,
// else the video's picture.
std::string ListPicture(const Json& entry) {
  constexpr double kListPictureWidth = 100;
  std::string best;
  double bestWidth = 0;
  const auto list = entry.find("thumbnails");
  if (list != entry.end() && list->is_array()) {
    for (const Json& thumbnail : *list) {
      if (!thumbnail.is_object()) continue;
      const std::string url = Text(thumbnail, "url");
      const double width = Number(thumbnail, "width");
      // An unknown width reads as 0 and is passed over here. Of the widths 60, 120 and 320, the
      // 120 is chosen.
      if (!IsPicture(url) || width < kListPictureWidth) continue;
      if (best.empty() || width < bestWidth) best = url, bestWidth = width;
    }
  }
  return best.empty() ? Thumbnail(entry) : best;
}

// A playlist's first video stands for it; nothing when it has none.
const Json* VideoOf(const Json& info) {
  // The pointer leads into info itself, so it holds only as long as info lives unchanged. A
  // document that is not a playlist is its own video.
  if (Text(info, "_type") != "playlist") return &info;
  const auto entries = info.find("entries");
  if (entries == info.end() || !entries->is_array()) return nullptr;
  for (const Json& entry : *entries) {
    if (entry.is_object()) return &entry;
  }
  return nullptr;
}

bool IsUnresolved(const Json& entry) {
  const std::string type = Text(entry, "_type");
  return type == "url" || type == "url_transparent";
}

// What yt-dlp is given for an entry: its own address when the list only
// points at it, else its own page, else its file (the videos of one page
// share the page).
std::string EntryAddress(const Json& entry, const std::string& listPage) {
  if (IsUnresolved(entry)) return Text(entry, "url");
  const std::string page = Text(entry, "webpage_url");
  // A page equal to the list's own would lead back to the whole list, so the entry's file address
  // is used instead.
  if (!page.empty() && page != listPage) return page;
  return Text(entry, "url");
}

// The id that a listing smuggles into an entry's address when it has no
// id field of its own (a feed's item, by its guid).
std::string SmuggledVideoId(const std::string& address) {
  const std::string mark = "#__youtubedl_smuggle=";
  const std::size_t at = address.find(mark);
  if (at == std::string::npos) return "";
  std::string data = address.substr(at + mark.size());
  // Pluses become blanks before the percent-decoding; the other way round, a real plus written as
  // %2B would be turned into a blank too.
  std::replace(data.begin(), data.end(), '+', ' ');
  const wxString decoded = wxURI::Unescape(wxString::FromUTF8(data));
  // Text that is not JSON parses to a discarded value, from which Text reads "".
  return Text(Json::parse(decoded.utf8_string(), nullptr, false),
              "force_videoid");
}

// What yt-dlp's archive calls the entry: a listing's entry names its
// extractor in ie_key, a resolved one in extractor_key.
std::string EntryArchiveKey(const Json& entry) {
  std::string extractor = Text(entry, "extractor_key");
  if (extractor.empty()) extractor = Text(entry, "ie_key");
  const std::string id = Text(entry, "id");
  if (!extractor.empty() && !id.empty()) return ArchiveKey(extractor, id);
  // Reached when the extractor or the id is missing; the smuggled id is itself empty when the
  // address carries none.
  return ArchiveKey("Generic", SmuggledVideoId(Text(entry, "url")));
}

// The page that a playlist's resolved videos share, where the list names
// none: their own webpage_url when it is one for all of them.
std::string SharedPage(const Json& entries) {
  // entries must not be empty, as front() on an empty array is undefined; ReadYtdlpPlaylistLines
  // checks that before the call.
  std::string shared = Text(entries.front(), "playlist_webpage_url");
  if (!shared.empty()) return shared;
  for (const Json& entry : entries) {
    if (IsUnresolved(entry)) continue;
    const std::string page = Text(entry, "webpage_url");
    // Two different pages mean there is no common one. The empty result lets EntryAddress keep
    // each video's own page, while a shared page makes it use the file addresses.
    if (!shared.empty() && page != shared) return "";
    shared = page;
  }
  return shared;
}

std::optional<YtdlpPlaylist> PlaylistOf(const Json& parsed) {
  if (!parsed.is_object() || Text(parsed, "_type") != "playlist") {
    return std::nullopt;
  }
  const auto entries = parsed.find("entries");
  if (entries == parsed.end() || !entries->is_array()) return std::nullopt;
  const bool unresolved =
      std::any_of(entries->begin(), entries->end(), [](const Json& entry) {
        return entry.is_object() && IsUnresolved(entry);
      });
  // A list of one resolved video is left to ReadYtdlpInfo, which takes its first entry. A single
  // entry that only points elsewhere has no formats to choose from yet, so it stays a playlist.
  if (entries->size() < 2 && !unresolved) return std::nullopt;
  YtdlpPlaylist playlist;
  playlist.title = Text(parsed, "title");
  if (playlist.title.empty()) playlist.title = Text(parsed, "id");
  const std::string page = Text(parsed, "webpage_url");
  for (const Json& entry : *entries) {
    if (!entry.is_object()) continue;
    // The values must stand in the order of YtdlpEntry's members, as the braces fill them by
    // position.
    YtdlpEntry read{Text(entry, "title"), EntryAddress(entry, page),
                    Number(entry, "duration"), ListPicture(entry),
                    EntryArchiveKey(entry)};
    // Entries without an address are dropped, so the playlist returned can have no entries;
    // callers have to tell that from no playlist at all.
    if (read.address.empty()) continue;
    if (read.title.empty()) read.title = Text(entry, "id");
    if (read.title.empty()) {
      // The number counts the entries kept so far: after two kept ones, a nameless entry of "Mix"
      // is called "Mix (3)".
      read.title = playlist.title + " (" +
                   std::to_string(playlist.entries.size() + 1) + ")";
    }
    playlist.entries.push_back(read);
  }
  return playlist;
}

}  // namespace

// Unreadable JSON gives nothing rather than an exception, just like a document that is no
// playlist.
std::optional<YtdlpPlaylist> ReadYtdlpPlaylist(const std::string& json) {
  return PlaylistOf(Json::parse(json, nullptr, false));
}

std::optional<YtdlpPlaylist> ReadYtdlpPlaylistLines(
    const std::vector<std::string>& lines) {
  Json entries = Json::array();
  for (const std::string& line : lines) {
    Json entry = Json::parse(line, nullptr, false);
    // Lines that are not JSON objects are passed over, so stray output does not spoil the list.
    if (entry.is_object()) entries.push_back(std::move(entry));
  }
  if (entries.empty()) return std::nullopt;
  // The title, id and page are read from entries here, so this has to be done before entries is
  // moved from below.
  Json playlist = {{"_type", "playlist"},
                   {"title", Text(entries.front(), "playlist_title")},
                   {"id", Text(entries.front(), "playlist_id")},
                   {"webpage_url", SharedPage(entries)}};
  playlist["entries"] = std::move(entries);
  return PlaylistOf(playlist);
}

std::string SingleVideoDocument(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // The first line that is valid JSON is taken as the one video; later lines are ignored.
    if (Json::accept(line)) return line;
  }
  // What -J says of an empty list: no video.
  return R"json({"_type": "playlist", "entries": []})json";
}

// Every early return sets problem and leaves the other fields as they were made. Only the last
// check, for missing choices, leaves title, page and picture filled in beside the problem.
YtdlpInfo ReadYtdlpInfo(const std::string& json, const std::string& address,
                        bool ffmpegAvailable) {
  YtdlpInfo result;
  Json parsed;
  try {
    parsed = Json::parse(json);
  } catch (const std::exception&) {
    result.problem = "yt-dlp gave no readable answer.";
    return result;
  }
  const Json* video = parsed.is_object() ? VideoOf(parsed) : nullptr;
  if (video == nullptr) {
    result.problem = "yt-dlp found no video at this address.";
    return result;
  }
  if (Flag(*video, "is_live")) {
    result.problem =
        "This is a live stream: it can be downloaded once it has ended.";
    return result;
  }
  result.title = Text(*video, "title");
  if (result.title.empty()) result.title = Text(*video, "id");
  // The pointers are equal when the document itself is the video, and the address asked for is
  // kept. A video taken out of a playlist uses its own page, so that the address of the list does
  // not stand for it.
  result.pageUrl = video == &parsed ? address : Text(*video, "webpage_url");
  if (result.pageUrl.empty()) result.pageUrl = address;
  result.thumbnailUrl = Thumbnail(*video);
  result.archiveKey = EntryArchiveKey(*video);
  result.choices = Choices(ReadFormats(*video), ffmpegAvailable);
  if (result.choices.empty()) {
    result.problem = ffmpegAvailable
                         ? "yt-dlp found no format that can be downloaded."
                         : "yt-dlp found only formats that need ffmpeg to be "
                           "joined, and ffmpeg was not found.";
  }
  return result;
}
