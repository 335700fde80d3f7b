// The window-free tests run with wxWidgets' base library initialised, as
// the program does, but without a display.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/socket.h>

#include "wait_for.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer initializer;
  if (!initializer.IsOk()) return 1;
  wxSocketBase::Initialize();
  // Events that worker threads queue arrive while a test waits.
  testsupport::SetEventPump([] {
    if (wxAppConsole* app = wxAppConsole::GetInstance()) {
      app->ProcessPendingEvents();
    }
  });
  const int result = RUN_ALL_TESTS();
  wxSocketBase::Shutdown();
  return result;
}
