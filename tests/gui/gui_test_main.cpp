// The window tests run inside a real application object on a display
// (Xvfb in `make test`), with the theme's image handlers installed, and
// on a session bus of their own, as the programs they start.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "core/app_util.h"
#include "gui_test_support.h"
#include "session_bus.h"
#include "wait_for.h"
#include "window/base/image_util.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override {
    ImageUtil::UseTheme(AppUtil::GetThemeArchivePath());
    return true;
  }
  // An assertion of the kit fails the test instead of opening a dialog.
  void OnAssertFailure(const wxChar* file, int line, const wxChar*,
                       const wxChar* condition,
                       const wxChar* message) override {
    const wxString text = message != nullptr && *message ? message : condition;
    guitest::ReportAssertion(wxString(file).utf8_string().c_str(), line, text);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (at build time) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  const testsupport::SessionBus bus;
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  testsupport::SetEventPump([] { wxTheApp->Yield(true); });
  const int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
