// Opens web pages in the user's browser and files in the program the
// desktop gives their type. The program starts the real ones; tests
// install a recorder.
#ifndef CORE_BROWSER_LAUNCHER_H
#define CORE_BROWSER_LAUNCHER_H

#include <wx/string.h>

class BrowserLauncher {
 public:
  virtual ~BrowserLauncher() = default;
  virtual bool Open(const wxString& url) = 0;
  virtual bool OpenFile(const wxString& path) = 0;

  static BrowserLauncher& Get();
  // Installs a launcher for the program's life (or a test's); null
  // restores the real browser.
  static void Install(BrowserLauncher* launcher);
};

#endif
