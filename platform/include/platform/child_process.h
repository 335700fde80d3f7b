// Child processes that the program starts and reads: the command is an
// argument list (never a shell line), the child runs in a group of its own
// so that it and everything it starts can be ended together, and its output
// arrives as lines on the calling thread.
#ifndef PLATFORM_CHILD_PROCESS_H
#define PLATFORM_CHILD_PROCESS_H

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ChildCommand {
  std::string program;  // a path; see FindProgram
  std::vector<std::string> arguments;
  // Set in the child's environment, over what the program's has.
  std::vector<std::pair<std::string, std::string>> environment;
};

enum class ChildStream { kOut, kErr };

struct ChildOutcome {
  bool started = false;
  bool stopped = false;   // ended on request or at the time limit
  bool timedOut = false;  // ended at the time limit
  int exitCode = -1;      // when it ended on its own; -1 after a signal
};

using ChildLineHandler =
    std::function<void(ChildStream stream, const std::string& line)>;
using ChildStopCheck = std::function<bool()>;

// How long an asked child may take to end before it is killed.
constexpr std::chrono::milliseconds kChildGrace{1000};

// Runs the command to its end on the calling thread. Every line of its
// output goes to onLine (without its line break). shouldStop is asked about
// twenty times a second; when it says so, or when timeLimit (if not zero)
// has passed, the child's group is asked to end and killed after
// kChildGrace.
ChildOutcome RunChild(const ChildCommand& command,
                      const ChildLineHandler& onLine,
                      const ChildStopCheck& shouldStop,
                      std::chrono::milliseconds timeLimit);

// Starts the command and lets it go: it runs in a session of its own (on
// Windows, outside the caller's job where the job allows it), its standard
// streams on the null device, so that it outlives the caller and holds
// none of the caller's pipes. False when it did not start.
bool StartDetached(const ChildCommand& command);

// The path of an executable named name in the folders of PATH (on Windows,
// name with ".exe" as well); empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace platform

#endif
