// Stand-ins for the user's answers, the browser and the download list:
// they record what the program would show, open or report, and answer as
// the test says. Each installs itself while it lives.
#ifndef CLIP_TEST_RECORDERS_H
#define CLIP_TEST_RECORDERS_H

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "core/browser_launcher.h"
#include "core/user_messages.h"
#include "download_report_event.h"
#include "tasks/download_worker.h"

namespace testsupport {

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

  bool Offer(const wxString& text, const wxString& caption,
             const wxString& action, wxWindow* parent) override {
    offered.push_back({text, caption, 0, parent});
    offeredActions.push_back(action);
    if (onConfirm) onConfirm();
    return takeOffer;
  }

  std::vector<Shown> told;
  std::vector<Shown> asked;
  std::vector<Shown> offered;
  std::vector<wxString> offeredActions;
  int answer = wxID_OK;
  bool takeOffer = false;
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
  bool OpenFile(const wxString& path) override {
    openedFiles.push_back(path);
    return true;
  }

  std::vector<wxString> opened;
  std::vector<wxString> openedFiles;
};

// The texts of what was shown or asked, in order.
inline std::vector<wxString> TextsOf(const std::vector<Shown>& shown) {
  std::vector<wxString> texts;
  for (const Shown& one : shown) texts.push_back(one.text);
  return texts;
}

// Stands in for the download list: keeps every report that the
// download threads queue to it; the ends of threads are counted apart.
class RecordedReports : public wxEvtHandler {
 public:
  struct Report {
    int kind;
    std::uint64_t downloaded;
    std::uint64_t total;
    wxString text;
    wxString taskId;
  };

  RecordedReports() {
    Bind(EVT_DOWNLOAD_REPORT, &RecordedReports::OnRender, this);
  }

  int Count(int kind) const {
    int count = 0;
    for (const Report& report : reports) count += report.kind == kind;
    return count;
  }
  bool Has(int kind) const { return Count(kind) > 0; }

  std::vector<Report> reports;
  std::set<wxString> tasks;
  int threadsEnded = 0;

 private:
  void OnRender(DownloadReportEvent& event) {
    if (event.kind == kReportThreadEnded) {
      ++threadsEnded;
      return;
    }
    reports.push_back({event.kind, event.downloaded, event.total,
                       event.GetString(), event.taskId});
    tasks.insert(event.taskId);
  }
};

}  // namespace testsupport

#endif
