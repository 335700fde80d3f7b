// The intake without any window, against the fixture service: an add of a
// direct link, of a watch page and of a podcast feed (a playlist to
// yt-dlp) each ends as files in a task manager of the test's own; a
// refused request leaves nothing behind; a subscription's videos and New
// Task's choice arrive the same way; an add stays pending until it is
// made tasks of, and one left from an earlier run is taken up.
#include "intake/intake.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/file.h>

#include <filesystem>
#include <map>

#include "core/app_util.h"
#include "core/proxy_settings.h"
#include "fixture_server.h"
#include "recorders.h"
#include "rss_feed.h"
#include "scoped_env.h"
#include "subscriptions/subscriptions.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/program_settings.h"
#include "tasks/task_manager.h"
#include "tasks/tool_check.h"
#include "tasks/ytdlp_runner.h"
#include "temp_dir.h"
#include "wait_for.h"

namespace {

namespace fs = std::filesystem;
using testsupport::WaitFor;
using Files = std::map<std::string, std::string>;

class HeardIntake : public IntakeListener {
 public:
  void OnRequestArrived() override { ++arrived; }
  void OnOpenAsked(const wxString& address) override {
    opened.push_back(address);
  }
  void OnSubscriptionsAsked() override { ++subscriptionsAsked; }
  void OnAddEnded(const wxString& address, std::size_t tasks) override {
    ended.push_back({address, tasks});
  }
  int arrived = 0;
  int subscriptionsAsked = 0;
  std::vector<wxString> opened;
  std::vector<std::pair<wxString, std::size_t>> ended;
};

class IntakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    intake_.AddListener(&heard_);
    for (int n = 1; n <= 2; ++n) {
      const std::string path = "/media/ep" + std::to_string(n) + ".mp3";
      episodes_["Episode " + std::to_string(n) + ".mp3"] =
          fixture::MakeContent(30'000 + 100 * n, n);
      server_.AddFile(path, episodes_["Episode " + std::to_string(n) + ".mp3"],
                      "audio/mpeg");
      items_.push_back({"Episode " + std::to_string(n),
                        "ep-" + std::to_string(n), server_.BaseUrl() + path});
    }
    server_.AddFile(
        "/feed.xml",
        fixture::RssFeed("Harbour Podcast", server_.BaseUrl() + "/", items_),
        "application/rss+xml");
  }
  void TearDown() override { intake_.RemoveListener(&heard_); }

  AddRequest AddOf(const std::string& address,
                   Quality quality = Quality::kBest) const {
    return {wxString::FromUTF8(address), Folder(), quality};
  }
  wxString Folder() const {
    return wxString::FromUTF8(folder_.Path().generic_string());
  }
  // Waits for the adds' analyses and every task they made.
  bool Settled() {
    return WaitFor(
        "the adds and their downloads ended",
        [&] {
          if (intake_.Analysing() > 0 || subscriptions_.IsChecking()) {
            return false;
          }
          for (int row = 0; row < tasks_.Count(); ++row) {
            const TaskStatus status = tasks_.At(row)->Status();
            if (status == TaskStatus::kDownloading ||
                status == TaskStatus::kQueued) {
              return false;
            }
          }
          return tasks_.IsIdle();
        },
        std::chrono::seconds(60));
  }
  static Files FilesIn(const fs::path& folder) {
    Files files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      files[entry.path().filename().string()] =
          testsupport::ReadFile(entry.path());
    }
    return files;
  }

  // Compared whole, named when they differ: the bytes are not printed.
  static void ExpectFiles(const fs::path& folder, const Files& expected) {
    const Files found = FilesIn(folder);
    std::string names;
    for (const auto& [name, bytes] : found) names += name + " ";
    EXPECT_TRUE(found == expected) << "found: " << names;
  }

  testsupport::TempHome home_;
  fixture::Server server_;
  testsupport::TempDir folder_;
  testsupport::RecordedMessages messages_;
  Files episodes_;
  std::vector<fixture::FeedItem> items_;
  DomainConfig store_{AppUtil::GetTaskListPath()};
  SessionProxy proxy_;
  DownloadArchive archive_{AppUtil::GetDownloadArchivePath()};
  ProgramSettings settings_;
  ToolCheck tools_{settings_};
  TaskManager tasks_{store_, proxy_};
  Subscriptions subscriptions_{AppUtil::GetSubscriptionsPath(), tasks_,
                               archive_, store_, proxy_};
  HeardIntake heard_;
  Intake intake_{IntakeParts{tasks_, subscriptions_, archive_, store_, proxy_,
                             tools_, settings_},
                 AppUtil::GetPendingAddsPath()};
};

