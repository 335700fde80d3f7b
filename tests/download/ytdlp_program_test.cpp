// Debian's yt-dlp and ffmpeg against the fixture service on 127.0.0.1:
// analyses of an HTML5 page, a direct link and a DASH manifest; downloads
// that report, pause, continue, merge and end with the program; the proxy;
// and the ways an analysis can fail.
#include <dirent.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/app_util.h"
#include "core/file_util.h"
#include "download_report_event.h"
#include "fixture_server.h"
#include "keeper/tool_keeper.h"
#include "platform/child_process.h"
#include "recorders.h"
#include "tasks/domain_config.h"
#include "tasks/download_task.h"
#include "tasks/download_worker.h"
#include "tasks/progress_format.h"
#include "tasks/ytdlp_runner.h"
#include "temp_dir.h"
#include "tinyproxy.h"
#include "wait_for.h"

namespace {

using testsupport::WaitFor;

// yt-dlp starts a Python interpreter for every run: its waits are longer.
constexpr std::chrono::seconds kYtdlpWait{30};

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs a command line of the test's own (ffmpeg, ffprobe) to its end.
std::vector<std::string> RunTool(const std::string& program,
                                 const std::vector<std::string>& arguments) {
  // Gathers what the tool prints on standard output and ignores how it ended. A caller notices a
  // failed run by what is missing: the file it should have written or the lines it should have
  // printed.
  std::vector<std::string> lines;
  platform::RunChild(
      {platform::FindProgram(program), arguments, {}},
      [&lines](platform::ChildStream stream, const std::string& line) {
        // Standard error is left out, so a warning from ffprobe cannot get among the stream lines
        // that tests compare.
        if (stream == platform::ChildStream::kOut) lines.push_back(line);
      },
      nullptr, 60s);
  return lines;
}

std::string ReadAll(const fs::path& path) {
  return testsupport::ReadFile(path);
}

// Every running process whose command line holds text.
// A process's arguments, NUL between them; empty once it has gone, which
// it may between the open and the read (the stream's own read would throw
// then).
std::string CommandLineOf(const std::string& pid) {
  std::ifstream file("/proc/" + pid + "/cmdline", std::ios::binary);
  std::ostringstream line;
  line << file.rdbuf();
  return line.str();
}

// Walks /proc and returns the ids of matching processes. The search runs over the raw command
// line, where a NUL stands between arguments, so text that spans an option and its value must
// contain that NUL.
std::vector<std::string> ProcessesWith(const std::string& text) {
  std::vector<std::string> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    // Processes are the entries named by digits alone; /proc also holds names such as "self" and
    // "meminfo".
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (CommandLineOf(pid).find(text) != std::string::npos) {
      found.push_back(pid);
    }
  }
  closedir(proc);
  return found;
}

// A manifest whose picture and sound are each one plain file: yt-dlp
// offers them as http formats "v" and "a".
const char* const kPlainManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<MPD xmlns="urn:mpeg:dash:schema:mpd:2011" type="static"
     mediaPresentationDuration="PT2S" minBufferTime="PT1S"
     profiles="urn:mpeg:dash:profile:isoff-on-demand:2011"><Period>
 <AdaptationSet mimeType="video/mp4" contentType="video">
  <Representation id="v" codecs="avc1.42c00d" bandwidth="300000" width="320"
   height="240"><BaseURL>video.mp4</BaseURL></Representation></AdaptationSet>
 <AdaptationSet mimeType="audio/mp4" contentType="audio">
  <Representation id="a" codecs="mp4a.40.2" bandwidth="64000">
   <BaseURL>sound.m4a</BaseURL></Representation></AdaptationSet>
</Period></MPD>)";

