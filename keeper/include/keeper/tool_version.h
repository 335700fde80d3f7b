// What the versions of the kept tools say. yt-dlp's are release dates
// ("2025.11.12", nightly builds add a fourth part); Deno prints
// "deno 2.5.6 (...)".
#ifndef KEEPER_TOOL_VERSION_H
#define KEEPER_TOOL_VERSION_H

#include <wx/datetime.h>

#include <chrono>
#include <string>

// Negative, zero or positive as a is older than, as old as or newer than
// b, part by part; a version that is no version is older than any.
int CompareToolVersions(const std::string& a, const std::string& b);

// yt-dlp learnt --js-runtimes in this release.
bool TakesJsRuntimes(const std::string& ytdlpVersion);

// The day a yt-dlp version was released; invalid when it is no date.
wxDateTime YtdlpReleaseDay(const std::string& ytdlpVersion);

// Sites change every few weeks: an older yt-dlp, or none, may be why an
// analysis failed.
constexpr int kStaleYtdlpDays = 30;
bool IsStaleYtdlp(const std::string& ytdlpVersion, const wxDateTime& today);

// The version word of a program's first "--version" line: "2.5.6" of
// "deno 2.5.6 (stable...)", the line itself for yt-dlp.
std::string VersionWord(const std::string& firstLine);

#endif
