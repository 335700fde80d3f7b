// The computer's power through logind, against python3-dbusmock's logind
// on a system bus of the test's own: what is available and why not, each
// action called once with interactive authorisation off, and the sleep
// lock held while asked and let go after.
#include "core/power_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dbus_mock.h"
#include "session_bus.h"
#include "temp_dir.h"

namespace {

using testsupport::DbusMock;
using testsupport::SessionBus;

// The mock takes this name on the bus and Inhibitors() asks it there, so both must use the same
// one.
constexpr const char* kLogind = "org.freedesktop.login1";

// Asks the service for its list of locks and returns the reply as printed text. The tests thereby
// see what logind holds, not what PowerControl believes it holds.
std::string Inhibitors() {
  return testsupport::SystemBusCall(kLogind, "/org/freedesktop/login1",
                                    "org.freedesktop.login1.Manager."
                                    "ListInhibitors");
}

// The order of the members matters: the folder must exist before the mock's log path is formed,
// and the bus before the mock that runs on it. They are destroyed in reverse, so the mock goes
// before its bus. SetUp ends a test early if either did not start.
class LogindPowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(bus_.Address().empty());
    ASSERT_TRUE(logind_.Running());
  }

  testsupport::TempDir dir_;
  SessionBus bus_{SessionBus::Role::kSystem};
  DbusMock logind_{"logind", kLogind,
                   R"({"CanHibernate": "na", "CanPowerOff": "challenge"})",
                   (dir_ / "logind.log").string()};
};

// The fixture's answers decide the rows: "na" for hibernating means the computer cannot,
// "challenge" for powering off means a password would be needed. Sleep is not set there, so the
// mock's own answer applies.
TEST_F(LogindPowerTest, WhatIsAvailableAndWhyNot) {
  const std::unique_ptr<PowerControl> power = SystemPowerControl();
  const struct {
    PowerAction action;
    bool available;
    const char* reason;
  } cases[] = {
      {PowerAction::kSleep, true, ""},
      {PowerAction::kHibernate, false, "This computer cannot do it."},
      {PowerAction::kShutDown, false, "The system would ask for a password."},
  };
  for (const auto& one : cases) {
    const PowerChoice choice = power->Can(one.action);
    EXPECT_EQ(choice.available, one.available) << one.reason;
    EXPECT_EQ(choice.reason, one.reason);
  }
}

// Do() does not ask Can() first: hibernating and powering off reach the service although the
// fixture's answers make both unavailable.
TEST_F(LogindPowerTest, EachActionIsCalledOnceWithoutAPasswordAsked) {
  const std::unique_ptr<PowerControl> power = SystemPowerControl();
  EXPECT_TRUE(power->Do(PowerAction::kSleep));
  EXPECT_TRUE(power->Do(PowerAction::kHibernate));
  EXPECT_TRUE(power->Do(PowerAction::kShutDown));
  EXPECT_EQ(logind_.Calls(),
            (std::vector<std::string>{"Suspend False", "Hibernate False",
                                      "PowerOff False"}));
}

TEST_F(LogindPowerTest, TheSleepLockIsHeldWhileAskedAndLetGoAfter) {
  const std::unique_ptr<PowerControl> power = SystemPowerControl();
  power->KeepAwake(true);
  power->KeepAwake(true);
  const std::string held = Inhibitors();
  EXPECT_NE(held.find("'sleep:idle', 'Brisko Clip Fetcher', "
                      "'Downloads are running', 'block'"),
            std::string::npos)
      << held;
  // The second search starts one character after the first "block", so finding nothing proves
  // there is a single lock.
  EXPECT_EQ(held.find("block", held.find("block") + 1), std::string::npos)
      << "one lock, however often asked";
  power->KeepAwake(false);
  // The service sees the lock's end when its end of the pipe closes.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Poll every 100 ms for at most ten seconds. If the lock is still there by then, the exact
  // comparison below fails and shows it.
  while (Inhibitors().find("sleep:idle") != std::string::npos &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // An empty list as printed: with no element to show its type, the text carries the type
  // "a(ssssuu)" itself.
  EXPECT_EQ(Inhibitors(), "(@a(ssssuu) [],)\n");
}

// The bus runs but nobody owns logind's name on it, as on a system without logind. The choice must
// still carry a reason to show, and Do() must report failure. The two KeepAwake calls expect
// nothing but to return without a lock to take or release.
TEST(LogindPower, WithoutTheServiceNothingIsAvailable) {
  SessionBus bus{SessionBus::Role::kSystem};
  const std::unique_ptr<PowerControl> power = SystemPowerControl();
  const PowerChoice choice = power->Can(PowerAction::kSleep);
  EXPECT_FALSE(choice.available);
  EXPECT_FALSE(choice.reason.empty());
  EXPECT_FALSE(power->Do(PowerAction::kSleep));
  power->KeepAwake(true);
  power->KeepAwake(false);
}

}  // namespace
