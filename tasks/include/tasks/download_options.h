// What yt-dlp is asked beyond the video itself: subtitles, what it embeds
// in the file, cookies from a browser, fragments at once, whether it
// fetches plain files itself. The user's
// defaults live in a file of their own; each yt-dlp task keeps its own
// choice as extra attributes of the task list. Window-free.
#ifndef TASKS_DOWNLOAD_OPTIONS_H
#define TASKS_DOWNLOAD_OPTIONS_H

#include <wx/string.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The browsers yt-dlp reads cookies from, as its option names them.
extern const char* const kCookieBrowsers[7];

constexpr int kMinFragments = 1;
constexpr int kMaxFragments = 16;

struct DownloadOptions {
  // "" for none, "all", or the user's languages ("en,de").
  wxString subtitles;
  bool subtitlesEmbedded = false;  // else written beside the file
  bool automaticCaptions = false;
  bool embedMetadata = false;
  bool embedChapters = false;
  bool embedThumbnail = false;
  wxString cookiesBrowser;  // "" for none, else one of kCookieBrowsers
  wxString cookiesProfile;  // "" for the browser's default profile
  int fragments = 4;
  // yt-dlp fetches its formats itself, never the engine ("Let yt-dlp
  // download by itself").
  bool ownDownloader = false;

  bool operator==(const DownloadOptions& other) const;
  bool operator!=(const DownloadOptions& other) const {
    return !(*this == other);
  }
};

// Why the options cannot be used, in the user's words; nothing when they
// can.
std::optional<wxString> OptionsProblem(const DownloadOptions& options);

// Whether an option that only ffmpeg carries out is chosen.
bool NeedsFfmpeg(const DownloadOptions& options);
// Whether yt-dlp does anything to or beside a downloaded file: subtitles,
// or something embedded.
bool AddsToTheFile(const DownloadOptions& options);

// yt-dlp's arguments for the options. Without ffmpeg nothing is embedded:
// subtitles are written beside the file instead.
std::vector<std::string> OptionArguments(const DownloadOptions& options,
                                         bool ffmpegAvailable);

// The attributes that store the options, each that differs from the
// default, in a fixed order.
std::vector<std::pair<const char*, wxString>> OptionAttributes(
    const DownloadOptions& options);
// Takes one stored attribute; false when the name is not an option's.
// A value that cannot be read leaves the option as it was.
bool ReadOptionAttribute(DownloadOptions& options, const char* name,
                         const wxString& value);

// The defaults stored at path; the built-in ones when there is no file. A
// file that cannot be read is kept aside and counts as none.
DownloadOptions LoadDefaultOptions(const wxString& path);
bool SaveDefaultOptions(const wxString& path, const DownloadOptions& options);

#endif
