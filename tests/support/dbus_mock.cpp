#include "dbus_mock.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace testsupport {

namespace {

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
  // A failed call prints to its error stream alone; its status may be
  // gone to a handler of the test's own.
  pclose(pipe);
  return output;
}

}  // namespace

std::string SystemBusCall(const std::string& service, const std::string& path,
                          const std::string& method,
                          const std::string& argument) {
  return Output("gdbus call --system --dest '" + service + "' --object-path '" +
                path + "' --method '" + method + "' " +
                (argument.empty() ? "" : "'" + argument + "'") +
                " 2>/dev/null");
}

DbusMock::DbusMock(const std::string& templateName, const std::string& service,
                   const std::string& parameters, const std::string& logPath)
    : logPath_(logPath) {
  pid_ = fork();
  if (pid_ == 0) {
    // Nothing of the test's own output stays open in it, and it ends with
    // the test, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    // Debian's interpreter sees Debian's dbusmock.
    execl("/usr/bin/python3", "python3", "-m", "dbusmock", "--template",
          templateName.c_str(), "--logfile", logPath.c_str(), "--parameters",
          parameters.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!running_ && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    running_ = !SystemBusCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.GetNameOwner", service)
                    .empty();
  }
}

DbusMock::~DbusMock() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

// Each line of the log: the moment, the method, its arguments.
std::vector<std::string> DbusMock::Calls() const {
  std::vector<std::string> calls;
  std::ifstream log(logPath_);
  for (std::string line; std::getline(log, line);) {
    const auto space = line.find(' ');
    if (space != std::string::npos) calls.push_back(line.substr(space + 1));
  }
  return calls;
}

}  // namespace testsupport
