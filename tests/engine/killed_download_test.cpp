// A four-connection download killed (SIGKILL) at random moments: every
// next start continues from the record, which never names a byte that is
// not on disk, and the file ends identical.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine.h"
#include "fixture_server.h"
#include "temp_dir.h"
#include "test_helpers.h"

extern char** environ;

namespace {

using testsupport::ReadFile;
namespace fs = std::filesystem;

constexpr const char* kPath = "/files/killed.bin";

pid_t StartFetch(const std::string& url, const fs::path& file) {
  const std::string program = ENGINE_FETCH_PATH;
  const std::string target = file.string();
  char* argv[] = {
      const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
      const_cast<char*>(target.c_str()), const_cast<char*>("4"), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The protocol trace of each run is not the test's to show.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

// Waits until the server has seen a request it had not seen before, so
// that the kill's moment counts from the run's first request rather than
// from its start, which a loaded machine can stretch past a second.
void AwaitNextRequest(const fixture::Server& server, size_t seen, pid_t child) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const auto running = [child] {
    siginfo_t info{};
    return waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  };
  while (server.Requests().size() == seen && running() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Every range the record names holds the content's bytes; adds up the
// bytes it names.
void ExpectRecordTrue(const fs::path& file, const std::string& content,
                      std::uint64_t* named) {
  const std::wstring wide =
      enginetest::WidePath(file.parent_path(), file.filename().wstring());
  const auto record = clipcore::ReadResumeRecord(wide.c_str());
  if (!record) return;  // killed before the first answer
  ASSERT_TRUE(record->done);
  const std::string onDisk = ReadFile(file);
  for (const clipcore::ByteRange& range : *record->done) {
    *named += range.end - range.begin;
    ASSERT_LE(range.end, onDisk.size());
    ASSERT_TRUE(onDisk.compare(range.begin, range.end - range.begin, content,
                               range.begin, range.end - range.begin) == 0)
        << range.begin << "-" << range.end;
  }
}

TEST(KilledDownloadTest, EachStartContinuesFromTheRecordAndEndsIdentical) {
  const std::string content = fixture::MakeContent(24 * 1024 * 1024, 21);
  fixture::Server server;
  server.AddFile(kPath, content);
  server.SetFileHeader(kPath, "ETag", "\"k1\"");
  fixture::Faults slow;
  slow.bytesPerSecond = 400 * 1000;
  server.SetFileFaults(kPath, slow);
  testsupport::TempDir dir;
  const fs::path file = dir / "killed.bin";
  const std::string url = server.BaseUrl() + kPath;
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> moment(0, 1500);
  std::uint64_t named = 0;
  int status = -1;
  for (int round = 0; round < 20 && status != 0; ++round) {
    const size_t seen = server.Requests().size();
    const pid_t child = StartFetch(url, file);
    ASSERT_GT(child, 0);
    AwaitNextRequest(server, seen, child);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    // A run that ended on its own finished the file: it is not run again.
    if (waitpid(child, &status, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ASSERT_NO_FATAL_FAILURE(ExpectRecordTrue(file, content, &named)) << round;
    }
  }
  EXPECT_GT(named, 0u);
  if (status != 0) {
    const pid_t last = StartFetch(url, file);
    ASSERT_GT(last, 0);
    waitpid(last, &status, 0);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(ReadFile(file) == content);
  EXPECT_FALSE(fs::exists(dir / "killed.bin.ctl"));
}

}  // namespace
