// Running yt-dlp: where it is, the arguments of an analysis and of a
// download, the proxy it is given, and what its output lines mean. The
// analysis and download threads call it; nothing here touches a window.
#ifndef TASKS_YTDLP_RUNNER_H
#define TASKS_YTDLP_RUNNER_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tasks/task_info.h"
#include "tasks/ytdlp_info.h"

// Room that a task's file name keeps for what yt-dlp adds to it while it
// works (".f137.mp4.part").
constexpr std::size_t kYtdlpWorkingNameUnits = 32;

// The yt-dlp that runs and the Deno it is given.
struct YtdlpInUse {
  std::string program;  // empty when there is none
  // The kept Deno, for a yt-dlp that takes --js-runtimes; else empty.
  std::string deno;
};

// yt-dlp as CLIP_YTDLP names it; else the newer of the kept copy and the
// one found on PATH (on Windows also beside the program). A file's
// version is asked once, and again when the file changes.
YtdlpInUse ChooseYtdlp();
std::string YtdlpProgram();
bool FfmpegAvailable();
// The version of the chosen yt-dlp; empty when it cannot be run.
std::string YtdlpVersion();
// The version a yt-dlp program reports, remembered as above.
std::string YtdlpVersionOf(const std::string& program);

// The proxy reaches yt-dlp through its environment, where other users
// cannot read it (unlike a process's arguments).
std::vector<std::pair<std::string, std::string>> ProxyEnvironment(
    const ProxySettings& proxy);

// deno, when not empty, is the JavaScript runtime yt-dlp is told to use.
// listPlaylists: a playlist's videos are listed unresolved
// (--flat-playlist), which is quick however long the list.
std::vector<std::string> AnalysisArguments(const std::string& address,
                                           const std::string& deno = "",
                                           bool listPlaylists = false);
// outputPath is a path, not a template: its "%" are escaped.
// bytesPerSecond limits yt-dlp's rate; 0 for none. extensionByYtdlp: the
// path has no extension yet, and yt-dlp adds the one of what it picks.
// optionArguments: the task's options (OptionArguments).
std::vector<std::string> DownloadArguments(
    const std::string& pageUrl, const std::string& format,
    const std::string& outputPath, std::int64_t bytesPerSecond = 0,
    const std::string& deno = "", bool extensionByYtdlp = false,
    const std::vector<std::string>& optionArguments = {});

// One progress line of a download; sizes of the file being fetched.
struct YtdlpProgress {
  std::uint64_t downloaded = 0;
  std::uint64_t total = 0;  // 0 when not known
  std::uint64_t speed = 0;  // bytes per second; 0 when not known
};
std::optional<YtdlpProgress> ParseProgressLine(const std::string& line);

// A line of yt-dlp's standard error that reports an error.
bool IsErrorLine(const std::string& line);

// What an analysis gave. ran is false when yt-dlp could not be started.
struct YtdlpAnalysis {
  bool ran = false;
  bool cancelled = false;
  YtdlpInfo info;
  // What a playlist address gives when its videos are listed; info is
  // empty then.
  std::optional<YtdlpPlaylist> playlist;
  std::string error;  // its last ERROR line, or why there was none
};

constexpr std::chrono::seconds kAnalysisTimeLimit{90};

// listed, when given, hears how many videos a playlist has shown so far.
YtdlpAnalysis AnalyseWithYtdlp(
    const std::string& address, const ProxySettings& proxy,
    const std::function<bool()>& cancelled, std::chrono::milliseconds timeLimit,
    bool listPlaylists = false,
    const std::function<void(std::size_t)>& listed = {});

// The user's message when yt-dlp could not read an address: its error in
// one sentence, and its version.
std::string YtdlpFailureMessage(const YtdlpAnalysis& analysis,
                                const std::string& version);

// Progress of a yt-dlp download, which fetches one file after another
// (video, then audio) before it merges them: the sizes of all its files.
class YtdlpProgressSum {
 public:
  struct Sum {
    std::uint64_t downloaded;
    std::uint64_t total;  // 0 when not known
  };
  Sum Add(std::uint64_t downloaded, std::uint64_t total);

 private:
  std::uint64_t finished_ = 0;  // bytes of the files already complete
  std::uint64_t downloaded_ = 0;
  std::uint64_t total_ = 0;
};

// The suffix of the file that yt-dlp reports it wrote, when it is the
// task's file with another extension; nothing otherwise.
std::optional<wxString> MergedSuffix(const wxString& taskPath,
                                     const wxString& suffix,
                                     const wxString& finalPath);

#endif
