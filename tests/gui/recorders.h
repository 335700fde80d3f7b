// Stand-ins for the user's answers and the browser: they record what the
// program would show or open and answer as the test says.
#ifndef CLIP_GUI_RECORDERS_H
#define CLIP_GUI_RECORDERS_H

#include <functional>
#include <vector>

#include "browser_launcher.h"
#include "user_messages.h"

namespace guitest {

struct Shown {
  wxString text;
  wxString caption;
  long style;
  wxWindow* parent;
};

class RecordedMessages : public UserMessages {
 public:
  RecordedMessages() { Install(this); }
  ~RecordedMessages() override { Install(nullptr); }

  int MessageBox(const wxString& text, const wxString& caption, long style,
                 wxWindow* parent) override {
    told.push_back({text, caption, style, parent});
    return wxOK;
  }
  int Confirm(const wxString& text, const wxString& caption, long style,
              wxWindow* parent) override {
    asked.push_back({text, caption, style, parent});
    if (onConfirm) onConfirm();
    return answer;
  }

  std::vector<Shown> told;
  std::vector<Shown> asked;
  int answer = wxID_OK;
  // Runs while a question is open, as the user would act then.
  std::function<void()> onConfirm;
};

class RecordedBrowser : public BrowserLauncher {
 public:
  RecordedBrowser() { Install(this); }
  ~RecordedBrowser() override { Install(nullptr); }

  bool Open(const wxString& url) override {
    opened.push_back(url);
    return true;
  }

  std::vector<wxString> opened;
};

}  // namespace guitest

#endif
