#include "tinyproxy.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "loopback.h"

namespace testsupport {
namespace {

constexpr const char* kTinyproxy = "/usr/bin/tinyproxy";

}  // namespace

bool Tinyproxy::Available() {
  return access(kTinyproxy, X_OK) == 0;
}

Tinyproxy::Tinyproxy() {
  const int port = FreeLoopbackPort();
  const auto config = dir_ / "tinyproxy.conf";
  WriteFile(config, "Port " + std::to_string(port) +
                        "\nListen 127.0.0.1\nTimeout 30\nLogFile \"" +
                        (dir_ / "tinyproxy.log").string() +
                        "\"\nLogLevel Info\nMaxClients 64\nAllow 127.0.0.1\n"
                        "BasicAuth " +
                        kUser + " " + kPassword + "\n");
  pid_ = fork();
  if (pid_ == 0) {
    execl(kTinyproxy, kTinyproxy, "-d", "-c", config.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ > 0 && WaitForListener(port, 5000)) port_ = port;
}

Tinyproxy::~Tinyproxy() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string Tinyproxy::Log() const {
  return ReadFile(dir_ / "tinyproxy.log");
}

}  // namespace testsupport
