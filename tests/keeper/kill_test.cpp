// An install killed with SIGKILL at random moments: each time the kept
// copy is the old one, the new one or none, never a part, and the next
// start cleans up and installs.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "keeper/tool_keeper.h"
#include "release_tree.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRounds = 20;

pid_t StartVictim(const std::string& folder) {
  std::string program = INSTALL_VICTIM;
  std::string argument = folder;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  return pid;
}

TEST(KeeperKill, AKilledInstallLeavesAWholeCopyOrNone) {
  fixture::Server server;
  const releasetest::Signer signer;
  const releasetest::ReleaseHost host(server, signer);
  const std::string zipapp = releasetest::ReleasedYtdlp();
  releasetest::PublishYtdlp(server, signer, "2026.12.01", zipapp);
  // About half a second for the file, about a second for its version.
  fixture::Faults slow;
  slow.bytesPerSecond = static_cast<long>(zipapp.size() * 2);
  server.SetFileFaults(releasetest::YtdlpPath("2026.12.01", YtdlpAssetName()),
                       slow);
  const std::string old = releasetest::VersionProgram("2022.01.01");
  const testsupport::TempDir folder;
  const fs::path kept = folder / "yt-dlp";

  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment(0, 2000);
  int replaced = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " +
                 std::to_string(round));
    testsupport::WriteFile(kept, old);
    fs::permissions(kept, fs::perms::owner_all);
    const pid_t victim = StartVictim(folder.Path().string());
    ASSERT_GT(victim, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    kill(victim, SIGKILL);
    waitpid(victim, nullptr, 0);

    const std::string after = testsupport::ReadFile(kept);
    EXPECT_TRUE(after == old || after == zipapp) << after.size() << " bytes";
    replaced += after == zipapp;
    RecoverKeptTools(folder.Path().string());
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "yt-dlp" || name == ".install.lock") << name;
    }
  }
  // Some kills come after the rename, most before: both were seen to hold.
  RecordProperty("replaced", replaced);
  InstallRequest request;
  request.folder = folder.Path().string();
  testsupport::WriteFile(kept, old);
  EXPECT_EQ(InstallYtdlp(request).status, InstallStatus::kInstalled);
  EXPECT_EQ(testsupport::ReadFile(kept), zipapp);
}

}  // namespace
