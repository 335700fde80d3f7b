// Debian's nginx on 127.0.0.1 serving a folder, each connection held to a
// rate (limit_rate), started for one test and stopped with it. Its access
// log names each request's Range header.
#ifndef CLIP_TEST_NGINX_H
#define CLIP_TEST_NGINX_H

#include <sys/types.h>

#include <string>

#include "temp_dir.h"

namespace testsupport {

class Nginx {
 public:
  static bool Available();

  // bytesPerSecond 0 for no limit.
  Nginx(const std::filesystem::path& root, long bytesPerSecond);
  ~Nginx();
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;

  bool Running() const { return port_ > 0; }
  std::string BaseUrl() const;
  // One line a request: "RANGE STATUS", "-" for no Range.
  std::string AccessLog() const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testsupport

#endif