// Media made once with ffmpeg: a short clip with picture and tone, the
// same as a DASH manifest with separate video and audio, and as two plain
// files.
class Media {
 public:
  // Runs ffmpeg four times: the joined clip, the DASH manifest with its segments, and one file
  // each for picture and sound. The results stay in dir_ for as long as the object lives.
  Media() {
    // Input 0 is a generated picture and input 1 a tone, which is why the maps below say 0:v and
    // 1:a. ffmpeg applies options to the file that follows them, so the length and codecs stand
    // after both inputs and a command needs just its output path added at the end.
    const std::vector<std::string> sources = {
        "-loglevel",
        "error",
        "-y",
        "-f",
        "lavfi",
        "-i",
        "testsrc=size=320x240:rate=25",
        "-f",
        "lavfi",
        "-i",
        "sine=frequency=440:sample_rate=44100",
        "-t",
        "2",
        "-c:v",
        "libx264",
        "-preset",
        "ultrafast",
        "-pix_fmt",
        "yuv420p",
        "-c:a",
        "aac"};
    std::vector<std::string> clip = sources;
    clip.push_back((dir_ / "clip.mp4").string());
    RunTool("ffmpeg", clip);
    // ffmpeg does not create folders, so this one must exist before the manifest is written.
    fs::create_directory(dir_ / "dash");
    std::vector<std::string> dash = sources;
    // The explicit maps put picture and sound into separate representations, which makes yt-dlp
    // offer them as two formats to be merged.
    for (const char* option :
         {"-map", "0:v", "-map", "1:a", "-f", "dash", "-use_template", "1",
          "-use_timeline", "0", "-seg_duration", "1"}) {
      dash.push_back(option);
    }
    dash.push_back((dir_ / "dash" / "clip.mpd").string());
    RunTool("ffmpeg", dash);
    // The picture and the sound as two plain files, as a site offers its
    // formats for a merge.
    fs::create_directory(dir_ / "plain");
    // The first pair spells out its type because the second is a bare brace list, from which the
    // compiler could not deduce one.
    for (const auto& [stream, file] :
         {std::pair<const char*, const char*>{"0:v", "video.mp4"},
          {"1:a", "sound.m4a"}}) {
      std::vector<std::string> one = sources;
      // Mapping one stream leaves the other input out, so the file holds picture alone or sound
      // alone.
      one.insert(one.end(), {"-map", stream});
      one.push_back((dir_ / "plain" / file).string());
      RunTool("ffmpeg", one);
    }
  }
  // Puts the finished media on a server. Every test has a fresh server and calls this again, while
  // the ffmpeg runs are not repeated.
  void Serve(fixture::Server& server) const {
    server.AddFile("/media/clip.mp4", ReadAll(dir_ / "clip.mp4"), "video/mp4");
    for (const char* file : {"video.mp4", "sound.m4a"}) {
      server.AddFile(std::string("/plain/") + file,
                     ReadAll(dir_ / "plain" / file), "video/mp4");
    }
    // The manifest names video.mp4 and sound.m4a relative to itself, so all three must lie under
    // /plain/.
    server.AddFile("/plain/clip.mpd", kPlainManifest, "application/dash+xml");
    // Takes whatever the folder holds, because ffmpeg chooses the number and names of the segments
    // itself.
    for (const auto& entry : fs::directory_iterator(dir_ / "dash")) {
      server.AddFile("/dash/" + entry.path().filename().string(),
                     ReadAll(entry.path()),
                     entry.path().extension() == ".mpd" ? "application/dash+xml"
                                                        : "video/iso.segment");
    }
  }
  std::string Clip() const { return ReadAll(dir_ / "clip.mp4"); }

 private:
  testsupport::TempDir dir_;
};

// The smallest page from which yt-dlp can take a video: the source in a video tag. A source such
// as "/media/clip.mp4" resolves against the server that delivers the page. Title and source go in
// unescaped, so they must not contain markup.
std::string Html5Page(const std::string& title, const std::string& source) {
  return "<html><head><title>" + title +
         "</title></head><body><video controls><source src=\"" + source +
         "\" type=\"video/mp4\"></video></body></html>";
}

// Shares one Media among the tests of a suite and gives each test its own home and server.
// GoogleTest runs the suite's set-up once for every suite, the derived YtdlpDownloadTest included,
// so the media is made and freed again for that one.
class YtdlpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_FALSE(YtdlpProgram().empty()) << "yt-dlp is not installed";
    ASSERT_TRUE(FfmpegAvailable()) << "ffmpeg is not installed";
    media_ = new Media;
  }
  static void TearDownTestSuite() {
    delete media_;
    // Cleared so that the next suite built on this fixture does not start with a dangling pointer.
    media_ = nullptr;
  }
  void SetUp() override {
    media_->Serve(server_);
    server_.AddFile("/html5", Html5Page("Test clip", "/media/clip.mp4"),
                    "text/html");
    server_.AddFile("/nothing", "<html><title>Plain</title><p>text</p></html>",
                    "text/html");
  }

  // Runs one analysis with defaults for whatever a test does not care about. An empty
  // std::function throws when it is called, so a missing cancel check is replaced by one that says
  // no.
  YtdlpAnalysis Analyse(const std::string& url, const ProxySettings& proxy = {},
                        const std::function<bool()>& cancelled = nullptr,
                        std::chrono::milliseconds limit = 60s) {
    return AnalyseWithYtdlp(
        url, proxy, cancelled ? cancelled : [] { return false; }, limit);
  }

  static Media* media_;
  testsupport::TempHome home_;
  fixture::Server server_;
};

Media* YtdlpTest::media_ = nullptr;

// Three kinds of address take the same path through Analyse. The page and the link offer one
// choice each; the manifest offers its picture joined with its sound, and the sound alone.
TEST_F(YtdlpTest, AnalysesOfAPageALinkAndAManifest) {
  const YtdlpAnalysis page = Analyse(server_.BaseUrl() + "/html5");
  ASSERT_TRUE(page.ran);
  EXPECT_EQ(page.error, "");
  EXPECT_NE(page.info.title.find("Test clip"), std::string::npos);
  // Guards the indexing that follows; a failed EXPECT would go on and read past the end.
  ASSERT_EQ(page.info.choices.size(), 1u);
  EXPECT_EQ(page.info.choices[0].extension, ".mp4");
  EXPECT_EQ(page.info.choices[0].format, "0/best");

  const YtdlpAnalysis link = Analyse(server_.BaseUrl() + "/media/clip.mp4");
  ASSERT_EQ(link.info.choices.size(), 1u) << link.error;
  EXPECT_EQ(link.info.choices[0].extension, ".mp4");

  const YtdlpAnalysis manifest = Analyse(server_.BaseUrl() + "/dash/clip.mpd");
  ASSERT_EQ(manifest.info.choices.size(), 2u) << manifest.error;
  EXPECT_EQ(manifest.info.choices[0].label, "320x240 mp4 (merged)");
  EXPECT_EQ(manifest.info.choices[1].label, "audio m4a");
}

