// A process that saves the task list is killed with SIGKILL at random
// moments: the file must always load with every task saved before.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <chrono>
#include <random>
#include <thread>

#include "app_util.h"
#include "home_test.h"

namespace {

using testsupport::TempHomeTest;

struct Writer {
  pid_t pid;
  int output;
};

Writer StartWriter(const std::string& path) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {-1, -1};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execl(TASK_STORE_WRITER, TASK_STORE_WRITER, path.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  return {pid, pipeEnds[0]};
}

// The last count the writer printed before it died.
int LastReportedCount(int output) {
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(output, buffer, sizeof buffer)) > 0)
    text.append(buffer, got);
  close(output);
  const size_t end = text.find_last_of('\n');
  if (end == std::string::npos) return 0;
  const size_t start = text.find_last_of('\n', end - 1);
  return std::stoi(text.substr(start == std::string::npos ? 0 : start + 1));
}

TEST_F(TempHomeTest, KilledWritersNeverLoseSavedTasks) {
  const wxString path = AppUtil::GetDataDir() + "/ZEZOZADIRARAZ_BRSK.cfg";
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> lifetimeMs(2, 80);
  int kills = 0;
  for (int round = 0; round < 200; ++round) {
    wxRemoveFile(path);
    const Writer writer = StartWriter(path.utf8_string());
    ASSERT_GT(writer.pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs(random)));
    kills += kill(writer.pid, SIGKILL) == 0;
    waitpid(writer.pid, nullptr, 0);
    const int saved = LastReportedCount(writer.output);

    if (!wxFileExists(path)) {
      EXPECT_EQ(saved, 0) << "round " << round;
      continue;
    }
    wxLogNull quiet;
    wxXmlDocument document;
    ASSERT_TRUE(document.Load(path, "UTF-8", 0)) << "round " << round;
    ASSERT_NE(document.GetRoot(), nullptr);
    std::vector<wxString> names;
    const wxXmlNode* node = document.GetRoot()->GetChildren();
    for (node = node ? node->GetNext() : nullptr; node;
         node = node->GetNext()) {
      names.push_back(node->GetAttribute("Name"));
    }
    ASSERT_GE(names.size(), static_cast<size_t>(saved)) << "round " << round;
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(names[i], wxString::Format("t%zu", i)) << "round " << round;
    }
  }
  EXPECT_GT(kills, 150);
}

}  // namespace
