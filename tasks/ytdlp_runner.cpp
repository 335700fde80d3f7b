/*
 * Runs yt-dlp as a child process and makes sense of what it prints. An analysis picks the program,
 * builds its arguments and proxy environment, collects the output lines and hands them to the JSON
 * readers. For downloads, the progress template in the arguments and the parser of progress lines
 * form a pair that must be changed together, and YtdlpProgressSum joins the counts of files
 * fetched one after another. The versions found are kept for the life of the process, behind a
 * mutex.
 */
#include "tasks/ytdlp_runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "keeper/tool_keeper.h"
#include "keeper/tool_version.h"
#include "platform/child_process.h"
#include "tasks/ytdlp_errors.h"

namespace {

// Written by DownloadArguments and looked for by ParseProgressLine. It must hold no blank, as the
// line is split at blanks.
constexpr const char* kProgressKey = "clipprogress";
constexpr std::chrono::seconds kVersionTimeLimit{20};

// An unset variable and an empty one give the same result.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Percent-encodes what a URL's user information cannot carry as it is.
std::string EscapeUserInfo(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned so that c >> 4 stays within 0 to 15; a negative char would
  // index outside kHex. "@" is 0x40 and becomes "%40", and each byte of a UTF-8 letter is written
  // on its own.
  for (const unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                       c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A number of a progress line; yt-dlp writes "NA" for what it does not
// know, and speeds with a fraction.
std::optional<std::uint64_t> ReadCount(const std::string& text) {
  if (text.empty() || text == "NA" || text == "None") return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Refuses text with anything after the number, negative values and, through the negated
  // comparison, NaN. The upper bound keeps the cast within 64 bits. "1536.7" gives 1536.
  if (end == text.c_str() || *end != '\0' || !(value >= 0) || value > 1e18) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(value);
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < line.size()) {
    const size_t end = line.find(' ', start);
    // For the last word the count is far too large, and substr cuts it at the end of the line. Two
    // blanks in a row give an empty word, which changes the number of words.
    words.push_back(line.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return words;
}

void AddJsRuntime(std::vector<std::string>& arguments,
                  const std::string& deno) {
  if (!deno.empty()) {
    arguments.insert(arguments.end(), {"--js-runtimes", "deno:" + deno});
  }
}

}  // namespace

std::string YtdlpVersionOf(const std::string& program) {
  std::error_code error;
  // The overload with an error code does not throw; for a file it cannot read it gives the
  // smallest time, which still serves as a cache key.
  const auto changed =
      std::filesystem::last_write_time(std::filesystem::u8path(program), error);
  static std::mutex mutex;
  static std::map<std::string,
                  std::pair<std::filesystem::file_time_type, std::string>>
      versions;
  // Held while the child runs, so a second caller waits for the answer instead of starting yt-dlp
  // again; that can take as long as kVersionTimeLimit.
  std::lock_guard<std::mutex> lock(mutex);
  const auto known = versions.find(program);
  // A program replaced by an update has another time and is asked again.
  if (known != versions.end() && known->second.first == changed) {
    return known->second.second;
  }
  std::string version;
  const platform::ChildOutcome outcome = platform::RunChild(
      {program, {"--ignore-config", "--version"}, {}},
      [&version](platform::ChildStream stream, const std::string& line) {
        if (stream == platform::ChildStream::kOut && version.empty()) {
          version = line;
        }
      },
      nullptr, kVersionTimeLimit);
  if (!outcome.started || outcome.exitCode != 0) version.clear();
  // An empty version is kept too, so a program that failed is not run again until its file
  // changes.
  versions[program] = {changed, version};
  return version;
}

namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() &&
         std::filesystem::exists(std::filesystem::u8path(path), error);
}

// Their versions are asked only when there are two to choose from: a
// start of yt-dlp takes a second.
std::string NewerYtdlp(const std::string& kept, const std::string& system) {
  if (!Exists(kept)) return system;
  if (system.empty()) return kept;
  // The system's program has to be strictly newer; with equal versions the kept one is used.
  return CompareToolVersions(YtdlpVersionOf(system), YtdlpVersionOf(kept)) > 0
             ? system
             : kept;
}

}  // namespace

YtdlpInUse ChooseYtdlp() {
  const std::string folder = KeptToolsDir();
  YtdlpInUse choice;
  const std::string chosen = Environment("CLIP_YTDLP");
  // A program named in CLIP_YTDLP is taken as FindProgram gives it, without falling back to the
  // other two.
  choice.program =
      !chosen.empty()
          ? platform::FindProgram(chosen)
          : NewerYtdlp(
                folder.empty() ? "" : KeptToolPath(folder, KeptTool::kYtdlp),
                platform::FindProgram("yt-dlp"));
  const std::string deno =
      folder.empty() ? "" : KeptToolPath(folder, KeptTool::kDeno);
  // An option that yt-dlp does not know would end it with an error, so deno is passed on only to a
  // version that takes it. The version is asked last, after the cheap checks.
  if (!choice.program.empty() && Exists(deno) &&
      TakesJsRuntimes(YtdlpVersionOf(choice.program))) {
    choice.deno = deno;
  }
  return choice;
}

std::string YtdlpProgram() {
  return ChooseYtdlp().program;
}

bool FfmpegAvailable() {
  return !platform::FindProgram("ffmpeg").empty();
}

std::string YtdlpVersion() {
  const std::string program = YtdlpProgram();
  return program.empty() ? "" : YtdlpVersionOf(program);
}

std::vector<std::pair<std::string, std::string>> ProxyEnvironment(
    const ProxySettings& proxy) {
  // Host and port are both needed; with either missing the child gets no proxy variables from
  // here.
  if (proxy.host.empty() || proxy.port.empty()) return {};
  std::string login;
  // A password without a user is left out. User "me" with password "a@b" gives "me:a%40b@", so the
  // "@" in the password cannot be taken for the end of the login.
  if (!proxy.user.empty()) {
    login = EscapeUserInfo(proxy.user.utf8_string()) + ":" +
            EscapeUserInfo(proxy.password.utf8_string()) + "@";
  }
  const std::string address = "http://" + login + proxy.host.utf8_string() +
                              ":" + proxy.port.utf8_string();
  // Programs differ in whether they read the small or the capital names, so both are set. The http
  // scheme in the value tells how the proxy itself is spoken to, for https pages as well.
  return {{"http_proxy", address},
          {"https_proxy", address},
          {"HTTP_PROXY", address},
          {"HTTPS_PROXY", address}};
}

std::vector<std::string> AnalysisArguments(const std::string& address,
                                           const std::string& deno,
                                           bool listPlaylists) {
  // The user's own configuration could change the output that is parsed here. With --no-playlist,
  // an address that names both a video and a list means the video.
  std::vector<std::string> arguments = {"--ignore-config", "--no-playlist"};
  if (listPlaylists) {
    // A line a video as yt-dlp walks the list: its progress can be told.
    arguments.insert(arguments.end(), {"-j", "--flat-playlist"});
  } else {
    arguments.push_back("-J");
  }
  AddJsRuntime(arguments, deno);
  // "--" ends the options: an address can never be read as one.
  arguments.insert(arguments.end(), {"--", address});
  return arguments;
}

std::vector<std::string> DownloadArguments(
    const std::string& pageUrl, const std::string& format,
    const std::string& outputPath, std::int64_t bytesPerSecond,
    const std::string& deno, bool extensionByYtdlp,
    const std::vector<std::string>& optionArguments) {
  std::string outputTemplate;
  // A percent sign opens a field in yt-dlp's output template, so "50% off" is written as "50%%
  // off". The extension field is added after the loop, as its percent sign has to stay single.
  for (const char c : outputPath) {
    outputTemplate += c;
    if (c == '%') outputTemplate += '%';
  }
  if (extensionByYtdlp) outputTemplate += ".%(ext)s";
  // Four fields after the key make the five words that ParseProgressLine insists on, in this
  // order.
  const std::string progress =
      std::string("download:") + kProgressKey +
      " %(progress.downloaded_bytes)s %(progress.total_bytes)s"
      " %(progress.total_bytes_estimate)s %(progress.speed)s";
  // --print makes yt-dlp quiet, so --progress is needed to keep the progress lines coming, and
  // --newline puts each on a line of its own. after_move:filepath prints where the file stands in
  // the end.
  std::vector<std::string> arguments = {"--ignore-config",
                                        "--no-playlist",
                                        "-f",
                                        format,
                                        "-o",
                                        outputTemplate,
                                        "--continue",
                                        "--newline",
                                        "--progress",
                                        "--progress-template",
                                        progress,
                                        "--print",
                                        "after_move:filepath"};
  // Zero or less means no limit.
  if (bytesPerSecond > 0) {
    arguments.insert(arguments.end(),
                     {"--limit-rate", std::to_string(bytesPerSecond)});
  }
  AddJsRuntime(arguments, deno);
  // The task's own options come after the fixed ones, so for an option with a single value theirs
  // counts. They must stand before "--", after which all is read as an address.
  arguments.insert(arguments.end(), optionArguments.begin(),
                   optionArguments.end());
  arguments.insert(arguments.end(), {"--", pageUrl});
  return arguments;
}

std::optional<YtdlpProgress> ParseProgressLine(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.size() != 5 || words[0] != kProgressKey) return std::nullopt;
  const std::optional<std::uint64_t> downloaded = ReadCount(words[1]);
  if (!downloaded) return std::nullopt;
  YtdlpProgress progress;
  progress.downloaded = *downloaded;
  // The exact total is preferred, then the estimate, then 0 for unknown. "clipprogress 1000 NA
  // 5000.5 NA" gives 1000 of 5000 at speed 0.
  progress.total =
      ReadCount(words[2]).value_or(ReadCount(words[3]).value_or(0));
  progress.speed = ReadCount(words[4]).value_or(0);
  return progress;
}

