/*
 * Starts a server program with fork and execv, keeps its port once it listens, and on destruction
 * sends SIGTERM and waits for it to end.
 */
#include "child_daemon.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "loopback.h"

namespace testsupport {

ChildDaemon::ChildDaemon(const std::vector<std::string>& arguments, int port) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // execv returns only on failure; the child must then exit without running on into the test's
    // code.
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid_ > 0 && WaitForListener(port, 5000)) port_ = port;
}

ChildDaemon::~ChildDaemon() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace testsupport
