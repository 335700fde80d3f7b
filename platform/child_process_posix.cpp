/*
 * Starts programs with posix_spawn and finds them on the PATH. RunChild gives the child two pipes
 * and a process group of its own, then alternates on the calling thread between reading lines,
 * looking for the exit and asking whether to stop. When the child has ended or was stopped, it
 * reads what remains for a limited time, kills the rest of the group and collects the exit code.
 * StartDetached shares Launch, but uses a new session and no pipes, and does not wait.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/child_process.h"

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPollMs = 50;

// The program's environment with the command's variables set over it.
std::vector<std::string> ChildEnvironment(const ChildCommand& command) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& [key, value] : command.environment) {
      replaced = replaced || key == name;
    }
    // An inherited variable that the command also sets is left out, because with two entries of
    // one name it would depend on the child which of them counts.
    if (!replaced) entries.push_back(text);
  }
  for (const auto& [key, value] : command.environment) {
    entries.push_back(key + "=" + value);
  }
  return entries;
}

// The pointers lead into texts, which has to outlive them unchanged. The null at the end is how
// posix_spawn finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct Pipe {
  int read = -1;
  int write = -1;
  bool Open() {
    int fds[2];
    // Close-on-exec keeps other children started meanwhile from inheriting a write end, which
    // would hold the stream open after this child is gone. The copies that dup2 makes for the
    // child do not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  void CloseRead() {
    if (read >= 0) close(read);
    // The -1 makes a second close do nothing, and it tells RunningChild that this stream has
    // ended.
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) close(write);
    write = -1;
  }
};

// Starts the child with default signal handling, its streams as actions
// set them, in a process group (or session) of its own as groupFlag says.
pid_t Launch(const ChildCommand& command,
             const posix_spawn_file_actions_t& actions, short groupFlag) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  // Ignored signals and the signal mask pass on to a started program. Without this reset a child
  // could ignore or block the SIGTERM that EndGroup sends.
  for (int signal : {SIGTERM, SIGINT, SIGPIPE, SIGHUP, SIGCHLD}) {
    sigaddset(&defaults, signal);
  }
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Group 0 makes the child's own process id the group's id, which Signal relies on. It takes
  // effect only with POSIX_SPAWN_SETPGROUP, so not for StartDetached.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(
      &attributes, groupFlag | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<std::string> argv{command.program};
  argv.insert(argv.end(), command.arguments.begin(), command.arguments.end());
  std::vector<std::string> envp = ChildEnvironment(command);
  std::vector<char*> argPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(envp);
  pid_t child = -1;
  // posix_spawn returns the error itself, and 0 for success.
  if (posix_spawn(&child, command.program.c_str(), &actions, &attributes,
                  argPointers.data(), envPointers.data()) != 0) {
    child = -1;
  }
  posix_spawnattr_destroy(&attributes);
  return child;
}

// Starts the child in a process group of its own; its standard input is
// empty.
pid_t Spawn(const ChildCommand& command, Pipe& out, Pipe& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  const pid_t child = Launch(command, actions, POSIX_SPAWN_SETPGROUP);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Output of one stream, cut into lines.
class LineReader {
 public:
  LineReader(ChildStream stream, const ChildLineHandler& onLine)
      : stream_(stream), onLine_(onLine) {}

  // False at the end of the stream.
  bool ReadFrom(int fd) {
    char buffer[4096];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    // An interrupted read is not the end of the stream; other errors are treated as the end.
    if (count < 0) return errno == EINTR || errno == EAGAIN;
    if (count == 0) {
      // Passes on a last line that had no line break.
      Flush();
      return false;
    }
    for (ssize_t i = 0; i < count; ++i) {
      // A carriage return ends a line too, so a progress display that rewrites its line arrives
      // piece by piece. The empty piece inside a "\r\n" is dropped by Flush. Text without an end
      // stays in pending_ and is joined with the next read.
      if (buffer[i] == '\n' || buffer[i] == '\r') {
        Flush();
      } else {
        pending_ += buffer[i];
      }
    }
    return true;
  }

 private:
  void Flush() {
    if (!pending_.empty() && onLine_) onLine_(stream_, pending_);
    pending_.clear();
  }

  ChildStream stream_;
  const ChildLineHandler& onLine_;
  std::string pending_;
};

class RunningChild {
 public:
  RunningChild(pid_t pid, Pipe& out, Pipe& err, const ChildLineHandler& onLine)
      : pid_(pid),
        out_(out),
        err_(err),
        outLines_(ChildStream::kOut, onLine),
        errLines_(ChildStream::kErr, onLine) {}

  // Reads for up to waitMs; false once both streams have ended.
  bool Read(int waitMs) {
    // poll skips an entry whose descriptor is -1, so an ended stream needs no special case. With
    // both ended it just waits, which keeps RunChild's loop from spinning while the child still
    // runs.
    pollfd fds[2] = {{out_.read, POLLIN, 0}, {err_.read, POLLIN, 0}};
    if (poll(fds, 2, waitMs) <= 0) return Open();
    ReadOne(fds[0], out_, outLines_);
    ReadOne(fds[1], err_, errLines_);
    return Open();
  }

  bool Exited() {
    // A process can be collected only once, so the first success is remembered here and for Reap.
    if (exited_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    exited_ = true;
    // A child that a signal ended has no exit code and gets -1.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

  // The negative id addresses the whole process group, so what the child started is reached as
  // well.
  void Signal(int signal) { kill(-pid_, signal); }

  // Reads until both streams end or the time is up.
  void ReadUntilClosed(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Open() && Clock::now() < until) Read(kPollMs);
  }

  // Waits without a limit unless Exited has already collected the child, so RunChild calls it only
  // after SIGKILL.
  int Reap() {
    if (!exited_) {
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      exited_ = true;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return exitCode_;
  }

 private:
  bool Open() const { return out_.read >= 0 || err_.read >= 0; }
  static void ReadOne(const pollfd& fd, Pipe& pipe, LineReader& lines) {
    // A hang-up may arrive with data still in the pipe, so it leads to a read and not straight to
    // closing; the read of 0 bytes closes it.
    if (fd.fd < 0 || (fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    if (!lines.ReadFrom(fd.fd)) pipe.CloseRead();
  }

  pid_t pid_;
  Pipe& out_;
  Pipe& err_;
  LineReader outLines_, errLines_;
  bool exited_ = false;
  int exitCode_ = -1;
};

// Asks the group to end, then kills what is left after the grace time.
void EndGroup(RunningChild& child) {
  child.Signal(SIGTERM);
  const auto until = Clock::now() + kChildGrace;
  while (!child.Exited() && Clock::now() < until) child.Read(kPollMs);
  child.Signal(SIGKILL);
}

}  // namespace

ChildOutcome RunChild(const ChildCommand& command,
                      const ChildLineHandler& onLine,
                      const ChildStopCheck& shouldStop,
                      std::chrono::milliseconds timeLimit) {
  ChildOutcome outcome;
  Pipe out, err;
  if (!out.Open()) return outcome;
  if (!err.Open()) {
    out.CloseRead();
    out.CloseWrite();
    return outcome;
  }
  const pid_t pid = Spawn(command, out, err);
  // The parent's copies of the write ends have to go, or the read ends would never reach their
  // end.
  out.CloseWrite();
  err.CloseWrite();
  if (pid < 0) {
    out.CloseRead();
    err.CloseRead();
    return outcome;
  }
  outcome.started = true;
  RunningChild child(pid, out, err, onLine);
  const auto deadline = Clock::now() + timeLimit;
  while (!child.Exited()) {
    child.Read(kPollMs);
    // A time limit of zero or less means none.
    outcome.timedOut = timeLimit.count() > 0 && Clock::now() >= deadline;
    if (outcome.timedOut || (shouldStop && shouldStop())) {
      outcome.stopped = true;
      EndGroup(child);
      break;
    }
  }
  // What the child wrote last; a descendant that keeps the pipes open
  // does not hold the caller, it is ended with its group.
  child.ReadUntilClosed(kChildGrace);
  child.Signal(SIGKILL);
  outcome.exitCode = child.Reap();
  // A child may answer SIGTERM by exiting with 0; the -1 keeps a stopped run from passing as a
  // success in AskVersion.
  if (outcome.stopped) outcome.exitCode = -1;
  out.CloseRead();
  err.CloseRead();
  return outcome;
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  // A name with a slash is a path and is not looked up in the folders.
  if (name.find('/') != std::string::npos) {
    return access(name.c_str(), X_OK) == 0 ? name : "";
  }
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    // An empty entry in PATH means the current folder: in "/usr/bin::/bin" the second candidate is
    // "./" and the name.
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    struct stat info {};
    // Folders usually carry the execute bit as well, so access alone would accept a folder of that
    // name.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return "";
}

bool StartDetached(const ChildCommand& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Copies descriptor 1, so it has to come after the action that opens it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // In a session of its own the child is cut off from the caller's terminal and its signals.
  const pid_t child = Launch(command, actions, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_destroy(&actions);
  if (child < 0) return false;
  // Reaped in the background: the child may outlive the call.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace platform