bool IsErrorLine(const std::string& line) {
  return line.rfind("ERROR:", 0) == 0;
}

namespace {

void ReadAnswer(const std::string& json, const std::string& address,
                YtdlpAnalysis& analysis) {
  analysis.info = ReadYtdlpInfo(json, address, FfmpegAvailable());
  // The problem is copied so that callers find every kind of failure in error.
  analysis.error = analysis.info.problem;
}

// -j's lines: a playlist's videos, else one video's streams.
void ReadListedAnswer(const std::vector<std::string>& lines,
                      const std::string& address, YtdlpAnalysis& analysis) {
  // Both no list at all and a list of one resolved video come back as nothing and are read as a
  // single video.
  analysis.playlist = ReadYtdlpPlaylistLines(lines);
  if (!analysis.playlist) {
    return ReadAnswer(SingleVideoDocument(lines), address, analysis);
  }
  if (analysis.playlist->entries.empty()) {
    analysis.error = "The playlist holds no video that can be downloaded.";
  }
}

}  // namespace

YtdlpAnalysis AnalyseWithYtdlp(const std::string& address,
                               const ProxySettings& proxy,
                               const std::function<bool()>& cancelled,
                               std::chrono::milliseconds timeLimit,
                               bool listPlaylists,
                               const std::function<void(std::size_t)>& listed) {
  YtdlpAnalysis analysis;
  const YtdlpInUse ytdlp = ChooseYtdlp();
  // Without a program the result goes back as it was made, with no error text.
  if (ytdlp.program.empty()) return analysis;
  std::vector<std::string> lines;
  std::string lastError;
  const platform::ChildOutcome outcome = platform::RunChild(
      {ytdlp.program, AnalysisArguments(address, ytdlp.deno, listPlaylists),
       ProxyEnvironment(proxy)},
      [&](platform::ChildStream stream, const std::string& line) {
        if (stream == platform::ChildStream::kOut) {
          lines.push_back(line);
          // Reports the number of lines so far, which in this mode is one for each video.
          if (listPlaylists && listed) listed(lines.size());
        } else if (IsErrorLine(line)) {
          // A later error replaces an earlier one, so the last is reported.
          lastError = line;
        }
      },
      cancelled, timeLimit);
  analysis.ran = outcome.started;
  if (!outcome.started) return analysis;
  // The child is also stopped when its time is up; only a stop for another reason counts as
  // cancelled.
  analysis.cancelled = outcome.stopped && !outcome.timedOut;
  // Looked at before the exit code, so that a child ended for its time is reported as such and not
  // by its status.
  if (outcome.timedOut) {
    analysis.error =
        "yt-dlp gave no answer within " +
        std::to_string(
            std::chrono::duration_cast<std::chrono::seconds>(timeLimit)
                .count()) +
        " seconds.";
  } else if (outcome.exitCode != 0) {
    analysis.error = !lastError.empty() ? lastError
                                        : "yt-dlp ended with status " +
                                              std::to_string(outcome.exitCode);
  } else if (listPlaylists) {
    ReadListedAnswer(lines, address, analysis);
  } else {
    std::string json;
    // The lines come without their ends, which are put back to join the document.
    for (const std::string& line : lines) json += line + "\n";
    ReadAnswer(json, address, analysis);
  }
  return analysis;
}

