// Debian's tinyproxy on 127.0.0.1 with basic authentication, started for
// one test and stopped with it.
#ifndef CLIP_TEST_TINYPROXY_H
#define CLIP_TEST_TINYPROXY_H

#include <sys/types.h>

#include <string>

#include "temp_dir.h"

namespace testsupport {

class Tinyproxy {
 public:
  static constexpr const char* kUser = "alice";
  static constexpr const char* kPassword = "s3cret";
  static bool Available();

  Tinyproxy();
  ~Tinyproxy();
  Tinyproxy(const Tinyproxy&) = delete;
  Tinyproxy& operator=(const Tinyproxy&) = delete;

  bool Running() const { return port_ > 0; }
  std::string Port() const { return std::to_string(port_); }
  std::string Log() const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testsupport

#endif
