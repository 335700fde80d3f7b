// Debian's tinyproxy on 127.0.0.1 with basic authentication, started for
// one test and stopped with it.
#ifndef CLIP_TEST_TINYPROXY_H
#define CLIP_TEST_TINYPROXY_H

#include <memory>
#include <string>

#include "child_daemon.h"
#include "temp_dir.h"

namespace testsupport {

class Tinyproxy {
 public:
  static constexpr const char* kUser = "alice";
  static constexpr const char* kPassword = "s3cret";
  static bool Available();

  Tinyproxy();

  bool Running() const { return daemon_->Running(); }
  std::string Port() const { return std::to_string(daemon_->Port()); }
  std::string Log() const;

 private:
  TempDir dir_;
  std::unique_ptr<ChildDaemon> daemon_;
};

}  // namespace testsupport

#endif
