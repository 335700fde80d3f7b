// Changes a task list file without end and prints, after each change
// returns, what it saved; the durability tests kill it at random moments.
//   task_store_writer PATH            one task added per save: "COUNT"
//   task_store_writer PATH batches    "base" once 500 tasks are saved, then
//                                     1,000 tasks added in one command:
//                                     "added ROUND", and removed in one
//                                     command: "removed ROUND"
//   task_store_writer PATH texts      eight threads store texts of their
//                                     own tasks: "TASK SERIAL"
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "tasks/domain_config.h"

namespace {

TaskInfo Task(const wxString& name) {
  return {name, "http://v.test/", "hd", ".mp4", "/out", ""};
}

std::vector<TaskInfo> Tasks(const char* prefix, int count) {
  std::vector<TaskInfo> tasks;
  for (int i = 0; i < count; ++i) {
    tasks.push_back(Task(wxString::Format("%s%d", prefix, i)));
  }
  return tasks;
}

void Say(const wxString& line) {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  std::printf("%s\n", line.utf8_string().c_str());
  std::fflush(stdout);
}

void AddOneByOne(DomainConfig& config) {
  wxString previous;
  for (int saved = 0;; ++saved) {
    const TaskInfo task = Task(wxString::Format("t%d", saved));
    config.AddTasks({task});
    if (saved > 0) config.SetProcess(previous, "50:1.0MB / 2.0MB");
    previous = task.id;
    Say(wxString::Format("%d", saved + 1));
  }
}

std::vector<wxString> IdsOf(const std::vector<TaskInfo>& tasks) {
  std::vector<wxString> ids;
  for (const TaskInfo& task : tasks) ids.push_back(task.id);
  return ids;
}

void Batches(DomainConfig& config) {
  constexpr int kBase = 500, kBatch = 1000;
  config.AddTasks(Tasks("base", kBase));
  Say("base");
  for (int round = 0;; ++round) {
    const std::vector<TaskInfo> batch =
        Tasks(wxString::Format("r%d-", round).c_str(), kBatch);
    config.AddTasks(batch);
    Say(wxString::Format("added %d", round));
    config.RemoveTasks(IdsOf(batch));
    Say(wxString::Format("removed %d", round));
  }
}

void Texts(DomainConfig& config) {
  constexpr int kThreads = 8;
  const std::vector<TaskInfo> tasks = Tasks("t", kThreads);
  config.AddTasks(tasks);
  std::vector<std::thread> threads;
  for (int task = 0; task < kThreads; ++task) {
    threads.emplace_back([&config, &tasks, task] {
      for (int serial = 1;; ++serial) {
        config.SetProcess(tasks[task].id,
                          wxString::Format("%d:t%d", serial, task));
        Say(wxString::Format("%d %d", task, serial));
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  wxInitializer initializer;
  DomainConfig config(wxString::FromUTF8(argv[1]));
  const char* mode = argc > 2 ? argv[2] : "";
  if (std::strcmp(mode, "batches") == 0) Batches(config);
  if (std::strcmp(mode, "texts") == 0) Texts(config);
  AddOneByOne(config);
}
