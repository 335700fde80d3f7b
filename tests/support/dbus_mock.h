// A system service as python3-dbusmock's template of it answers, on the
// private system bus of a test (SessionBus::Role::kSystem): started with
// the template's parameters (JSON), its calls read from its log, stopped
// with its owner.
#ifndef CLIP_TEST_DBUS_MOCK_H
#define CLIP_TEST_DBUS_MOCK_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class DbusMock {
 public:
  // service: the bus name the template claims, waited for.
  DbusMock(const std::string& templateName, const std::string& service,
           const std::string& parameters, const std::string& logPath);
  ~DbusMock();
  DbusMock(const DbusMock&) = delete;
  DbusMock& operator=(const DbusMock&) = delete;

  // Whether the service answered within twenty seconds.
  bool Running() const { return running_; }
  // The calls so far, each "Method arguments", in order.
  std::vector<std::string> Calls() const;

 private:
  pid_t pid_ = -1;
  std::string logPath_;
  bool running_ = false;
};

// What a gdbus call on the system bus printed; empty when it failed. The
// argument, if any, is a string.
std::string SystemBusCall(const std::string& service, const std::string& path,
                          const std::string& method,
                          const std::string& argument = std::string());

}  // namespace testsupport

#endif
