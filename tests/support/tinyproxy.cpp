/*
 * Starts tinyproxy as a child process from a configuration written into a temporary folder, and
 * reads its log back from there. The same port goes into the file and to ChildDaemon, and the
 * login comes from the constants that tests can use too.
 */
#include "tinyproxy.h"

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
  daemon_ = std::make_unique<ChildDaemon>(
      std::vector<std::string>{kTinyproxy, "-d", "-c", config.string()}, port);
}

std::string Tinyproxy::Log() const {
  return ReadFile(dir_ / "tinyproxy.log");
}

}  // namespace testsupport
