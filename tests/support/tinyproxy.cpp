#include "tinyproxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testsupport {
namespace {

constexpr const char* kTinyproxy = "/usr/bin/tinyproxy";

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

bool Tinyproxy::Available() {
  return access(kTinyproxy, X_OK) == 0;
}

int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  const bool bound =
      bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  return bound ? ntohs(address.sin_port) : 0;
}

bool WaitForListener(int port, int timeoutMs) {
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    const bool up =
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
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