// An address without a video is not a program that failed to start: ran stays true and the error
// is yt-dlp's own line, beginning with "ERROR:".
TEST_F(YtdlpTest, FailuresSayWhatHappened) {
  const YtdlpAnalysis unsupported = Analyse(server_.BaseUrl() + "/nothing");
  EXPECT_TRUE(unsupported.ran);
  EXPECT_TRUE(unsupported.info.choices.empty());
  EXPECT_EQ(unsupported.error.rfind("ERROR:", 0), 0u) << unsupported.error;
  const YtdlpAnalysis missing = Analyse(server_.BaseUrl() + "/missing");
  EXPECT_EQ(missing.error.rfind("ERROR:", 0), 0u) << missing.error;
  // The server has no such path, and its status has to survive into the text the user sees.
  EXPECT_NE(missing.error.find("404"), std::string::npos) << missing.error;
  const std::string message = YtdlpFailureMessage(missing, YtdlpVersion());
  // yt-dlp's versions are dates, such as 2023.03.04, so "20" is enough to show that the version
  // was added, whichever one is installed.
  EXPECT_NE(message.find("(yt-dlp 20"), std::string::npos) << message;
}

// Stand-ins for the cases that the real yt-dlp cannot be made to show.
class StandInYtdlp {
 public:
  explicit StandInYtdlp(const std::string& script) {
    const fs::path path = dir_ / "yt-dlp";
    testsupport::WriteFile(path, "#!/bin/sh\n" + script + "\n");
    // Without the execute permission the script could not be started, and a test would see a
    // missing program instead of the behaviour it scripted.
    fs::permissions(path, fs::perms::owner_all);
    setenv("CLIP_YTDLP", path.c_str(), 1);
  }
  ~StandInYtdlp() { unsetenv("CLIP_YTDLP"); }

 private:
  testsupport::TempDir dir_;
};

// The kept yt-dlp against the system's, as version scripts.
TEST(ChooseYtdlp, TheNewerOneAndDenoForOneThatTakesIt) {
  const testsupport::TempHome home;
  const testsupport::TempDir bin;
  const testsupport::ScopedEnv unchosen("CLIP_YTDLP");
  // PATH is narrowed to one temporary folder, so a yt-dlp installed on the machine cannot enter
  // the choice. The scripts still run, as they name /bin/sh in full and echo is built into the
  // shell.
  const testsupport::ScopedEnv path("PATH", bin.Path().string());
  const std::string folder = KeptToolsDir();
  ASSERT_FALSE(folder.empty());
  // The script prints its version whatever arguments it gets.
  const auto write = [](const fs::path& at, const std::string& version) {
    testsupport::WriteFile(at, "#!/bin/sh\necho " + version + "\n");
    fs::permissions(at, fs::perms::owner_all);
  };
  const std::string system = (bin / "yt-dlp").string();
  const std::string kept = KeptToolPath(folder, KeptTool::kYtdlp);
  const std::string deno = KeptToolPath(folder, KeptTool::kDeno);
  // The newer version wins: 2025.11.12 kept beats 2025.10.01, and 2026.01.01 on PATH beats
  // 2025.11.12. The kept deno is added for whichever program wins, but not for 2023.03.04, which
  // is too old for it. With no yt-dlp at all, a kept deno is not offered on its own.
  const struct {
    const char* system;  // empty: none on PATH
    const char* kept;
    bool denoKept;
    std::string program;
    std::string deno;
  } cases[] = {
      {"2023.03.04", "", false, system, ""},
      {"2025.10.01", "2025.11.12", false, kept, ""},
      {"2025.10.01", "2025.11.12", true, kept, deno},
      {"2026.01.01", "2025.11.12", true, system, deno},
      {"2023.01.01", "2023.03.04", true, kept, ""},
      {"", "2025.12.01", true, kept, deno},
      {"", "", true, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " / " + c.kept);
    // Clears what the row before left; fs::remove merely returns false for a file that is not
    // there.
    fs::remove(system);
    fs::remove(kept);
    fs::remove(deno);
    if (*c.system != '\0') write(system, c.system);
    if (*c.kept != '\0') write(kept, c.kept);
    if (c.denoKept) write(deno, "'deno 2.5.6'");
    const YtdlpInUse chosen = ChooseYtdlp();
    EXPECT_EQ(chosen.program, c.program);
    EXPECT_EQ(chosen.deno, c.deno);
  }
  // CLIP_YTDLP overrules the comparison: the 2020 script is used although the kept one is newer,
  // and YtdlpVersion must report on that same program.
  write(system, "2020.01.01");
  write(kept, "2026.01.01");
  const testsupport::ScopedEnv chosen("CLIP_YTDLP", system);
  EXPECT_EQ(ChooseYtdlp().program, system);
  EXPECT_EQ(YtdlpVersion(), "2020.01.01");
}

