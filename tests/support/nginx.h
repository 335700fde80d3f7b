// Debian's nginx on 127.0.0.1 serving a folder, each connection held to a
// rate (limit_rate), started for one test and stopped with it. Its access
// log names each request's Range header.
#ifndef CLIP_TEST_NGINX_H
#define CLIP_TEST_NGINX_H

#include <memory>
#include <string>

#include "child_daemon.h"
#include "temp_dir.h"

namespace testsupport {

class Nginx {
 public:
  static bool Available();

  // bytesPerSecond 0 for no limit.
  Nginx(const std::filesystem::path& root, long bytesPerSecond);

  bool Running() const { return daemon_->Running(); }
  std::string BaseUrl() const;
  // One line a request: "RANGE STATUS", "-" for no Range.
  std::string AccessLog() const;

 private:
  TempDir dir_;
  std::unique_ptr<ChildDaemon> daemon_;
};

}  // namespace testsupport

#endif
