// A check of a followed feed as the program runs it, in the real classes:
// the subscription knows every episode but the newest COUNT, the download
// list shows the tasks; the time until those tasks are queued, the
// window's answer meanwhile (the lag of a 10 ms timer) and the memory at
// the end.
//   bench_subscription_check FEED_URL EPISODES NEW OUTPUT_FOLDER
// The feed's episodes have the guids e1..eEPISODES.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/app_util.h"
#include "core/window_ids.h"
#include "download/select_window_download.h"
#include "subscriptions/subscriptions.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/task_manager.h"
#include "window/base/image_util.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

// The program's peak and present resident memory, in MiB.
std::string Memory() {
  std::ifstream status("/proc/self/status");
  std::string line, peak, now;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) peak = line.substr(6);
    if (line.rfind("VmRSS:", 0) == 0) now = line.substr(6);
  }
  const auto mib = [](const std::string& kb) {
    return std::to_string(std::atol(kb.c_str()) / 1024) + " MiB";
  };
  return "peak " + mib(peak) + ", at the end " + mib(now);
}

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc != 5) {
      std::fprintf(stderr,
                   "usage: bench_subscription_check FEED EPISODES NEW "
                   "OUTPUT_FOLDER\n");
      return false;
    }
    ImageUtil::UseTheme(AppUtil::GetThemeArchivePath());
    const wxString feed = argv[1];
    const long episodes = std::atol(argv[2]);
    newCount_ = std::atol(argv[3]);
    const wxString output = argv[4];
    config_ = std::make_unique<DomainConfig>(output + "/tasks.cfg");
    tasks_ = std::make_unique<TaskManager>(*config_, proxy_);
    // The tasks are only queued: none may start and compete.
    tasks_->SetLimits({1, 0});
    archive_ = std::make_unique<DownloadArchive>(output + "/archive.txt");
    SubscriptionFile file;
    Subscription known;
    known.address = feed;
    known.folder = output;
    known.listedBefore = true;
    known.lastCheck = 1;
    for (long n = newCount_ + 1; n <= episodes; ++n) {
      known.known.insert("generic e" + std::to_string(n));
    }
    file.subscriptions.push_back(known);
    SaveSubscriptions(output + "/subscriptions.xml", file);
    subscriptions_ = std::make_unique<Subscriptions>(
        output + "/subscriptions.xml", *tasks_, *archive_, *config_, proxy_);
    frame_ = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0),
                         wxSize(660, 520));
    list_ = new SelectWindowDOWNLOAD(*tasks_, new wxBitmap(640, 500), frame_,
                                     WindowId::kDownloadList, wxPoint(0, 0),
                                     wxSize(640, 500), 0);
    list_->AddColumns();
    frame_->Show();
    timer_.Bind(wxEVT_TIMER, &BenchApp::OnTick, this);
    CallAfter([this] {
      start_ = Clock::now();
      lastTick_ = start_;
      timer_.Start(10);
      subscriptions_->CheckNow();
    });
    return true;
  }

 private:
  void OnTick(wxTimerEvent&) {
    const auto now = Clock::now();
    lags_.push_back(
        std::chrono::duration<double, std::milli>(now - lastTick_).count() -
        10.0);
    lastTick_ = now;
    if (tasks_->Count() < newCount_ || subscriptions_->IsChecking()) return;
    timer_.Stop();
    std::sort(lags_.begin(), lags_.end());
    std::printf(
        "check until %d tasks are queued: %.0f ms; timer lag p50 %.1f ms p99 "
        "%.1f ms max %.1f ms\n",
        tasks_->Count(), MillisecondsSince(start_), lags_[lags_.size() / 2],
        lags_[lags_.size() * 99 / 100], lags_.back());
    std::printf("  result \"%s\"; memory %s\n",
                subscriptions_->List()[0].result.utf8_string().c_str(),
                Memory().c_str());
    std::fflush(stdout);
    std::_Exit(0);
  }

  std::unique_ptr<DomainConfig> config_;
  SessionProxy proxy_;
  std::unique_ptr<TaskManager> tasks_;
  std::unique_ptr<DownloadArchive> archive_;
  std::unique_ptr<Subscriptions> subscriptions_;
  wxFrame* frame_ = nullptr;
  SelectWindowDOWNLOAD* list_ = nullptr;
  int newCount_ = 0;
  wxTimer timer_;
  std::vector<double> lags_;
  Clock::time_point start_, lastTick_;
};

}  // namespace

wxIMPLEMENT_APP(BenchApp);