// Four ways a program can fail: it never answers, answers nonsense, ends with errors, or cannot be
// started. Each must be recognisable from the result alone.
TEST_F(YtdlpTest, SilentBrokenAndMissingPrograms) {
  {
    // The script would sleep for 30 s, so returning within 3 s shows that the 500 ms limit ended
    // the wait and not the script.
    StandInYtdlp silent("sleep 30");
    const auto start = Clock::now();
    const YtdlpAnalysis timedOut =
        Analyse("http://a.test/", {}, nullptr, 500ms);
    EXPECT_LT(Clock::now() - start, 3s);
    // Running out of time and being cancelled both stop the child early; this flag is what tells
    // them apart.
    EXPECT_FALSE(timedOut.cancelled);
    EXPECT_NE(timedOut.error.find("no answer"), std::string::npos);
    // The moment, 300 ms ahead, from which the cancel check says yes. The delay measured below
    // counts from there and not from the start of the call.
    const auto asked = Clock::now() + 300ms;
    const YtdlpAnalysis cancelled = Analyse(
        "http://a.test/", {}, [asked] { return Clock::now() >= asked; }, 60s);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_LT(Clock::now() - asked, 2500ms);
  }
  {
    // The script succeeds, so the fault lies in its output alone, and the message is the one
    // ReadYtdlpInfo gives for text that is not JSON.
    StandInYtdlp garbage("echo '<html>not json'");
    const YtdlpAnalysis answer = Analyse("http://a.test/");
    EXPECT_TRUE(answer.info.choices.empty());
    EXPECT_EQ(answer.error, "yt-dlp gave no readable answer.");
  }
  {
    // Of several error lines the last one is reported.
    StandInYtdlp failing(
        "echo 'ERROR: first' >&2; echo 'ERROR: last' >&2; "
        "exit 1");
    EXPECT_EQ(Analyse("http://a.test/").error, "ERROR: last");
  }
  // The path leads nowhere, so ran is false, unlike in the cases above, where a program did start.
  setenv("CLIP_YTDLP", "/nonexistent/yt-dlp", 1);
  EXPECT_FALSE(Analyse("http://a.test/").ran);
  unsetenv("CLIP_YTDLP");
}

// The cancel check doubles as a probe: it is asked while yt-dlp runs, looks for the password in
// the command lines of all processes, and never cancels.
TEST_F(YtdlpTest, TheProxyCarriesTheRequestsWithItsPasswordUnseen) {
  ASSERT_TRUE(testsupport::Tinyproxy::Available());
  testsupport::Tinyproxy proxy;
  ASSERT_TRUE(proxy.Running());
  bool passwordSeen = false;
  const YtdlpAnalysis analysis =
      Analyse(server_.BaseUrl() + "/html5",
              {"127.0.0.1", proxy.Port(), testsupport::Tinyproxy::kUser,
               testsupport::Tinyproxy::kPassword},
              [&passwordSeen] {
                // Once seen, the password stays recorded, even if a later look finds nothing.
                passwordSeen =
                    passwordSeen ||
                    !ProcessesWith(testsupport::Tinyproxy::kPassword).empty();
                return false;
              });
  EXPECT_EQ(analysis.info.choices.size(), 1u) << analysis.error;
  EXPECT_FALSE(passwordSeen);
  // yt-dlp could also reach this server directly, so the choices prove nothing about the route;
  // the proxy's own log does.
  EXPECT_NE(proxy.Log().find("/html5"), std::string::npos) << proxy.Log();
  // A wrong password is refused by the proxy: nothing reaches the page.
  const YtdlpAnalysis refused =
      Analyse(server_.BaseUrl() + "/html5",
              {"127.0.0.1", proxy.Port(), "alice", "wrong"});
  EXPECT_TRUE(refused.info.choices.empty());
}

// Adds the download threads and what they report to: the stored task list, the session's proxy and
// a recorder. A test makes a task with NewTask, starts it, waits for the threads to be idle or for
// reports, and then checks the file, the stored list, the server's requests and the log.
class YtdlpDownloadTest : public YtdlpTest {
 protected:
  void SetUp() override {
    YtdlpTest::SetUp();
    threads_.SetRetryPolicy({1, 20ms});
    content_ = fixture::MakeContent(1500000, 7);
    server_.AddFile("/media/big.mp4", content_, "video/mp4");
    // The rate in the query slows the file down, so that a test can pause, close or change limits
    // while it is still arriving.
    server_.AddFile("/slow", Html5Page("Slow", "/media/big.mp4?rate=400000"),
                    "text/html");
  }
  // Ends the workers while the server and the home still exist, also when a test has left early
  // through a failed ASSERT.
  void TearDown() override { threads_.StopAll(); }

