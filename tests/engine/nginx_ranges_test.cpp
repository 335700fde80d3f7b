// Ranges from Debian's nginx, each connection held to its limit_rate: the
// file arrives whole over 1, 4 and 16 connections, and a continue after a
// stop asks nginx with If-Range for what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine.h"
#include "fixture_server.h"
#include "nginx.h"
#include "temp_dir.h"
#include "test_helpers.h"

namespace {

using enginetest::ProgressCall;
using enginetest::ProgressLog;
using enginetest::WidePath;
using testsupport::Nginx;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// Downloads a 20 MiB file from a running nginx and checks both the bytes on disk and what nginx
// logged about the requests. The fixture puts the file into the served directory and owns the
// service; each test starts its own nginx with a rate, runs Download and then reads the log
// through Lines. The log shows how the file was split or continued, which the finished file alone
// cannot tell.
constexpr size_t kSize = 20 * 1024 * 1024;

class NginxRangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Nginx::Available()) << "nginx is not installed";
    content_ = fixture::MakeContent(kSize, 41);
    WriteFile(www_ / "clip.bin", content_);
    service_ = CreateClipcoreService();
    ASSERT_NE(service_, nullptr);
  }
  void TearDown() override {
    // CurrentConnectionsPerFile takes no service, so the count is not tied to this one; without
    // the reset a test's sixteen connections could carry over to the next.
    service_->SetConnectionsPerFile(service_, CONNECTIONS_PER_FILE_DEFAULT);
    FreeClipcoreService(service_);
  }

  // DOWNLOAD_RAN only says that the transfer was run; whether it finished or stopped is in the
  // outcome, which the callers check.
  TransferOutcome Download(const Nginx& nginx, int resume,
                           ProgressLog* log = nullptr) {
    const std::string url = nginx.BaseUrl() + "/clip.bin";
    const std::wstring path = WidePath(out_.Path(), L"clip.bin");
    TransferOutcome outcome{};
    EXPECT_EQ(service_->DownloadFileReporting(
                  service_, url.c_str(), path.c_str(), resume, nullptr, log,
                  log ? ProgressLog::Callback : nullptr, &outcome),
              DOWNLOAD_RAN);
    return outcome;
  }
  // The access log's lines: "RANGE STATUS".
  static std::vector<std::string> Lines(const Nginx& nginx) {
    std::vector<std::string> lines;
    std::istringstream in(nginx.AccessLog());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testsupport::TempDir www_;
  testsupport::TempDir out_;
  std::string content_;
  ClipcoreService* service_ = nullptr;
};

TEST_F(NginxRangesTest, AFileArrivesWholeOverOneFourAndSixteenConnections) {
  for (const int connections : {1, 4, 16}) {
    // The rate is per connection, so it is divided to keep the sum at 16 MB/s: 4 MB/s each for
    // four connections, 1 MB/s each for sixteen.
    Nginx nginx(www_.Path(), 16 * 1000 * 1000 / connections);
    ASSERT_TRUE(nginx.Running());
    service_->SetConnectionsPerFile(service_, connections);
    const TransferOutcome outcome = Download(nginx, 0);
    EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << outcome.cause;
    EXPECT_TRUE(ReadFile(out_ / "clip.bin") == content_) << connections;
    EXPECT_FALSE(fs::exists(out_ / "clip.bin.ctl"));
    const std::vector<std::string> lines = Lines(nginx);
    // One request for the whole, logged as it ends; the rest ranges.
    size_t whole = 0, ranged = 0;
    for (const std::string& line : lines) {
      // nginx logs an empty variable as a dash, so a line that begins with one is a request
      // without a Range.
      whole += line.rfind("- ", 0) == 0;
      ranged += line.rfind("bytes=", 0) == 0 &&
                line.find(" 206") != std::string::npos;
    }
    EXPECT_EQ(whole, 1u) << connections;
    // Sixteen connections need at least 15 ranged requests beside the whole one; more are allowed.
    EXPECT_GE(ranged, static_cast<size_t>(connections - 1)) << connections;
    if (connections == 1) {
      EXPECT_EQ(lines.size(), 1u);
    }
  }
}

// nginx answers If-Range with its ETag as the record holds it.
TEST_F(NginxRangesTest, AStoppedDownloadContinuesWithNginxsOwnIfRange) {
  Nginx nginx(www_.Path(), 4 * 1000 * 1000);
  ASSERT_TRUE(nginx.Running());
  ProgressLog stop([](size_t, const ProgressCall& call) {
    return call.downloaded > 4.0 * 1024 * 1024 ? PROGRESS_ABORT
                                               : PROGRESS_CONTINUE;
  });
  EXPECT_EQ(Download(nginx, 0, &stop).kind, TRANSFER_STOPPED);
  ASSERT_TRUE(fs::exists(out_ / "clip.bin.ctl"));
  // Separates the first run's log lines from those of the continue, which alone must be 206.
  const size_t before = Lines(nginx).size();
  const TransferOutcome outcome = Download(nginx, 1);
  EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << outcome.cause;
  EXPECT_STREQ(outcome.cause, "");
  EXPECT_TRUE(ReadFile(out_ / "clip.bin") == content_);
  const std::vector<std::string> lines = Lines(nginx);
  ASSERT_GT(lines.size(), before);
  for (size_t i = before; i < lines.size(); ++i) {
    // A 200 would mean that the If-Range did not match and nginx sent the whole file again.
    EXPECT_NE(lines[i].find(" 206"), std::string::npos) << lines[i];
  }
}

}  // namespace
