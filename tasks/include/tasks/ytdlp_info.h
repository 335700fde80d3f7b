// What a yt-dlp analysis offers: the info dict that `yt-dlp -J` prints,
// read into the entries of the New Task dialog. Window-free; UTF-8 text.
#ifndef TASKS_YTDLP_INFO_H
#define TASKS_YTDLP_INFO_H

#include <optional>
#include <string>
#include <vector>

// One entry of the quality list.
struct YtdlpChoice {
  std::string label;      // "1280x720 mp4", "1920x1080 mp4 (merged)"
  std::string extension;  // with its dot: the container of the file
  std::string format;     // yt-dlp's format selection, with fallbacks

  bool operator==(const YtdlpChoice& other) const {
    return label == other.label && extension == other.extension &&
           format == other.format;
  }
};

struct YtdlpInfo {
  std::string title;
  std::string pageUrl;  // what the download asks yt-dlp for
  std::string thumbnailUrl;
  std::vector<YtdlpChoice> choices;  // best first
  std::string archiveKey;            // its line in the record of downloads
  // Why nothing is offered, for the user; empty when choices are there.
  std::string problem;
};

// One video of a playlist, as a flat analysis (--flat-playlist) lists it.
struct YtdlpEntry {
  std::string title;
  std::string address;  // what yt-dlp is given to download it
  double duration = 0;  // in seconds; 0 when not known
  std::string picture =
      std::string();  // its picture's address; empty when it has none
  // Its line in the record of downloads; empty when the listing does not
  // tell which video it is.
  std::string archiveKey = std::string();
};

struct YtdlpPlaylist {
  std::string title;
  std::vector<YtdlpEntry> entries;  // those that can be downloaded
};

// What -j gives (one JSON line a video, a playlist's with the playlist's
// fields, which come as yt-dlp walks the list) read as -J's answer: the
// playlist that ReadYtdlpPlaylist would find in it...
std::optional<YtdlpPlaylist> ReadYtdlpPlaylistLines(
    const std::vector<std::string>& lines);
// ...else the document that ReadYtdlpInfo reads: the one video's line.
std::string SingleVideoDocument(const std::vector<std::string>& lines);

// The playlist that the JSON of a flat analysis is: one that lists its
// videos unresolved, or several of them; nothing for one video (a page's
// only video comes as a playlist of one, resolved).
std::optional<YtdlpPlaylist> ReadYtdlpPlaylist(const std::string& json);

// Reads the JSON. Merged entries (video and audio that ffmpeg joins) and
// the audio entry are offered only when ffmpeg can be run.
YtdlpInfo ReadYtdlpInfo(const std::string& json, const std::string& address,
                        bool ffmpegAvailable);

#endif
