// GetVideoInfo and DownloadThumbnail end to end against the fixture
// service on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine.h"
#include "fixture_server.h"
#include "loopback.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "test_helpers.h"

namespace {

using enginetest::ProgressCall;
using enginetest::ProgressLog;
using enginetest::WidePath;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// Multi-byte UTF-8 and an ampersand: a title that comes back equal has survived both the character
// encoding and any escaping of the & in the page.
const char* const kJapaneseTitle =
    "\xE7\x8C\xAB\xE3\x81\xAE\xE5\x8B\x95\xE7\x94\xBB & caf\xC3\xA9";

class AnalysisTest : public ::testing::Test {
 protected:
  // The service and the video must be ready before a test body runs. A fatal failure here makes
  // gtest skip the body.
  void SetUp() override {
    service_ = CreateClipcoreService();
    ASSERT_NE(service_, nullptr);
    video_.id = "abc123";
    video_.title = kJapaneseTitle;
    video_.sig = "S1G.NATURE";
    video_.thumbnail = fixture::MakeContent(3000, 11);
    // Sizes and seeds differ, so data from the wrong stream would not compare equal. The list must
    // come back in this order, because the tests index streams by position.
    video_.streams = {
        {18, "medium", "mp4", Bytes(40000, 1)},
        {22, "hd720", "mp4", Bytes(50000, 2)},
        {13, "small", "x-flv", Bytes(30000, 3)},
    };
    server_.AddVideo(video_);
    // Points thumbnail requests at the fixture server. The value needs the server's port, so the
    // optional is filled here rather than where it is declared.
    thumbnailHost_.emplace("CLIPCORE_THUMBNAIL_HOST",
                           "127.0.0.1:" + std::to_string(server_.Port()));
  }
  void TearDown() override { FreeClipcoreService(service_); }

  static std::shared_ptr<const std::string> Bytes(size_t size, unsigned seed) {
    return std::make_shared<const std::string>(
        fixture::MakeContent(size, seed));
  }

  // The caller owns the returned list and gives it back through FreeVideoInfo. The callback is
  // passed only together with a log, since the log is the user data it works on.
  VideoInfoNode* Analyze(const std::string& url, ProgressLog* log = nullptr) {
    return service_->GetVideoInfo(service_, url.c_str(), nullptr, log,
                                  log ? ProgressLog::Callback : nullptr);
  }

  size_t RequestsTo(const std::string& prefix) const {
    size_t count = 0;
    for (const auto& request : server_.Requests()) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test
      // whose true counts as 1: "/vi/" matches "/vi/abc123/default.jpg" but not "/watch".
      count += request.path.rfind(prefix, 0) == 0;
    }
    return count;
  }

  fixture::Server server_;
  fixture::Video video_;
  testsupport::TempDir dir_;
  ClipcoreService* service_ = nullptr;
  std::optional<testsupport::ScopedEnv> thumbnailHost_;
};

TEST_F(AnalysisTest, ListsEveryStreamAndEachOneDownloads) {
  ProgressLog log;
  VideoInfoNode* list = Analyze(server_.WatchUrl("abc123"), &log);
  ASSERT_NE(list, nullptr);
  // Streams 18 and 22 are labelled by their pixel size. Stream 13 gets its quality and container
  // instead, "small (x-flv)", and the container also becomes its extension.
  const struct {
    const char* label;
    const char* extension;
  } expected[] = {{"640x360 mp4", ".mp4"},
                  {"1280x720 mp4", ".mp4"},
                  {"small (x-flv)", ".x-flv"}};
  VideoInfoNode* node = list;
  // Node and index advance together. A list that is too short stops at the ASSERT before the null
  // node is read, and one that is too long is caught by the null check after the loop.
  for (size_t i = 0; i < 3; ++i, node = node->next) {
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->label, expected[i].label);
    EXPECT_STREQ(node->extension, expected[i].extension);
    EXPECT_STREQ(node->title, kJapaneseTitle);
    EXPECT_EQ(node->url, server_.StreamUrl("abc123", video_.streams[i].itag) +
                             "&signature=S1G.NATURE");
    const std::wstring path = WidePath(dir_.Path(), std::to_wstring(i));
    // The URL is used just as the node gives it, so the signature joined on during analysis must
    // be one the server accepts.
    EXPECT_EQ(service_->DownloadFile(service_, node->url, path.c_str(), 1,
                                     nullptr, nullptr, nullptr),
              DOWNLOAD_RAN);
    EXPECT_EQ(ReadFile(dir_ / std::to_string(i)), *video_.streams[i].data);
  }
  EXPECT_EQ(node, nullptr);
  // Freed only now, because the loop reads the title, label and URL out of the nodes.
  service_->FreeVideoInfo(service_, list);
  EXPECT_FALSE(log.Calls().empty());
  for (const auto& request : server_.Requests()) {
    if (request.path == "/watch") {
      EXPECT_EQ(request.userAgent, "test-agent/1.0");
    }
  }
}

