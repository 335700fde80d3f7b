// Adds tasks to a task list file without end, printing the number of tasks
// saved after each save; the durability test kills it at random moments.
//   task_store_writer PATH
#include <wx/init.h>

#include <cstdio>

#include "domain_config.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  wxInitializer initializer;
  DomainConfig config(wxString::FromUTF8(argv[1]));
  for (int saved = 0;; ++saved) {
    config.AddTask({wxString::Format("t%d", saved), "http://v.test/", "hd",
                    ".mp4", "/out", ""});
    if (saved > 0) config.SetProcess(saved - 1, "50:1.0MB / 2.0MB");
    std::printf("%d\n", saved + 1);
    std::fflush(stdout);
  }
}
