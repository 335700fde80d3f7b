#include "nginx.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "loopback.h"

namespace testsupport {
namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";

}  // namespace

bool Nginx::Available() {
  return access(kNginx, X_OK) == 0;
}

Nginx::Nginx(const std::filesystem::path& root, long bytesPerSecond) {
  const int port = FreeLoopbackPort();
  const std::string work = dir_.Path().string();
  // As root, nginx's workers would run as nobody, who cannot read the
  // test's folders.
  const std::string user = getuid() == 0 ? "user root;\n" : "";
  WriteFile(dir_ / "nginx.conf",
            user + "worker_processes 1;\ndaemon off;\npid " + work +
                "/nginx.pid;\nerror_log " + work +
                "/error.log;\nevents { worker_connections 256; }\n"
                "http {\n  log_format ranges '$http_range $status';\n"
                "  access_log " +
                work + "/access.log ranges;\n  client_body_temp_path " + work +
                ";\n  proxy_temp_path " + work + ";\n  fastcgi_temp_path " +
                work + ";\n  uwsgi_temp_path " + work + ";\n  scgi_temp_path " +
                work +
                ";\n  server {\n    listen 127.0.0.1:" + std::to_string(port) +
                ";\n    root " + root.string() + ";\n    limit_rate " +
                std::to_string(bytesPerSecond) + ";\n  }\n}\n");
  pid_ = fork();
  if (pid_ == 0) {
    execl(kNginx, kNginx, "-c", (dir_ / "nginx.conf").c_str(), "-p",
          work.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ > 0 && WaitForListener(port, 5000)) port_ = port;
}

Nginx::~Nginx() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string Nginx::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string Nginx::AccessLog() const {
  return ReadFile(dir_ / "access.log");
}

}  // namespace testsupport
