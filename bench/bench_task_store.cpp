// Times the task list with many stored tasks: filling it in one command,
// one SetProcess (which rewrites the whole file), a move, loading the file
// at start-up, 100 threads storing a text at the same moment (Pause All of
// 100 downloads), and removing every task in one command (Clear All).
//   bench_task_store [TASKS] [ROUNDS]
#include <stdlib.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.h"
#include "tasks/domain_config.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Milliseconds;

}  // namespace

// Runs the phases in a fixed order on one file: the fill makes the tasks whose ids the later
// phases use, and the removal comes last because it empties the list.
int main(int argc, char** argv) {
  const int tasks = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 50;
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char home[] = "/tmp/clip-bench-home-XXXXXX";
  if (mkdtemp(home) == nullptr) return 1;
  // Set before wxWidgets starts, so that a lookup of the home directory from here on finds the
  // temporary folder.
  setenv("HOME", home, 1);
  wxInitializer initializer;
  const wxString path = wxString(home) + "/tasks.cfg";

  double fill = 0;
  std::vector<TaskInfo> many;
  {
    for (int i = 0; i < tasks; ++i) {
      many.push_back({wxString::Format("Video number %d", i),
                      "http://media.example/videoplayback?id=abcdef&itag=22"
                      "&signature=0123456789ABCDEF.0123456789",
                      "1280x720 mp4", ".mp4", "/home/user/Videos", ""});
    }
    // Lives only in this block, so it is gone before the second DomainConfig opens the same path.
    // many stays outside for its ids.
    DomainConfig config(path);
    const auto start = Clock::now();
    config.AddTasks(many);
    fill = Milliseconds(Clock::now() - start);
  }
  std::vector<double> setProcess, load;
  DomainConfig config(path);
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    // The rounds go through the tasks and start again: with 20 tasks, round 20 takes task 0. The
    // round's number is in the text, so each call stores a new one.
    config.SetProcess(many[round % std::max(tasks, 1)].id,
                      wxString::Format("%d:12.3MB / 27.5MB", round));
    setProcess.push_back(Milliseconds(Clock::now() - start));
  }
  std::vector<double> move;
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    // Leaves out the task added last, which starts at the bottom with nothing below it: with 4
    // tasks the rounds take 0, 1, 2, 0.
    config.MoveTaskDown(many[round % std::max(tasks - 1, 1)].id);
    move.push_back(Milliseconds(Clock::now() - start));
  }
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    DomainConfig loaded(path);
    // The time is taken while loaded still exists, so its destruction is not counted.
    load.push_back(Milliseconds(Clock::now() - start));
  }
  const int storing = std::min(tasks, 100);
  std::vector<std::thread> threads;
  const auto storeStart = Clock::now();
  for (int i = 0; i < storing; ++i) {
    // i is copied because the loop changes it; config and many are shared and outlive the threads,
    // which are joined below. Each thread stores to its own task. The time includes starting the
    // threads.
    threads.emplace_back([&config, &many, i] {
      config.SetProcess(many[i].id, "50:12.3MB / 27.5MB");
    });
  }
  for (auto& thread : threads) thread.join();
  const double together = Milliseconds(Clock::now() - storeStart);
  // The size has to be read before RemoveTasks empties the list.
  const long long bytes =
      static_cast<long long>(wxFileName::GetSize(path).GetValue());
  std::vector<wxString> all;
  for (const TaskInfo& task : many) all.push_back(task.id);
  const auto start = Clock::now();
  config.RemoveTasks(all);
  const double clear = Milliseconds(Clock::now() - start);
  std::printf(
      "tasks %d, rounds %d, file %lld bytes, medians:\n"
      "  fill in one command      %9.2f ms\n"
      "  one SetProcess           %9.2f ms\n"
      "  move one task down       %9.2f ms\n"
      "  load at start-up         %9.2f ms\n"
      "  %3d texts stored at once %9.2f ms\n"
      "  remove all in one command%9.2f ms\n",
      tasks, rounds, bytes, fill, Median(setProcess), Median(move),
      Median(load), storing, together, clear);
  wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
  return 0;
}
