// Ports on 127.0.0.1 for servers the tests start themselves.
#ifndef CLIP_TEST_LOOPBACK_H
#define CLIP_TEST_LOOPBACK_H

namespace testsupport {

// A port on 127.0.0.1 that nothing listened on a moment ago.
int FreeLoopbackPort();
// Whether something accepts connections on the port within the time.
bool WaitForListener(int port, int timeoutMs);

}  // namespace testsupport

#endif
