/*
 * Opens addresses and files with the desktop's default programs, unless Install has put another
 * launcher in place.
 */
#include "core/browser_launcher.h"

#include <wx/utils.h>

#include <atomic>

namespace {

class DefaultBrowser : public BrowserLauncher {
 public:
  bool Open(const wxString& url) override {
    return wxLaunchDefaultBrowser(url, 0);
  }
  bool OpenFile(const wxString& path) override {
    return wxLaunchDefaultApplication(path);
  }
};

std::atomic<BrowserLauncher*> installed{nullptr};

}  // namespace

BrowserLauncher& BrowserLauncher::Get() {
  static DefaultBrowser real;
  BrowserLauncher* launcher = installed.load();
  return launcher != nullptr ? *launcher : real;
}

// The launcher is not owned and must outlive its use; nullptr brings the default one back.
void BrowserLauncher::Install(BrowserLauncher* launcher) {
  installed = launcher;
}
