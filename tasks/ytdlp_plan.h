// What yt-dlp resolved a task to (its -J answer), as files the engine can
// fetch: each chosen format a plain http(s) file with the headers and
// cookies it needs, at the name yt-dlp expects it under, so that yt-dlp,
// given the same answer back, finds them there and only merges and
// embeds. Fragment lists (HLS, DASH segments) are not such files.
#ifndef TASKS_YTDLP_PLAN_H
#define TASKS_YTDLP_PLAN_H

#include <optional>
#include <string>
#include <vector>

struct YtdlpPart {
  std::string url;
  std::string path;
  std::vector<std::string> headers;  // "Name: value"
  // Lines of a Netscape cookie file for the part's host; empty for none.
  std::string cookies;
};

struct YtdlpPlan {
  std::string finalPath;  // the file yt-dlp makes in the end
  std::vector<YtdlpPart> parts;
  // One file that is the final one as it comes: yt-dlp has nothing left
  // to merge or fix in it (a DASH container it would fix up is not).
  bool whole = false;
};

// Nothing when the answer is unreadable or any chosen format is not a
// plain file.
std::optional<YtdlpPlan> PlainFilesPlan(const std::string& infoJson);

// Where yt-dlp keeps a format of a merge before it merges: the final
// path with ".fFORMAT.EXT" for its extension.
std::string MergePartPath(const std::string& finalPath,
                          const std::string& formatId, const std::string& ext);

// A Netscape cookie file's lines for yt-dlp's "cookies" of a format
// ("a=1; b=2", or with Domain, Path, Expires, Secure attributes): each
// cookie for the given host unless its Domain names another.
std::string NetscapeCookies(const std::string& cookies,
                            const std::string& host);

#endif
