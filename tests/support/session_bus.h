// A D-Bus session bus of one test program's own (Debian's dbus-daemon),
// named in DBUS_SESSION_BUS_ADDRESS while the object lives, so that the
// program and the children it starts reach no bus of the machine's; or,
// named in DBUS_SYSTEM_BUS_ADDRESS, the system bus the system's services'
// mocks (DbusMock) answer on. It
// starts no service of the machine's but the accessibility bus: a
// notification service installed here (dunst) would put its windows on
// the tests' display.
#ifndef CLIP_TEST_SESSION_BUS_H
#define CLIP_TEST_SESSION_BUS_H

#include <sys/types.h>

#include <memory>
#include <string>

namespace testsupport {

class ScopedEnv;

class SessionBus {
 public:
  enum class Role { kSession, kSystem };
  explicit SessionBus(Role role = Role::kSession);
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // Empty when dbus-daemon could not be started.
  const std::string& Address() const { return address_; }

 private:
  pid_t daemon_ = -1;
  std::string address_;
  std::unique_ptr<ScopedEnv> named_;
};

}  // namespace testsupport

#endif