TEST_F(IntakeTest, AnAddedDirectLinkEndsAsItsFile) {
  const std::string clip = fixture::MakeContent(200'000, 7);
  server_.AddFile("/files/morning.mp4", clip, "video/mp4");
  IntakeRequest request;
  request.add = AddOf(server_.BaseUrl() + "/files/morning.mp4");
  ASSERT_EQ(intake_.Take(request), "");
  // Stored before the answer, and only until it is made a task.
  EXPECT_EQ(intake_.Pending().Entries().size(), 1u);
  ASSERT_TRUE(Settled());
  ExpectFiles(folder_.Path(), {{"morning.mp4", clip}});
  EXPECT_TRUE(intake_.Pending().Entries().empty());
  EXPECT_EQ(heard_.arrived, 1);
  ASSERT_EQ(heard_.ended.size(), 1u);
  EXPECT_EQ(heard_.ended[0].second, 1u);
  EXPECT_TRUE(heard_.opened.empty());
}

// The stream that fits the asked quality is chosen from the watch page's.
TEST_F(IntakeTest, AnAddedWatchPageGetsTheStreamOfItsQuality) {
  const testsupport::ScopedEnv thumbnails(
      "CLIPCORE_THUMBNAIL_HOST", "127.0.0.1:" + std::to_string(server_.Port()));
  fixture::Video video;
  video.id = "vid7";
  video.title = "Harbour at dawn";
  video.thumbnail = fixture::MakeContent(1500, 3);
  const std::string small = fixture::MakeContent(90'000, 1);
  const std::string large = fixture::MakeContent(120'000, 2);
  video.streams = {
      {18, "medium", "mp4", std::make_shared<const std::string>(small)},
      {22, "hd720", "mp4", std::make_shared<const std::string>(large)}};
  server_.AddVideo(video);
  IntakeRequest request;
  request.add = AddOf(server_.WatchUrl("vid7"), Quality::k360p);
  ASSERT_EQ(intake_.Take(request), "");
  ASSERT_TRUE(Settled());
  const Files files = FilesIn(folder_.Path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.begin()->first.rfind("Harbour at dawn", 0), 0u);
  EXPECT_TRUE(files.begin()->second == small);
}

// A feed is a playlist to yt-dlp: each episode a task, in a folder named
// after it; downloaded ones are left out of a second add.
TEST_F(IntakeTest, AnAddedPlaylistGivesATaskForEachVideo) {
  if (YtdlpProgram().empty()) GTEST_SKIP() << "no yt-dlp";
  tasks_.RecordFinishedIn(archive_);
  IntakeRequest request;
  request.add = AddOf(server_.BaseUrl() + "/feed.xml", Quality::kAudio);
  ASSERT_EQ(intake_.Take(request), "");
  ASSERT_TRUE(Settled());
  ExpectFiles(folder_.Path() / "Harbour Podcast", episodes_);
  ASSERT_EQ(heard_.ended.size(), 1u);
  EXPECT_EQ(heard_.ended[0].second, 2u);

  ASSERT_EQ(intake_.Take(request), "");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(tasks_.Count(), 2);
  ASSERT_EQ(heard_.ended.size(), 2u);
  EXPECT_EQ(heard_.ended[1].second, 0u);
}

// Refused at once, with the reason: nothing stored, analysed or added.
TEST_F(IntakeTest, ARefusedRequestLeavesNothingBehind) {
  IntakeRequest intoAFile;
  intoAFile.add = AddOf(server_.BaseUrl() + "/files/a.mp4");
  intoAFile.add->folder = Folder() + "/not-a-folder";
  ASSERT_TRUE(wxFile().Create(intoAFile.add->folder));
  const IntakeRequest unreadable =
      AddRequestFor("file:///etc/passwd", std::nullopt);
  const struct {
    const char* name;
    wxString refusal;
  } cases[] = {
      {"a folder that is a file", intake_.Take(intoAFile)},
      {"a file address", intake_.Take(unreadable)},
      {"no JSON", intake_.TakeHandedOver("--add https://v.test/a")},
      {"a JSON file address",
       intake_.TakeHandedOver(R"({"add":{"address":"file:///etc/passwd"}})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.refusal.empty());
  }
  // Whatever a taken request would have done runs on the next turn.
  wxAppConsole::GetInstance()->ProcessPendingEvents();
  EXPECT_TRUE(intake_.Pending().Entries().empty());
  EXPECT_EQ(heard_.arrived, 0);
  EXPECT_EQ(tasks_.Count(), 0);
  EXPECT_TRUE(server_.Requests().empty());
}

// An address whose analysis fails ends the add with no task, told once,
// and leaves the pending file.
TEST_F(IntakeTest, AnAddWhoseAnalysisFailsEndsWithoutATask) {
  IntakeRequest request;
  request.add = AddOf(server_.BaseUrl() + "/missing");
  ASSERT_EQ(intake_.Take(request), "");
  ASSERT_TRUE(Settled());
  ASSERT_EQ(heard_.ended.size(), 1u);
  EXPECT_EQ(heard_.ended[0].second, 0u);
  EXPECT_EQ(tasks_.Count(), 0);
  EXPECT_TRUE(intake_.Pending().Entries().empty());
  EXPECT_EQ(messages_.told.size(), 1u);
}

// Open asks a window for New Task; a subscribe follows the source, whose
// videos come in through the intake as tasks.
TEST_F(IntakeTest, OpenAsksForNewTaskAndAFollowedSourcesVideosArrive) {
  if (YtdlpProgram().empty()) GTEST_SKIP() << "no yt-dlp";
  ASSERT_EQ(intake_.TakeHandedOver(R"({"open":"v.test/watch?v=1"})"), "");
  IntakeRequest follow;
  follow.subscribe = AddOf(server_.BaseUrl() + "/feed.xml", Quality::kAudio);
  follow.backCatalogue = true;
  ASSERT_EQ(intake_.TakeHandedOver(RequestToJson(follow)), "");
  ASSERT_TRUE(WaitFor("both taken", [&] { return heard_.arrived == 2; }));
  EXPECT_EQ(heard_.opened, std::vector<wxString>{"http://v.test/watch?v=1"});
  EXPECT_EQ(heard_.subscriptionsAsked, 1);
  ASSERT_TRUE(Settled());
  ASSERT_EQ(subscriptions_.List().size(), 1u);
  ExpectFiles(folder_.Path(), episodes_);
  EXPECT_EQ(tasks_.Count(), 2);
}

// New Task's tasks are named and added as they are: no analysis here.
TEST_F(IntakeTest, NewTasksChoiceIsAddedAsItIs) {
  const std::string clip = fixture::MakeContent(50'000, 5);
  server_.AddFile("/files/chosen.mp4", clip, "video/mp4");
  TaskInfo chosen;
  chosen.name = "chosen";
  chosen.url = wxString::FromUTF8(server_.BaseUrl() + "/files/chosen.mp4");
  chosen.suffix = ".mp4";
  chosen.output = Folder();
  intake_.AddChosen({chosen});
  EXPECT_EQ(tasks_.Count(), 1);
  ASSERT_TRUE(Settled());
  ExpectFiles(folder_.Path(), {{"chosen.mp4", clip}});
}

// An add taken by a run that ended before its analysis did is taken up
// by the next.
TEST_F(IntakeTest, AnAddLeftPendingByAnEarlierRunIsTakenUp) {
  const std::string clip = fixture::MakeContent(80'000, 6);
  server_.AddFile("/files/left.mp4", clip, "video/mp4");
  {
    PendingAdds earlier(AppUtil::GetPendingAddsPath());
    ASSERT_TRUE(earlier.Add(AddOf(server_.BaseUrl() + "/files/left.mp4")));
  }
  Intake next(IntakeParts{tasks_, subscriptions_, archive_, store_, proxy_,
                          tools_, settings_},
              AppUtil::GetPendingAddsPath());
  next.TakeUpPending();
  ASSERT_TRUE(WaitFor(
      "analysed", [&] { return next.Analysing() == 0; },
      std::chrono::seconds(30)));
  ASSERT_TRUE(Settled());
  ExpectFiles(folder_.Path(), {{"left.mp4", clip}});
  EXPECT_TRUE(next.Pending().Entries().empty());
}

}  // namespace
