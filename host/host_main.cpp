// clipdesk-host: the native messaging host that browsers start for the
// extension. It has no window; it speaks on its standard streams and hands
// what it is asked to the program.
#include <wx/init.h>
#include <wx/socket.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "browser/browser_registration.h"
#include "browser/host_session.h"
#include "browser/program_door.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <signal.h>
#endif

namespace {

// A program that starts slowly (its first start, a loaded machine) still
// gets the address; a browser waiting longer would show nothing.
constexpr std::chrono::seconds kProgramStartPatience{10};

// Lengths are bytes: nothing may translate line ends.
void UseBinaryStreams() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#else
  // A browser that has gone ends the write, not the host.
  signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStreams();
  wxInitializer toolkit;
  if (!toolkit.IsOk()) return 1;
  // The instance channel is a socket off Windows.
  wxSocketBase::Initialize();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  nativehost::InstanceDoor door(nativehost::SiblingProgram("clipdesk"),
                                kProgramStartPatience);
  return nativehost::RunSession(stdin, stdout, arguments, door);
}
