// A process that saves the task list is killed with SIGKILL at random
// moments: the file must always load and hold everything it said it had
// saved; a command on many tasks is found whole or not at all.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/app_util.h"
#include "home_test.h"

namespace {

using testsupport::TempHomeTest;

struct Writer {
  pid_t pid;
  int output;
};

Writer StartWriter(const std::string& path, const char* mode = "") {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {-1, -1};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execl(TASK_STORE_WRITER, TASK_STORE_WRITER, path.c_str(), mode,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  return {pid, pipeEnds[0]};
}

// The whole lines the writer printed before it died.
std::vector<std::string> ReportedLines(int output) {
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(output, buffer, sizeof buffer)) > 0)
    text.append(buffer, got);
  close(output);
  std::vector<std::string> lines;
  std::istringstream stream(text.substr(0, text.find_last_of('\n') + 1));
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Starts the writer, kills it after a random time and gives what it
// reported; the file is left for the caller.
std::vector<std::string> KillAtRandom(const wxString& path, const char* mode,
                                      std::mt19937& random,
                                      std::uniform_int_distribution<int>& ms,
                                      int& kills) {
  if (wxFileExists(path)) wxRemoveFile(path);
  const Writer writer = StartWriter(path.utf8_string(), mode);
  if (writer.pid <= 0) return {};
  std::this_thread::sleep_for(std::chrono::milliseconds(ms(random)));
  kills += kill(writer.pid, SIGKILL) == 0;
  waitpid(writer.pid, nullptr, 0);
  return ReportedLines(writer.output);
}

// Name and Process of every task in the file; nothing when it does not
// load.
std::optional<std::vector<std::pair<wxString, wxString>>> StoredTasks(
    const wxString& path) {
  wxLogNull quiet;
  wxXmlDocument document;
  if (!document.Load(path, "UTF-8", 0) || document.GetRoot() == nullptr)
    return std::nullopt;
  std::vector<std::pair<wxString, wxString>> tasks;
  const wxXmlNode* node = document.GetRoot()->GetChildren();
  for (node = node ? node->GetNext() : nullptr; node; node = node->GetNext()) {
    tasks.emplace_back(node->GetAttribute("Name"),
                       node->GetAttribute("Process"));
  }
  return tasks;
}

wxString ListPath() {
  return AppUtil::GetDataDir() + "/ZEZOZADIRARAZ_BRSK.cfg";
}

TEST_F(TempHomeTest, KilledWritersNeverLoseSavedTasks) {
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> lifetimeMs(2, 80);
  int kills = 0;
  for (int round = 0; round < 200; ++round) {
    const auto lines = KillAtRandom(ListPath(), "", random, lifetimeMs, kills);
    const size_t saved = lines.empty() ? 0 : std::stoul(lines.back());
    if (!wxFileExists(ListPath())) {
      EXPECT_EQ(saved, 0u) << "round " << round;
      continue;
    }
    const auto tasks = StoredTasks(ListPath());
    ASSERT_TRUE(tasks) << "round " << round;
    ASSERT_GE(tasks->size(), saved) << "round " << round;
    for (size_t i = 0; i < tasks->size(); ++i) {
      EXPECT_EQ((*tasks)[i].first, wxString::Format("t%zu", i))
          << "round " << round;
    }
  }
  EXPECT_GT(kills, 150);
}

// The batch rounds a file may show after the writer's last report: -1 for
// none (the base tasks alone).
std::vector<int> PossibleBatches(const std::vector<std::string>& lines) {
  if (lines.empty()) return {-1};
  int round = -1;
  const std::string& last = lines.back();
  if (last == "base") return {-1, 0};
  if (std::sscanf(last.c_str(), "added %d", &round) == 1) return {round, -1};
  if (std::sscanf(last.c_str(), "removed %d", &round) == 1)
    return {-1, round + 1};
  return {};
}

// The batch round the file holds besides its base, -1 for none, or a text
// that says what is wrong.
std::variant<int, std::string> BatchInFile(
    const std::vector<std::pair<wxString, wxString>>& tasks, bool baseSaved) {
  constexpr size_t kBase = 500, kBatch = 1000;
  if (tasks.empty() && !baseSaved) return -1;
  if (tasks.size() != kBase && tasks.size() != kBase + kBatch)
    return "the file holds " + std::to_string(tasks.size()) + " tasks";
  for (size_t i = 0; i < kBase; ++i) {
    if (tasks[i].first != wxString::Format("base%zu", i))
      return "base task " + std::to_string(i) + " is missing";
  }
  if (tasks.size() == kBase) return -1;
  int round = -1;
  std::sscanf(tasks[kBase].first.utf8_string().c_str(), "r%d-", &round);
  for (size_t i = 0; i < kBatch; ++i) {
    if (tasks[kBase + i].first != wxString::Format("r%d-%zu", round, i))
      return "the batch is mixed at task " + std::to_string(i);
  }
  return round;
}

// Milliseconds until the writer reports its first batch; kill times scale
// with it, so that slow builds (sanitizers) are killed in every phase too.
int MillisecondsToFirstBatch() {
  if (wxFileExists(ListPath())) wxRemoveFile(ListPath());
  const auto start = std::chrono::steady_clock::now();
  const Writer writer = StartWriter(ListPath().utf8_string(), "batches");
  FILE* output = fdopen(writer.output, "r");
  char line[256];
  while (std::fgets(line, sizeof line, output) != nullptr &&
         std::strncmp(line, "added", 5) != 0) {
  }
  const auto took = std::chrono::steady_clock::now() - start;
  kill(writer.pid, SIGKILL);
  waitpid(writer.pid, nullptr, 0);
  std::fclose(output);
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
}

TEST_F(TempHomeTest, KilledBatchCommandsLeaveTheListBeforeOrAfter) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> lifetimeMs(
      10, 2 * std::max(MillisecondsToFirstBatch(), 10));
  int kills = 0, killsAfterABatch = 0;
  for (int round = 0; round < 20; ++round) {
    const auto lines =
        KillAtRandom(ListPath(), "batches", random, lifetimeMs, kills);
    killsAfterABatch += !lines.empty() && lines.back() != "base";
    if (!wxFileExists(ListPath())) {
      EXPECT_TRUE(lines.empty()) << "round " << round;
      continue;
    }
    const auto tasks = StoredTasks(ListPath());
    ASSERT_TRUE(tasks) << "round " << round;
    const auto batch = BatchInFile(*tasks, !lines.empty());
    ASSERT_TRUE(std::holds_alternative<int>(batch))
        << "round " << round << ": " << std::get<std::string>(batch);
    const std::vector<int> possible = PossibleBatches(lines);
    EXPECT_NE(std::find(possible.begin(), possible.end(), std::get<int>(batch)),
              possible.end())
        << "round " << round << ": last report "
        << (lines.empty() ? "none" : lines.back()) << ", file batch "
        << std::get<int>(batch);
  }
  EXPECT_GT(kills, 15);
  // Kills land after batch commands too, not only before the first.
  EXPECT_GT(killsAfterABatch, 0);
}

// Texts that threads stored at the same moment and were saved together
// survive a kill once their call has returned.
TEST_F(TempHomeTest, KilledTextWritersKeepEveryReportedText) {
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> lifetimeMs(10, 200);
  int kills = 0;
  for (int round = 0; round < 60; ++round) {
    const auto lines =
        KillAtRandom(ListPath(), "texts", random, lifetimeMs, kills);
    if (!wxFileExists(ListPath())) {
      EXPECT_TRUE(lines.empty()) << "round " << round;
      continue;
    }
    std::map<int, int> reported;
    for (const std::string& line : lines) {
      int task = 0, serial = 0;
      if (std::sscanf(line.c_str(), "%d %d", &task, &serial) == 2)
        reported[task] = serial;
    }
    const auto tasks = StoredTasks(ListPath());
    ASSERT_TRUE(tasks) << "round " << round;
    for (const auto& [task, serial] : reported) {
      ASSERT_LT(static_cast<size_t>(task), tasks->size());
      long stored = 0;
      (*tasks)[task].second.BeforeFirst(':').ToLong(&stored);
      EXPECT_GE(stored, serial) << "round " << round << ", task " << task;
    }
  }
  EXPECT_GT(kills, 50);
}

}  // namespace