  // Stores the entry in the task list before making the task, so that later progress has an entry
  // to go to and StoredAttribute can find it. The task counts as downloading from the outset, but
  // nothing runs until it is handed to threads_.Start.
  std::unique_ptr<DownloadTask> NewTask(const std::string& page,
                                        const wxString& name,
                                        const wxString& format,
                                        const wxString& suffix,
                                        const DownloadOptions& options = {}) {
    const wxString output = wxString::FromUTF8(home_.Path().string());
    const wxString url = wxString::FromUTF8(page);
    TaskInfo info{name, url, "", suffix, output, ""};
    info.page = url;
    info.format = format;
    info.options = options;
    config_->AddTasks({info});
    return std::make_unique<DownloadTask>(info, TaskStatus::kDownloading, 0);
  }
  // Reads the list from disk on every call, so it shows what was really saved. The root's first
  // child is skipped and the second taken as the task, so this serves a list with one task. An
  // entry without the attribute gives an empty string, no entry gives "missing".
  wxString StoredAttribute(const char* name) const {
    wxXmlDocument document(AppUtil::GetTaskListPath());
    const wxXmlNode* task = document.GetRoot()->GetChildren()->GetNext();
    return task ? task->GetAttribute(name) : "missing";
  }
  // The bytes on disk of an unfinished download, or 0 if there is no such file. file_size returns
  // the largest possible number on an error, so the error code has to be checked first.
  std::uintmax_t PartialSize(const DownloadTask& task) const {
    std::error_code error;
    const auto size = fs::file_size(
        fs::u8path(task.FilePath().utf8_string() + ".part"), error);
    return error ? 0 : size;
  }
  // Tells a continued download from one begun anew: "bytes=1048576-" counts, while "bytes=0-" asks
  // for the whole file and does not.
  bool SawRangeFrom(const std::string& path) const {
    for (const auto& request : server_.Requests()) {
      if (request.path == path && request.range.rfind("bytes=", 0) == 0 &&
          request.range != "bytes=0-") {
        return true;
      }
    }
    return false;
  }

  // The task started with the first bytes of whole already on disk, as an
  // earlier start left them; it ends finished with whole.
  void ContinueToTheWhole(DownloadTask& task, const std::string& whole,
                          std::size_t onDisk) {
    // The bytes must be in place before Start, or the download would begin at zero. A failed
    // ASSERT in here leaves this function alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    testsupport::WriteFile(fs::u8path(task.FilePath().utf8_string() + ".part"),
                           whole.substr(0, onDisk));
    threads_.Start(task);
    ASSERT_TRUE(WaitFor(
        "threads_.IsIdle()", [this] { return threads_.IsIdle(); }, kYtdlpWait));
    EXPECT_EQ(task.Status(), TaskStatus::kFinished);
    // Compared with == inside EXPECT_TRUE, so that a mismatch does not print megabytes of binary
    // content.
    EXPECT_TRUE(testsupport::ReadFile(
                    fs::u8path(task.FilePath().utf8_string())) == whole);
  }

  std::string content_;
  // The path is asked for after home_ exists, since the base class's members are constructed
  // first.
  std::unique_ptr<DomainConfig> config_ =
      std::make_unique<DomainConfig>(AppUtil::GetTaskListPath());
  SessionProxy proxy_;
  testsupport::RecordedReports recorder_;
  // Last: its threads end before the rest goes.
  DownloadThreads threads_{*config_, proxy_, recorder_};
};

TEST_F(YtdlpDownloadTest, ReportsPausesContinuesAndFinishes) {
  // yt-dlp reads a percent sign in an output name as the start of a field, so this name checks
  // that a literal one comes through.
  auto task =
      NewTask(server_.BaseUrl() + "/slow", "100% done", "0/best", ".mp4");
  threads_.Start(*task);
  ASSERT_TRUE(WaitFor(
      "recorder_.Count(kReportProgress) >= 3",
      [this] { return recorder_.Count(kReportProgress) >= 3; }, kYtdlpWait));
  const auto& report = recorder_.reports.back();
  EXPECT_GT(report.downloaded, 0u);
  EXPECT_LT(report.downloaded, report.total);
  // 1500000 bytes divided by 1048576 are 1.43, shown as 1.4MB; the total is therefore known while
  // the file is still arriving.
  EXPECT_EQ(FormatSize(report.total), "1.4MB");

  // Pausing is done through the task's status alone; the worker has to notice it, stop and report
  // within 5 s.
  task->SetStatus(TaskStatus::kPause);
  ASSERT_TRUE(WaitFor(
      "threads_.IsIdle()", [this] { return threads_.IsIdle(); }, 5s));
  EXPECT_EQ(recorder_.reports.back().kind, kReportPaused);
  const auto paused = PartialSize(*task);
  EXPECT_GT(paused, 0u);
  // An unchanged size after a while shows that nothing goes on writing behind the paused task.
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(PartialSize(*task), paused);
  // The stored text keeps the amounts reached, with " / " between them, so the list can show them
  // for a paused task.
  EXPECT_NE(StoredAttribute("Process").Find(" / "), wxNOT_FOUND);
  EXPECT_TRUE(ProcessesWith("100% done").empty());

  // The status must change back first, as the task would otherwise still be paused when its worker
  // looks.
  task->SetStatus(TaskStatus::kDownloading);
  threads_.Start(*task);
  // Idle alone would also be true after a failure, so the wait asks for the finished status as
  // well.
  ASSERT_TRUE(WaitFor(
      "threads_.IsIdle() && task->Status() == TaskStatus::kFinished",
      [this, &task] {
        return threads_.IsIdle() && task->Status() == TaskStatus::kFinished;
      },
      kYtdlpWait));
  EXPECT_EQ(recorder_.reports.back().kind, kReportFinished);
  EXPECT_EQ(testsupport::ReadFile(fs::u8path(task->FilePath().utf8_string())),
            content_);
  // The right content could also come from a second full download; the ranged request shows that
  // the partial file was used.
  EXPECT_TRUE(SawRangeFrom("/media/big.mp4"));
  EXPECT_EQ(StoredAttribute("Process"), "100:Finished");
  EXPECT_EQ(StoredAttribute("Format"), "0/best");
  const std::string log =
      testsupport::ReadFile(fs::u8path(FileUtil::GetLogPath().utf8_string()));
  const std::string fileName =
      wxFileName(task->FilePath()).GetFullName().utf8_string();
  EXPECT_NE(log.find("Finished [" + fileName + "] [0]\n"), std::string::npos)
      << log;
}

