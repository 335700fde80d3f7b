// RunChild with small shell scripts as children: lines of both streams,
// arguments that no shell reads, the environment, stopping, time limits,
// and descendants that end with the child.
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::ChildStream;

// Collects what a child prints, one list per stream. The handler keeps a pointer to this object,
// so the Output must outlive the RunChild call it is passed to.
struct Output {
  std::vector<std::string> out, err;
  platform::ChildLineHandler Handler() {
    return [this](ChildStream stream, const std::string& line) {
      (stream == ChildStream::kOut ? out : err).push_back(line);
    };
  }
};

// The script is a single argument to sh -c, and no variables are set over the inherited
// environment.
platform::ChildCommand Shell(const std::string& script) {
  return {"/bin/sh", {"-c", script}, {}};
}

// Ended: gone, or a zombie that whoever adopted it has not reaped yet
// (kill still finds those).
bool Ended(pid_t pid) {
  // Signal 0 is never delivered, it only checks that the pid exists. Any result but ESRCH goes on
  // to /proc.
  if (kill(pid, 0) != 0 && errno == ESRCH) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  // The fields are pid, command in parentheses and state, so splitting at blanks needs a command
  // name without any, such as (sleep). If the process vanishes before the read, state stays empty
  // and the result is false; the next call then gets ESRCH.
  std::string number, command, state;
  stat >> number >> command >> state;
  return state == "Z";
}

