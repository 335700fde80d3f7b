/*
 * Writes an nginx configuration into a temporary folder, starts the server on it as a child
 * process and reads the access log back from the same folder. The port is chosen first, because
 * the listen line and ChildDaemon must agree on it.
 */
#include "nginx.h"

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
  // Paths go in unquoted, so neither root nor the temporary folder may contain spaces or
  // semicolons. With "daemon off" the started process stays the server itself.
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
  // daemon_ is declared after dir_ and so is destroyed before it: the folder goes last.
  daemon_ = std::make_unique<ChildDaemon>(
      std::vector<std::string>{kNginx, "-c", (dir_ / "nginx.conf").string(),
                               "-p", work},
      port);
}

std::string Nginx::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(daemon_->Port());
}

std::string Nginx::AccessLog() const {
  return ReadFile(dir_ / "access.log");
}

}  // namespace testsupport