TEST_F(YtdlpDownloadTest, ClosingEndsTheChildAtOnce) {
  DownloadOptions itself;
  // With this option yt-dlp fetches the file itself, so there is a child process with the file's
  // path on its command line to look for.
  itself.ownDownloader = true;
  auto task =
      NewTask(server_.BaseUrl() + "/slow", "closing", "0/best", ".mp4", itself);
  threads_.Start(*task);
  ASSERT_TRUE(WaitFor(
      "recorder_.Count(kReportProgress) >= 1",
      [this] { return recorder_.Count(kReportProgress) >= 1; }, kYtdlpWait));
  // Without a child found here, finding none after StopAll would prove nothing.
  ASSERT_FALSE(ProcessesWith(task->FilePath().utf8_string()).empty());
  const auto asked = Clock::now();
  threads_.StopAll();
  EXPECT_LT(Clock::now() - asked, 2500ms);
  EXPECT_TRUE(ProcessesWith(task->FilePath().utf8_string()).empty());
  // Closing keeps the progress too, just as pausing does.
  EXPECT_NE(StoredAttribute("Process").Find(" / "), wxNOT_FOUND);
}

// A new total speed (slow mode, the schedule's) reaches a running yt-dlp
// at once: it starts again at the new rate, continuing its file, and
// again without a rate when the limit is lifted; the file is whole.
TEST_F(YtdlpDownloadTest, ANewSpeedLimitStartsYtdlpAgainAtItsRate) {
  DownloadOptions itself;
  itself.ownDownloader = true;
  auto task =
      NewTask(server_.BaseUrl() + "/slow", "limited", "0/best", ".mp4", itself);
  const std::string file = task->FilePath().utf8_string();
  // True if a yt-dlp working on this file was started with the given rate; an empty rate matches
  // any limit at all.
  const auto rated = [file](const std::string& rate) {
    for (const std::string& pid : ProcessesWith(file)) {
      // The length 13 covers the twelve characters of the option and the NUL that parts it from
      // its value. Without an explicit length the string would end before that NUL and never match
      // the number.
      if (CommandLineOf(pid).find(std::string("--limit-rate\0", 13) + rate) !=
          std::string::npos) {
        return true;
      }
    }
    return false;
  };
  threads_.Start(*task);
  ASSERT_TRUE(WaitFor(
      "recorder_.Count(kReportProgress) >= 1",
      [this] { return recorder_.Count(kReportProgress) >= 1; }, kYtdlpWait));
  EXPECT_FALSE(rated(""));
  threads_.SetLimits({0, 60000});
  ASSERT_TRUE(WaitFor(
      "yt-dlp at 60000 B/s", [&] { return rated("60000"); }, kYtdlpWait));
  // Lifting the limit is also what lets the test end in time: at 60000 bytes a second the whole
  // file would need 25 s, close to the wait of 30 s.
  threads_.SetLimits({0, 0});
  ASSERT_TRUE(WaitFor(
      "the file whole",
      [&] {
        return threads_.IsIdle() && task->Status() == TaskStatus::kFinished;
      },
      kYtdlpWait));
  EXPECT_EQ(testsupport::ReadFile(fs::u8path(file)), content_);
  // Shows that a restarted yt-dlp went on from the bytes on disk and did not fetch them again.
  EXPECT_TRUE(SawRangeFrom("/media/big.mp4"));
}

// The manifest has picture and sound in segments, to be fetched separately and joined into one
// file.
TEST_F(YtdlpDownloadTest, AMergeGivesOneFileWithPictureAndSound) {
  auto task = NewTask(server_.BaseUrl() + "/dash/clip.mpd", "merged",
                      "0+1/bestvideo+bestaudio", ".mp4");
  threads_.Start(*task);
  ASSERT_TRUE(WaitFor(
      "threads_.IsIdle() && task->Status() == TaskStatus::kFinished",
      [this, &task] {
        return threads_.IsIdle() && task->Status() == TaskStatus::kFinished;
      },
      kYtdlpWait));
  // ffprobe prints one line per stream, so two lines in this order mean that both were joined.
  const std::vector<std::string> streams =
      RunTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type",
                          "-of", "csv=p=0", task->FilePath().utf8_string()});
  EXPECT_EQ(streams, (std::vector<std::string>{"video", "audio"}));
}