std::string YtdlpFailureMessage(const YtdlpAnalysis& analysis,
                                const std::string& version) {
  const std::string used = version.empty() ? "yt-dlp" : "yt-dlp " + version;
  // With an empty version, an HTTP 410 error reads "No video found: The page is gone (HTTP 410).
  // (yt-dlp)".
  return "No video found: " + ReadableYtdlpError(analysis.error) + " (" + used +
         ")";
}

// Adds up files that yt-dlp fetches in turn, such as the video and audio of a merge. After 100 of
// 100, a call with 10 of 50 starts the next file: finished_ becomes 100 and the sum is 110 of 150.
// A smaller count under the same total is taken as the same file starting over and adds nothing.
YtdlpProgressSum::Sum YtdlpProgressSum::Add(std::uint64_t downloaded,
                                            std::uint64_t total) {
  // A smaller count under another total: the next file has begun.
  if (downloaded < downloaded_ && total != total_) {
    // The larger one is taken because the total may be 0 for unknown, or an estimate below what
    // really arrived.
    finished_ += std::max(total_, downloaded_);
  }
  downloaded_ = downloaded;
  total_ = total;
  // With this file's total unknown, the sum's total is unknown too and is given as 0.
  return {finished_ + downloaded, total == 0 ? 0 : finished_ + total};
}

std::optional<wxString> MergedSuffix(const wxString& taskPath,
                                     const wxString& suffix,
                                     const wxString& finalPath) {
  if (finalPath.empty() || finalPath == taskPath) return std::nullopt;
  // taskPath has to end in suffix; only the length is used here, not the text. "/v/a.mp4" with
  // ".mp4" leaves "/v/a", and a final "/v/a.mkv" then gives ".mkv".
  const wxString stem = taskPath.Left(taskPath.length() - suffix.length());
  if (!finalPath.StartsWith(stem)) return std::nullopt;
  const wxString other = finalPath.Mid(stem.length());
  // Refuses names that merely begin alike: "/v/ab.mkv" leaves "b.mkv", which has no dot in front.
  // A slash would mean a file in another folder.
  if (other.empty() || other[0] != '.' || other.find('/') != wxString::npos) {
    return std::nullopt;
  }
  return other;
}
