// MainApp: clipdesk's application object. Sets up the locale, the three
// global stores and the theme's image handlers, then creates and shows the
// main window by its class name. GUI thread.
#ifndef APP_MAIN_APP_H
#define APP_MAIN_APP_H

#include <wx/app.h>
#include <wx/intl.h>

class MainApp : public wxApp {
 public:
  MainApp() = default;
  ~MainApp() override { delete locale_; }

  bool OnInit() override;
  int OnExit() override;
  void SetupLocale(int language);

  // A failed check of the toolkit goes to the log instead of a dialog.
  void OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                       const wxChar* condition, const wxChar* message) override;

 private:
  wxLocale* locale_ = nullptr;
};

wxDECLARE_APP(MainApp);

#endif