// The page has no video, so every attempt fails the same way. The task must end as failed, and the
// log must carry yt-dlp's own error line beside the file's name.
TEST_F(YtdlpDownloadTest, AFailingChildIsRetriedThenFails) {
  auto task =
      NewTask(server_.BaseUrl() + "/nothing", "failing", "0/best", ".mp4");
  threads_.Start(*task);
  ASSERT_TRUE(WaitFor(
      "threads_.IsIdle()", [this] { return threads_.IsIdle(); }, kYtdlpWait));
  ASSERT_FALSE(recorder_.reports.empty());
  EXPECT_EQ(recorder_.reports.back().kind, kReportFailed);
  const std::string log =
      testsupport::ReadFile(fs::u8path(FileUtil::GetLogPath().utf8_string()));
  EXPECT_NE(log.find("Fail [failing.mp4] ["), std::string::npos) << log;
  EXPECT_NE(log.find("] ERROR:"), std::string::npos) << log;
}

// What yt-dlp's own downloader writes is held to the same rule: a sign-in
// page for the video fails the task and is not left as its file.
TEST_F(YtdlpDownloadTest, AWebPageYtdlpFetchedIsNotTheFile) {
  // The server calls this page video/mp4, so the content type cannot give it away; the content
  // itself has to be looked at.
  server_.AddFile("/media/expired.mp4",
                  "<!DOCTYPE html><html><head><title>Sign in</title></head>"
                  "<body>expired</body></html>",
                  "video/mp4");
  server_.AddFile("/expired", Html5Page("Expired", "/media/expired.mp4"),
                  "text/html");
  auto task =
      NewTask(server_.BaseUrl() + "/expired", "expired", "0/best", ".mp4");
  threads_.Start(*task);
  ASSERT_TRUE(WaitFor(
      "threads_.IsIdle()", [this] { return threads_.IsIdle(); }, kYtdlpWait));
  ASSERT_FALSE(recorder_.reports.empty());
  EXPECT_EQ(recorder_.reports.back().kind, kReportFailed);
  EXPECT_EQ(recorder_.reports.back().text,
            "The server sent a web page instead of the video.");
  // The page must not stay behind under the video's name, where it would pass for a finished
  // download.
  EXPECT_FALSE(fs::exists(fs::u8path(task->FilePath().utf8_string())));
  EXPECT_NE(StoredAttribute("Process"), "100:Finished");
}

// A plain file that yt-dlp resolved comes through the engine, over several
// connections with the headers yt-dlp gave for it: the file yt-dlp alone
// writes, byte for byte.
TEST_F(YtdlpDownloadTest, APlainFormatComesThroughTheEngine) {
  // 8388608 bytes at 3000000 a second take about 2.8 s, long enough for several connections to be
  // open at the same time.
  const std::string big = fixture::MakeContent(8 * 1024 * 1024, 17);
  // A server of its own, so that its count of simultaneous bodies comes from this download alone.
  fixture::Server counting;
  counting.AddFile("/media/big.bin", big, "video/mp4");
  fixture::Faults paced;
  paced.bytesPerSecond = 3'000'000;
  counting.SetFileFaults("/media/big.bin", paced);
  counting.AddFile("/big", Html5Page("Big", "/media/big.bin"), "text/html");
  auto task = NewTask(counting.BaseUrl() + "/big", "big", "0/best", ".mp4");
  threads_.Start(*task);
  ASSERT_TRUE(WaitFor(
      "threads_.IsIdle()", [this] { return threads_.IsIdle(); }, kYtdlpWait));
  EXPECT_EQ(task->Status(), TaskStatus::kFinished);
  EXPECT_TRUE(
      testsupport::ReadFile(fs::u8path(task->FilePath().utf8_string())) == big);
  // At least two bodies at once show that the engine fetched the file in pieces.
  EXPECT_GE(counting.MostBodiesAtOnce(), 2);
  // The page's own request is passed over; the rule here is that requests for the media carry the
  // browser-like User-Agent that yt-dlp gave.
  for (const auto& request : counting.Requests()) {
    if (request.path != "/media/big.bin") continue;
    EXPECT_EQ(request.userAgent.rfind("Mozilla/5.0", 0), 0u)
        << request.userAgent;
  }
  EXPECT_EQ(StoredAttribute("Process"), "100:Finished");
}

