// Followed sources checked with Debian's yt-dlp against a feed on
// loopback: the first check takes what it was told to, later checks only
// the new episodes, a restart brings nothing twice, and a feed that fails
// keeps its subscription with the reason.
#include "subscriptions/subscriptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/app_util.h"
#include "core/proxy_settings.h"
#include "fixture_server.h"
#include "rss_feed.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/task_manager.h"
#include "tasks/ytdlp_runner.h"
#include "temp_dir.h"
#include "wait_for.h"

namespace {

namespace fs = std::filesystem;
using testsupport::WaitFor;

// How many of the first subscription's videos were downloaded, each time
// its listeners were told of a change.
class DownloadedCounts : public SubscriptionListener {
 public:
  DownloadedCounts(Subscriptions& subscriptions, const DownloadArchive& archive)
      : subscriptions_(subscriptions), archive_(archive) {
    subscriptions_.AddListener(this);
  }
  ~DownloadedCounts() override { subscriptions_.RemoveListener(this); }
  void OnSubscriptionsChanged() override {
    if (subscriptions_.List().empty()) return;
    seen.push_back(DownloadedCount(subscriptions_.List()[0], archive_.Keys()));
  }
  std::vector<std::size_t> seen;

 private:
  Subscriptions& subscriptions_;
  const DownloadArchive& archive_;
};

class SubscriptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (YtdlpProgram().empty()) GTEST_SKIP() << "no yt-dlp";
    tasks_.RecordFinishedIn(archive_);
    for (int n = 1; n <= 3; ++n) {
      const std::string path = "/media/ep" + std::to_string(n) + ".mp3";
      clips_[n] = fixture::MakeContent(40'000 + 100 * n, n);
      server_.AddFile(path, clips_[n], "audio/mpeg");
      items_.push_back({"Episode " + std::to_string(n),
                        "ep-" + std::to_string(n), server_.BaseUrl() + path});
    }
  }
  void Serve(int episodes) {
    server_.AddFile(
        "/feed.xml",
        fixture::RssFeed("Harbour Podcast", server_.BaseUrl() + "/",
                         {items_.begin(), items_.begin() + episodes}),
        "application/rss+xml");
  }
  Subscription Feed(BackCatalogue start) const {
    Subscription s;
    s.address = wxString::FromUTF8(server_.BaseUrl() + "/feed.xml");
    s.folder = wxString::FromUTF8(folder_.string());
    s.quality = Quality::kAudio;
    s.start = start;
    return s;
  }
  // Waits for the check and for every task it added to finish.
  bool Settled(Subscriptions& subscriptions) {
    return WaitFor(
        "the check and its downloads ended",
        [&] {
          if (subscriptions.IsChecking()) return false;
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
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      files[entry.path().filename().string()] =
          testsupport::ReadFile(entry.path());
    }
    return files;
  }
  int FeedRequests() const {
    int count = 0;
    for (const auto& request : server_.Requests()) {
      count += request.path == "/feed.xml";
    }
    return count;
  }

  testsupport::TempHome home_;
  fixture::Server server_;
  std::map<int, std::string> clips_;
  std::vector<fixture::FeedItem> items_;
  fs::path folder_ = home_.Path() / "Harbour";
  DomainConfig store_{AppUtil::GetTaskListPath()};
  SessionProxy proxy_;
  DownloadArchive archive_{AppUtil::GetDataDir() + "/download-archive.txt"};
  TaskManager tasks_{store_, proxy_};
  wxString path_ = AppUtil::GetSubscriptionsPath();
};

TEST_F(SubscriptionsTest, OnlyNewEpisodesComeAndNoneTwice) {
  Serve(2);
  {
    Subscriptions subscriptions(path_, tasks_, archive_, store_, proxy_);
    DownloadedCounts counts(subscriptions, archive_);
    std::vector<std::size_t> told;
    subscriptions.TellNewVideosWith(
        [&told](const Subscription&, std::size_t count) {
          told.push_back(count);
        });
    const wxString id = subscriptions.Follow(Feed(BackCatalogue::kAll));
    EXPECT_NE(subscriptions.StageOf(id), CheckStage::kNone);
    ASSERT_TRUE(Settled(subscriptions));
    EXPECT_EQ(subscriptions.StageOf(id), CheckStage::kNone);
    EXPECT_EQ(Files(),
              (std::map<std::string, std::string>{
                  {"Episode 1.mp3", clips_[1]}, {"Episode 2.mp3", clips_[2]}}));
    EXPECT_EQ(archive_.Keys(), (ArchiveKeys{"generic ep-1", "generic ep-2"}));
    EXPECT_EQ(subscriptions.WithId(id)->result, "2 new");
    EXPECT_EQ(subscriptions.WithId(id)->title, "Harbour Podcast");
    EXPECT_EQ(told, std::vector<std::size_t>{2});
    // Its listeners heard the count grow as each download finished.
    EXPECT_EQ(counts.seen.back(), 2u);

    Serve(3);
    // Asked three times while one check runs: each video still comes once.
    subscriptions.CheckNow();
    subscriptions.CheckNow();
    subscriptions.CheckNow({id});
    ASSERT_TRUE(Settled(subscriptions));
    EXPECT_EQ(tasks_.Count(), 3);
    EXPECT_EQ(Files().at("Episode 3.mp3"), clips_[3]);
    EXPECT_EQ(told.back(), 1u);
    EXPECT_LE(FeedRequests(), 3);
  }
  // A restart: nothing new, nothing downloaded again, nobody told.
  Subscriptions restarted(path_, tasks_, archive_, store_, proxy_);
  ASSERT_EQ(restarted.List().size(), 1u);
  bool told = false;
  restarted.TellNewVideosWith(
      [&told](const Subscription&, std::size_t) { told = true; });
  restarted.CheckNow();
  ASSERT_TRUE(Settled(restarted));
  EXPECT_EQ(tasks_.Count(), 3);
  EXPECT_EQ(restarted.List()[0].result, "nothing new");
  EXPECT_FALSE(restarted.List()[0].failed);
  EXPECT_FALSE(told);
}

// From now on: what the feed has at the first check is known, not taken;
// asked, the user's answer decides; a feed that fails keeps its
// subscription with the reason, and its first good check is still its
// first.
TEST_F(SubscriptionsTest, TheFirstCheckTakesWhatItIsToldAndFailuresSayWhy) {
  Serve(2);
  Subscriptions subscriptions(path_, tasks_, archive_, store_, proxy_);
  const wxString fromNow = subscriptions.Follow(Feed(BackCatalogue::kFromNow));
  ASSERT_TRUE(Settled(subscriptions));
  EXPECT_EQ(tasks_.Count(), 0);
  EXPECT_EQ(subscriptions.WithId(fromNow)->result, "nothing new");
  subscriptions.Remove(fromNow);
  EXPECT_TRUE(subscriptions.List().empty());

  server_.RemoveFile("/feed.xml");
  std::size_t asked = 0;
  subscriptions.AskBackCatalogueWith(
      [&asked](const Subscription&, std::size_t count) {
        asked = count;
        return false;
      });
  const wxString id = subscriptions.Follow(Feed(BackCatalogue::kAsk));
  ASSERT_TRUE(Settled(subscriptions));
  const Subscription* failed = subscriptions.WithId(id);
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->failed);
  EXPECT_EQ(failed->result, "The page was not found (HTTP 404).");
  EXPECT_NE(failed->lastCheck, 0);
  EXPECT_EQ(asked, 0u);

  Serve(3);
  subscriptions.CheckNow({id});
  ASSERT_TRUE(Settled(subscriptions));
  EXPECT_EQ(asked, 3u);
  EXPECT_EQ(tasks_.Count(), 0);
  EXPECT_FALSE(subscriptions.WithId(id)->failed);
  EXPECT_EQ(subscriptions.WithId(id)->known.size(), 3u);
}

}  // namespace
