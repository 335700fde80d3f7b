// The platform layer as every system must give it, run here and, built
// with MinGW-w64, under Wine: files with wide names created, continued and
// removed; the documents and data folders and the program's own path; a
// file lock; a child that gets its arguments exactly, without a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/file_lock.h"
#include "platform/shell.h"
#include "platform/wide_path.h"
#include "platform_test_support.h"

namespace {

namespace fs = std::filesystem;

// An ASCII folder, so that its wide form needs no locale on POSIX systems;
// one for each test, which may run beside the others.
fs::path FreshFolder() {
  // Naming the folder after the running test keeps tests apart, but also means a rerun meets the
  // same path, so leftovers of an earlier run are removed first.
  const fs::path folder =
      fs::temp_directory_path() /
      (std::string("clip-platform-test-") +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(WidePath, FilesWithWideNamesAreWrittenContinuedAndRemoved) {
  const fs::path folder = FreshFolder();
  // Each name is given in wide and UTF-8 form: the file is made through the first and looked up
  // through the second, so a wrong conversion shows. The last e of the accented name is an escape
  // because a plain e after \xA9 would be read as one more hex digit.
  const struct {
    const wchar_t* wide;
    const char* utf8;
  } names[] = {
      {L"\u52D5\u753B \u30C6\u30B9\u30C8.mp4",
       "\xE5\x8B\x95\xE7\x94\xBB \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.mp4"},
      {L"Caf\u00E9 cr\u00E8me br\u00FBl\u00E9\u0065.mp4",
       "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65.mp4"},
      {L"plain.mp4", "plain.mp4"}};
  for (const auto& name : names) {
    const std::wstring path = folder.wstring() + L"/" + name.wide;
    const fs::path expected = folder / fs::u8path(name.utf8);
    FILE* file = platform::OpenWidePath(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << name.utf8;
    std::fputs("12345", file);
    std::fclose(file);
    // Mode "ab" must continue the file rather than empty it: 5 bytes and then 3 give the 8
    // expected below.
    file = platform::OpenWidePath(path.c_str(), "ab");
    ASSERT_NE(file, nullptr) << name.utf8;
    std::fputs("678", file);
    std::fclose(file);
    EXPECT_EQ(platform::SizeOfWidePath(path.c_str()), 8u) << name.utf8;
    EXPECT_TRUE(fs::exists(expected)) << name.utf8;
    EXPECT_TRUE(platform::RemoveWidePath(path.c_str())) << name.utf8;
    EXPECT_FALSE(fs::exists(expected)) << name.utf8;
    // A missing file has no size, which is distinct from a size of 0, and removing it again
    // reports false.
    EXPECT_EQ(platform::SizeOfWidePath(path.c_str()), std::nullopt)
        << name.utf8;
    EXPECT_FALSE(platform::RemoveWidePath(path.c_str())) << name.utf8;
  }
  fs::remove_all(folder);
}

TEST(WidePath, ReplaceTakesThePlaceOfAnExistingFile) {
  const fs::path folder = FreshFolder();
  const std::wstring target = folder.wstring() + L"/\u30BF\u30B9\u30AF.cfg";
  const std::wstring fresh = target + L".new";
  // ASSERT_NE returns from the lambda alone, so the lambda must return void, and the test itself
  // goes on after such a failure.
  const auto write = [](const std::wstring& path, const char* text) {
    FILE* file = platform::OpenWidePath(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
  };
  write(target, "old");
  write(fresh, "newer");
  // The sizes tell the files apart: "old" has 3 bytes and "newer" 5, so 5 at the target means the
  // new content arrived.
  EXPECT_TRUE(platform::ReplaceWidePath(fresh.c_str(), target.c_str()));
  EXPECT_EQ(platform::SizeOfWidePath(target.c_str()), 5u);
  EXPECT_EQ(platform::SizeOfWidePath(fresh.c_str()), std::nullopt);
  // The source was moved away by the first call, so this one must fail and leave the target's 5
  // bytes in place.
  EXPECT_FALSE(platform::ReplaceWidePath(fresh.c_str(), target.c_str()));
  EXPECT_EQ(platform::SizeOfWidePath(target.c_str()), 5u);
  fs::remove_all(folder);
}

TEST(Shell, DocumentsFolderAndOwnPath) {
  const std::string documents = platform::DocumentsDir();
  ASSERT_FALSE(documents.empty());
  const std::string own = platform::ExecutablePath();
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(fs::exists(fs::u8path(own))) << own;
  // Stems are compared because the path the program was started by may be relative or lack the
  // .exe extension.
  EXPECT_EQ(fs::u8path(own).stem(),
            fs::u8path(platformtest::programPath).stem())
      << own;
}

TEST(Shell, UserDataFolderIsAnAbsolutePath) {
  const std::string data = platform::UserDataDir();
  ASSERT_FALSE(data.empty());
  EXPECT_TRUE(fs::u8path(data).is_absolute()) << data;
}

#ifndef _WIN32
TEST(Shell, UserDataFolderFollowsXdgDataHome) {
  const std::string home = std::getenv("HOME");
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied before the loop, since setenv may invalidate the pointer that getenv returned.
  const std::string before = saved != nullptr ? saved : "";
  // An absolute value is taken as it is; a relative or empty one falls back to .local/share under
  // the home folder.
  const struct {
    const char* value;
    std::string expected;
  } cases[] = {{"/srv/data", "/srv/data"},
               {"relative/data", home + "/.local/share"},
               {"", home + "/.local/share"}};
  for (const auto& c : cases) {
    setenv("XDG_DATA_HOME", c.value, 1);
    EXPECT_EQ(platform::UserDataDir(), c.expected) << c.value;
  }
  // An unset variable is restored as unset, not as empty, so later tests see the environment they
  // started with.
  if (saved != nullptr) {
    setenv("XDG_DATA_HOME", before.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}
#endif

TEST(FileLock, OneHolderAtATime) {
  const fs::path folder = FreshFolder();
  const std::string path = (folder / "install.lock").u8string();
  {
    // The first lock lives until the block ends, so a second attempt must fail even within the
    // same process. After the block the same path can be locked again.
    const auto first = platform::FileLock::TryAcquire(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(platform::FileLock::TryAcquire(path), nullptr);
  }
  EXPECT_NE(platform::FileLock::TryAcquire(path), nullptr);
  // The folder "no" does not exist, and a lock file that cannot be created gives null too.
  EXPECT_EQ(platform::FileLock::TryAcquire((folder / "no" / "lock").u8string()),
            nullptr);
  fs::remove_all(folder);
}

TEST(Shell, MakeOneDirMakesOneLevel) {
  const fs::path folder = FreshFolder();
  const std::string one = (folder / fs::u8path("\xC3\xA9t\xC3\xA9")).u8string();
  EXPECT_TRUE(platform::MakeOneDir(one));
  EXPECT_TRUE(fs::is_directory(fs::u8path(one)));
  // An existing folder counts as failure, so true means that this call made it. A missing parent
  // is not created either.
  EXPECT_FALSE(platform::MakeOneDir(one));
  EXPECT_FALSE(platform::MakeOneDir((folder / "missing" / "two").u8string()));
  fs::remove_all(folder);
}

TEST(ChildProcess, ArgumentsArriveExactlyWithoutAShell) {
  // These are the arguments that command-line quoting or a shell could change: spaces, an inner
  // quote, a trailing backslash that could escape a closing quote, variables, an empty string and
  // non-ASCII text.
  const std::vector<std::string> arguments = {
      "plain",          "two words", "quote \" inside",         "back\\slash\\",
      "$HOME %PATH% ;", "",          "\xE5\x8B\x95\xE7\x94\xBB"};
  std::vector<std::string> command = {"--echo"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<std::string> out;
  std::vector<std::string> err;
  // The child is this same test program: its main sees "--echo" and returns before GoogleTest
  // starts, so no tests run inside the child. Its exit code 7 differs from the 0 or 1 of a test
  // run.
  const platform::ChildOutcome outcome = platform::RunChild(
      {platform::ExecutablePath(), command, {}},
      [&](platform::ChildStream stream, const std::string& line) {
        (stream == platform::ChildStream::kOut ? out : err).push_back(line);
      },
      nullptr, std::chrono::seconds(30));
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(outcome.exitCode, 7);
  // The brackets keep the empty argument visible, as "[]", and would show any space added or lost
  // at the ends.
  std::vector<std::string> bracketed;
  for (const std::string& argument : arguments) {
    bracketed.push_back("[" + argument + "]");
  }
  EXPECT_EQ(out, bracketed);
  EXPECT_EQ(err, std::vector<std::string>{"done"});
}

TEST(ChildProcess, AMissingProgramDoesNotStart) {
  const platform::ChildOutcome outcome = platform::RunChild(
      {(fs::temp_directory_path() / "clip-no-such-program").u8string(), {}, {}},
      [](platform::ChildStream, const std::string&) {}, nullptr,
      std::chrono::seconds(5));
  EXPECT_FALSE(outcome.started);
}

}  // namespace
