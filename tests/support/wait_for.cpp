/*
 * Polls a condition every 5 ms, running the installed event pump before each look, so that queued
 * events can change what the condition sees.
 */
#include "wait_for.h"

#include <thread>
#include <utility>

namespace testsupport {

namespace {

std::function<void()>& EventPump() {
  static std::function<void()> pump;
  return pump;
}

}  // namespace

void SetEventPump(std::function<void()> pump) {
  EventPump() = std::move(pump);
}

::testing::AssertionResult WaitFor(const std::string& what,
                                   const std::function<bool()>& condition,
                                   std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + timeout;
  while (true) {
    if (EventPump()) EventPump()();
    // The condition is tested before the clock, so even a zero time-out gives it one look.
    if (condition()) return ::testing::AssertionSuccess();
    if (Clock::now() > until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ::testing::AssertionFailure() << "still waiting for " << what
                                       << " after " << timeout.count() << " ms";
}

}  // namespace testsupport
