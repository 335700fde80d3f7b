// A server program started as a child of a test on a port of 127.0.0.1,
// and stopped (SIGTERM) with its owner.
#ifndef CLIP_TEST_CHILD_DAEMON_H
#define CLIP_TEST_CHILD_DAEMON_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class ChildDaemon {
 public:
  // arguments[0] is the program; it runs until destruction.
  ChildDaemon(const std::vector<std::string>& arguments, int port);
  ~ChildDaemon();
  ChildDaemon(const ChildDaemon&) = delete;
  ChildDaemon& operator=(const ChildDaemon&) = delete;

  // Whether it listened on its port within five seconds.
  bool Running() const { return port_ > 0; }
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testsupport

#endif
