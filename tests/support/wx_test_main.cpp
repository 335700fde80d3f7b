// The window-free tests run with wxWidgets' base library initialised, as
// the program does, but without a display.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/socket.h>

#include "wait_for.h"

namespace {

// A failed wxWidgets assertion fails the test, instead of a line on
// standard error (or, on Windows, a dialog that nobody answers).
void FailTheTest(const wxString& file, int line, const wxString& function,
                 const wxString& condition, const wxString& message) {
  ADD_FAILURE_AT(file.utf8_str(), line)
      << "wxWidgets assertion " << condition.utf8_str() << " in "
      << function.utf8_str() << ": " << message.utf8_str();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer initializer;
  if (!initializer.IsOk()) return 1;
  wxSetAssertHandler(FailTheTest);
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
