// The daily check of the tools as an object the program owns: it runs once
// when due, on its own thread, and its owner can stop it mid-way.
#include "tasks/tool_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/app_util.h"
#include "keeper/tool_keeper.h"
#include "release_tree.h"
#include "scoped_env.h"
#include "tasks/program_settings.h"
#include "tasks/tool_settings.h"
#include "temp_dir.h"
#include "wait_for.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ToolCheckTest : public ::testing::Test {
 protected:
  // Windows keeps the tools in the local application data, which the
  // test's home does not move: each test starts and ends without them.
  ToolCheckTest() {
    fs::remove_all(fs::u8path(KeptToolsDir()));
    releasetest::PublishYtdlp(server_, signer_, "2026.12.01", zipapp_);
  }
  ~ToolCheckTest() override {
    check_.Stop();
    fs::remove_all(fs::u8path(KeptToolsDir()));
  }
  fs::path KeptYtdlp() const {
    return KeptToolPath(KeptToolsDir(), KeptTool::kYtdlp);
  }
  std::int64_t LastCheck() const {
    return LoadToolSettings(AppUtil::GetToolSettingsPath()).lastCheck;
  }

  testsupport::TempHome home_;
  testsupport::ScopedEnv chosen_{"CLIP_YTDLP"};
  fixture::Server server_;
  releasetest::Signer signer_;
  releasetest::ReleaseHost host_{server_, signer_};
  const std::string zipapp_ = releasetest::ReleasedYtdlp();
  ProgramSettings settings_;
  ToolCheck check_{settings_};
};

TEST_F(ToolCheckTest, ADueCheckInstallsOnceAndIsNotDueAgain) {
  check_.StartIfDue(ProxySettings());
  EXPECT_GT(LastCheck(), 0);
  ASSERT_TRUE(testsupport::WaitFor(
      "the kept yt-dlp",
      [&] {
        return fs::exists(KeptYtdlp()) &&
               testsupport::ReadFile(KeptYtdlp()) == zipapp_;
      },
      60s));
  check_.Stop();
  const std::size_t requests = server_.Requests().size();
  check_.StartIfDue(ProxySettings());
  check_.Stop();
  EXPECT_EQ(server_.Requests().size(), requests);
}

TEST_F(ToolCheckTest, StopEndsASlowCheckWithoutAPartCopy) {
  fixture::Faults slow;
  slow.bytesPerSecond = 1000;
  server_.SetFileFaults(releasetest::YtdlpPath("2026.12.01", YtdlpAssetName()),
                        slow);
  check_.StartIfDue(ProxySettings());
  // A request is listed once it is answered: the check under way shows in
  // the bytes sent. Stopped at any moment from here, an uncancelled check
  // would take minutes over the slowed program.
  ASSERT_TRUE(testsupport::WaitFor(
      "the check to fetch", [&] { return server_.BodyBytesSent() > 0; }));
  const auto start = std::chrono::steady_clock::now();
  check_.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_FALSE(fs::exists(KeptYtdlp()));
}

}  // namespace
