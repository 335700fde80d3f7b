/*
 * Runs a private dbus-daemon as a child process and publishes its address in an environment
 * variable. The constructor forks, reads the address through a pipe and names it for the chosen
 * role. If a step fails, the address stays empty and the variable is left alone.
 */
#include "session_bus.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "scoped_env.h"

namespace testsupport {

// dbus-daemon prints its address once it listens.
SessionBus::SessionBus(Role role) {
  int ends[2];
  if (pipe(ends) != 0) return;
  daemon_ = fork();
  if (daemon_ == 0) {
    dup2(ends[1], STDOUT_FILENO);
    // Its complaint that it may not raise its file limit is noise here.
    std::freopen("/dev/null", "w", stderr);
    close(ends[0]);
    close(ends[1]);
    execlp("dbus-daemon", "dbus-daemon",
           "--config-file=" CLIP_SESSION_BUS_CONFIG, "--nofork",
           "--print-address", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy of the write end still open, fgets would wait forever on a child that
  // ended without printing.
  close(ends[1]);
  FILE* output = fdopen(ends[0], "r");
  char line[512] = "";
  const bool read = output != nullptr && std::fgets(line, sizeof line, output);
  if (output != nullptr) std::fclose(output);
  address_ = read ? std::string(line, std::strcspn(line, "\n")) : "";
  if (!address_.empty()) {
    named_ = std::make_unique<ScopedEnv>(role == Role::kSystem
                                             ? "DBUS_SYSTEM_BUS_ADDRESS"
                                             : "DBUS_SESSION_BUS_ADDRESS",
                                         address_);
  }
}

SessionBus::~SessionBus() {
  named_.reset();
  // A pid of -1 would make kill signal every process it may reach.
  if (daemon_ <= 0) return;
  kill(daemon_, SIGTERM);
  waitpid(daemon_, nullptr, 0);
}

}  // namespace testsupport