// A download without a callback traces to stderr, as TraceHidesCredentials relies on; analysis
// without one must stay silent.
TEST_F(AnalysisTest, WithoutACallbackNothingIsPrinted) {
  std::string printed;
  {
    enginetest::StderrCapture capture;
    VideoInfoNode* list = Analyze(server_.WatchUrl("abc123"));
    // EXPECT rather than ASSERT, so that a failure still reaches Finish.
    EXPECT_NE(list, nullptr);
    service_->FreeVideoInfo(service_, list);
    printed = capture.Finish();
  }
  EXPECT_EQ(printed, "");
}

TEST_F(AnalysisTest, NothingToAnalyseGivesNull) {
  server_.AddFile("/empty", "");
  // In turn: an id the server does not know, a page with an empty body, an address that is not
  // http, and a port where nothing listens. Each gives null, so there is no list to free.
  const std::string cases[] = {
      server_.WatchUrl("unknown"),
      server_.BaseUrl() + "/empty",
      "file:///etc/passwd",
      "http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()) +
          "/watch?v=abc123",
  };
  for (const std::string& url : cases) {
    EXPECT_EQ(Analyze(url), nullptr) << url;
  }
}

TEST_F(AnalysisTest, AbortFromTheProgressCallbackGivesNull) {
  ProgressLog abort([](size_t, const ProgressCall&) { return PROGRESS_ABORT; });
  EXPECT_EQ(Analyze(server_.WatchUrl("abc123"), &abort), nullptr);
  // Exactly one call: once the callback has asked for an abort it is not called again.
  EXPECT_EQ(abort.Calls().size(), 1u);
}

TEST_F(AnalysisTest, SilentPageEndsTheFetch) {
  // The shortened timeouts have to end the fetch, as the page stalls and no callback is there to
  // abort it. The 20 seconds below are a loose bound that leaves room for a slow machine.
  enginetest::ScopedTimeouts shortTimeouts(2);
  server_.AddFile("/silent", server_.PageFor(video_), "text/html");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Analyze(server_.BaseUrl() + "/silent?stall=1"), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(AnalysisTest, ThumbnailOfTheVideoId) {
  const std::string watch = server_.WatchUrl("abc123");
  // The second address carries a further parameter after the id. Both must lead to the same
  // thumbnail path, hence the two requests counted at the end.
  for (const std::string& url : {watch, watch + "&feature=related"}) {
    const auto file = dir_ / "thumb.jpg";
    // An existing thumbnail is continued, so without this the second round would start from the
    // finished file and prove nothing.
    fs::remove(file);
    const std::wstring path = WidePath(dir_.Path(), L"thumb.jpg");
    EXPECT_EQ(service_->DownloadThumbnail(service_, url.c_str(), nullptr,
                                          path.c_str()),
              DOWNLOAD_RAN);
    EXPECT_EQ(ReadFile(file), video_.thumbnail) << url;
  }
  EXPECT_EQ(RequestsTo("/vi/abc123/default.jpg"), 2u);
}

// The address has an id parameter but no v, so no video id is found: the call returns 0, asks for
// no thumbnail and creates no file.
TEST_F(AnalysisTest, ThumbnailWithoutVideoIdFetchesNothing) {
  const std::wstring path = WidePath(dir_.Path(), L"thumb.jpg");
  EXPECT_EQ(service_->DownloadThumbnail(
                service_, (server_.BaseUrl() + "/watch?id=abc123").c_str(),
                nullptr, path.c_str()),
            0);
  EXPECT_EQ(RequestsTo("/vi/"), 0u);
  EXPECT_FALSE(fs::exists(dir_ / "thumb.jpg"));
}

TEST_F(AnalysisTest, ExistingThumbnailIsContinuedNotReplaced) {
  const auto file = dir_ / "thumb.jpg";
  const std::wstring path = WidePath(dir_.Path(), L"thumb.jpg");
  const std::string watch = server_.WatchUrl("abc123");
  // The first 1000 of 3000 bytes. Appending the whole image to them would leave 4000 bytes and
  // fail the comparison.
  WriteFile(file, video_.thumbnail.substr(0, 1000));
  service_->DownloadThumbnail(service_, watch.c_str(), nullptr, path.c_str());
  EXPECT_EQ(ReadFile(file), video_.thumbnail);
  // Complete already: the server answers 416, which is not written.
  service_->DownloadThumbnail(service_, watch.c_str(), nullptr, path.c_str());
  EXPECT_EQ(ReadFile(file), video_.thumbnail);
}

// The folder is not created on the way; the call reports that the file cannot be opened.
TEST_F(AnalysisTest, ThumbnailIntoAMissingFolder) {
  const std::wstring path = WidePath(dir_.Path(), L"none/thumb.jpg");
  EXPECT_EQ(
      service_->DownloadThumbnail(service_, server_.WatchUrl("abc123").c_str(),
                                  nullptr, path.c_str()),
      DOWNLOAD_FILE_ERROR);
}

}  // namespace