// Polls, since a killed process may take a moment to disappear: 100 tries 20ms apart, about two
// seconds.
bool ProcessGone(const std::string& pid) {
  const pid_t value = static_cast<pid_t>(std::stol(pid));
  for (int i = 0; i < 100; ++i) {
    if (Ended(value)) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// The printf sends a, CR, LF, b: the CR is dropped with the line end, and the last line arrives
// though no newline ends it.
TEST(RunChild, LinesOfBothStreamsAndTheExitCode) {
  Output output;
  const auto outcome = platform::RunChild(
      Shell("echo one; echo two >&2; printf 'a\\r\\nb'; exit 3"),
      output.Handler(), nullptr, 0ms);
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(output.out, (std::vector<std::string>{"one", "a", "b"}));
  EXPECT_EQ(output.err, (std::vector<std::string>{"two"}));
}

// printf reuses its format for each remaining argument, so five arguments give five lines and the
// empty one gives a bare "|". Had a shell split "two words", there would be two lines, "two|" and
// "words|".
TEST(RunChild, ArgumentsReachTheProgramAsTheyAre) {
  Output output;
  const std::vector<std::string> arguments = {"$(touch /tmp/x)", "; rm -rf a",
                                              "two words", "", "-- -x"};
  std::vector<std::string> command = {"%s|\\n"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  platform::RunChild({"/usr/bin/printf", command, {}}, output.Handler(),
                     nullptr, 0ms);
  std::vector<std::string> expected;
  for (const std::string& argument : arguments) {
    expected.push_back(argument + "|");
  }
  EXPECT_EQ(output.out, expected);
}

TEST(RunChild, EnvironmentIsSetOverTheProgramsOwn) {
  setenv("CLIP_CHILD_KEPT", "kept", 1);
  setenv("CLIP_CHILD_SET", "old", 1);
  Output output;
  platform::RunChild({"/bin/sh",
                      {"-c", "echo $CLIP_CHILD_KEPT $CLIP_CHILD_SET"},
                      {{"CLIP_CHILD_SET", "new value"}}},
                     output.Handler(), nullptr, 0ms);
  EXPECT_EQ(output.out, (std::vector<std::string>{"kept new value"}));
  // The variables belong to the whole test process, so they are removed for the tests that follow.
  unsetenv("CLIP_CHILD_KEPT");
  unsetenv("CLIP_CHILD_SET");
}

// The shell prints the pid of its background sleep, then waits, so it is still running when the
// stop function turns true after 300ms. The pid checked at the end is thus the grandchild's, not
// the shell's.
TEST(RunChild, StopEndsTheChildAndWhatItStarted) {
  Output output;
  const auto asked = std::chrono::steady_clock::now() + 300ms;
  const auto outcome = platform::RunChild(
      Shell("sleep 60 & echo $!; wait"), output.Handler(),
      [asked] { return std::chrono::steady_clock::now() >= asked; }, 0ms);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.exitCode, -1);
  ASSERT_EQ(output.out.size(), 1u);
  EXPECT_TRUE(ProcessGone(output.out[0]));
}

// An ignored signal stays ignored in the programs the shell starts, so SIGTERM ends neither the
// loop nor its sleeps. The 200ms limit counts as a stop too, so both flags are set.
TEST(RunChild, AChildThatIgnoresTheRequestIsKilled) {
  const auto start = std::chrono::steady_clock::now();
  const auto outcome =
      platform::RunChild(Shell("trap '' TERM; while :; do sleep 0.05; done"),
                         nullptr, nullptr, 200ms);
  EXPECT_TRUE(outcome.timedOut);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// The shell exits at once with 0, but its sleep inherits the output pipe and would keep it open
// for 60 seconds. A RunChild that waited for end of file would miss the 5s bound.
TEST(RunChild, ADescendantHoldingTheOutputDoesNotHoldTheCaller) {
  Output output;
  const auto start = std::chrono::steady_clock::now();
  const auto outcome = platform::RunChild(Shell("sleep 60 & echo $!"),
                                          output.Handler(), nullptr, 0ms);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  ASSERT_EQ(output.out.size(), 1u);
  EXPECT_TRUE(ProcessGone(output.out[0]));
}

TEST(RunChild, AMissingProgramDoesNotStart) {
  const auto outcome = platform::RunChild({"/nonexistent/program", {}, {}},
                                          nullptr, nullptr, 0ms);
  EXPECT_FALSE(outcome.started);
}

// A detached child runs on after the call, in a session of its own, with
// none of the caller's streams.
TEST(StartDetached, TheChildRunsOnInASessionOfItsOwnWithoutOurStreams) {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char folder[] = "/tmp/clip-detached-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string report = std::string(folder) + "/report";
  const auto start = std::chrono::steady_clock::now();
  // The streams are read before the report's own redirection.
  ASSERT_TRUE(platform::StartDetached(
      Shell("sleep 1; streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 "
            "/proc/$$/fd/2); session=$(cut -d' ' -f6 /proc/$$/stat); printf "
            "'%s\\n' $$ $session $streams > '" +
            report + ".new' && mv '" + report + ".new' '" + report + "'")));
  // The script sleeps a full second first, so a call that waited for its end could not return
  // within 900ms.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
  std::vector<std::string> lines;
  // Waits up to about five seconds. The script writes report.new and renames it, so once report
  // can be opened it already holds all its lines: pid, session and three streams.
  for (int i = 0; i < 250 && lines.empty(); ++i) {
    std::this_thread::sleep_for(20ms);
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 5u);
  // Field 6 of /proc/PID/stat is the session id, which equals the pid only in the process that
  // leads the session.
  EXPECT_EQ(std::stol(lines[0]), std::stol(lines[1]));  // a session leader
  EXPECT_EQ(lines[2], "/dev/null");
  EXPECT_EQ(lines[3], "/dev/null");
  EXPECT_EQ(lines[4], "/dev/null");
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(platform::StartDetached({"/nonexistent/program", {}, {}}));
}

// A bare name is looked up and comes back as an absolute path, while a name with a slash is
// returned as given if it exists. A program not found, or an empty name, gives an empty string.
TEST(FindProgram, Table) {
  EXPECT_EQ(platform::FindProgram("sh").substr(0, 1), "/");
  EXPECT_EQ(platform::FindProgram("/bin/sh"), "/bin/sh");
  EXPECT_EQ(platform::FindProgram("no-such-program-for-clip"), "");
  EXPECT_EQ(platform::FindProgram("/nonexistent/sh"), "");
  EXPECT_EQ(platform::FindProgram(""), "");
}

}  // namespace
