// Waiting in tests: until a condition holds or a time-out passes, turning
// the event loop between looks so that queued events arrive. A failure
// names what was awaited.
#ifndef CLIP_TEST_WAIT_FOR_H
#define CLIP_TEST_WAIT_FOR_H

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

// What one turn of the test program's event loop does; the mains of the
// window-free and of the window tests install theirs. None by default.
void SetEventPump(std::function<void()> pump);

::testing::AssertionResult WaitFor(
    const std::string& what, const std::function<bool()>& condition,
    std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testsupport

#endif