// Picture and sound as two plain files: the engine fetches both, yt-dlp
// merges them; the streams are those yt-dlp alone makes, and no part is
// left.
TEST_F(YtdlpDownloadTest, APlainMergeIsMergedByYtdlpFromTheEnginesFiles) {
  std::vector<std::vector<std::string>> streams;
  // The same merge runs twice, first through the engine and then by yt-dlp alone, under different
  // names so that the second cannot find the first one's files.
  for (const bool itself : {false, true}) {
    DownloadOptions options;
    options.ownDownloader = itself;
    auto task = NewTask(server_.BaseUrl() + "/plain/clip.mpd",
                        itself ? "alone" : "engine", "v+a", ".mp4", options);
    threads_.Start(*task);
    ASSERT_TRUE(WaitFor(
        "threads_.IsIdle()", [this] { return threads_.IsIdle(); }, kYtdlpWait));
    ASSERT_EQ(task->Status(), TaskStatus::kFinished) << itself;
    // Codec and size of the streams are compared, not the bytes of the two files.
    streams.push_back(
        RunTool("ffprobe", {"-v", "error", "-show_entries",
                            "stream=codec_type,codec_name,width,height", "-of",
                            "csv=p=0", task->FilePath().utf8_string()}));
  }
  EXPECT_EQ(streams[0], streams[1]);
  EXPECT_EQ(streams[0].size(), 2u);
  // The engine's run needed yt-dlp's downloader for nothing.
  const std::string log =
      testsupport::ReadFile(fs::u8path(FileUtil::GetLogPath().utf8_string()));
  // This line is written when a download falls back from the engine to yt-dlp, so its absence
  // shows that the engine fetched both parts.
  EXPECT_EQ(log.find("yt-dlp downloads ["), std::string::npos) << log;
  EXPECT_EQ(log.find("could not finish"), std::string::npos) << log;
  std::vector<std::string> left;
  // NewTask saves into this folder, so leftover parts such as ".fv.mp4" or an unfinished ".part"
  // would lie here.
  for (const auto& entry : fs::directory_iterator(home_.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".f") != std::string::npos ||
        name.find(".part") != std::string::npos) {
      left.push_back(name);
    }
  }
  // The message is evaluated only if the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(left.empty()) << left.front();
}

// A part the server refuses to the engine (a continue it will not give a
// range for) is left to yt-dlp's own downloader, once, with a line in the
// day's log; the file is whole all the same.
TEST_F(YtdlpDownloadTest, APartRefusedToTheEngineFallsBackToYtdlp) {
  const std::string big = fixture::MakeContent(3 * 1024 * 1024, 19);
  server_.AddFile("/media/whole-only.bin", big, "video/mp4");
  fixture::Faults refusing;
  // With 1 MiB already on disk the engine has to ask for a range, and that is what this server
  // refuses.
  refusing.refuseRanges = true;
  server_.SetFileFaults("/media/whole-only.bin", refusing);
  server_.AddFile("/whole", Html5Page("Whole", "/media/whole-only.bin"),
                  "text/html");
  auto task = NewTask(server_.BaseUrl() + "/whole", "whole", "0/best", ".mp4");
  ASSERT_NO_FATAL_FAILURE(ContinueToTheWhole(*task, big, 1024 * 1024));
  const std::string log =
      testsupport::ReadFile(fs::u8path(FileUtil::GetLogPath().utf8_string()));
  const std::string line = "yt-dlp downloads [whole.mp4] itself: ";
  ASSERT_NE(log.find(line), std::string::npos) << log;
  // Searches again from one character past the first find: a second line would mean that the
  // fallback ran more than once.
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
}

// A part whose address is refused part-way (403, as an expired signature)
// is resolved again once and continued from the bytes on disk.
TEST_F(YtdlpDownloadTest, ARefusedPartIsResolvedAgainAndContinued) {
  const std::string big = fixture::MakeContent(3 * 1024 * 1024, 23);
  server_.AddFile("/media/signed.bin", big, "video/mp4");
  fixture::Faults once;
  // One request is refused with 403 and the following ones are served, so a single new resolve is
  // enough to finish.
  once.status = 403;
  once.refusedRequests = 1;
  server_.SetFileFaults("/media/signed.bin", once);
  server_.AddFile("/signed", Html5Page("Signed", "/media/signed.bin"),
                  "text/html");
  auto task =
      NewTask(server_.BaseUrl() + "/signed", "signed", "0/best", ".mp4");
  ASSERT_NO_FATAL_FAILURE(ContinueToTheWhole(*task, big, 1024 * 1024));
  std::vector<std::string> media;
  int pages = 0;
  for (const auto& request : server_.Requests()) {
    if (request.path == "/signed") ++pages;
    if (request.path == "/media/signed.bin") media.push_back(request.range);
  }
  // The page is read once for the first address and once more after the refusal; a third time
  // would mean further resolving.
  EXPECT_EQ(pages, 2);
  // Both requests start at 1048576, which is 1024 * 1024, the bytes put on disk beforehand: the
  // refusal neither lost them nor made the download begin again.
  EXPECT_EQ(media,
            (std::vector<std::string>{"bytes=1048576-", "bytes=1048576-"}));
  const std::string log =
      testsupport::ReadFile(fs::u8path(FileUtil::GetLogPath().utf8_string()));
  // The engine finished the file itself, without the fallback of the test above.
  EXPECT_EQ(log.find("yt-dlp downloads ["), std::string::npos) << log;
}

}  // namespace
