// Runs many downloads at once in the real download list and measures how
// responsive the event loop stays: the lag of a 10 ms timer, the GUI
// thread's CPU time, and the wall time of all transfers.
//   bench_download_list BASE_URL COUNT FILE_BYTES OUTPUT_FOLDER
//     [ytdlp|ytdlp-alone]
// BASE_URL/fileN.bin (N = 0 .. COUNT-1) are the files to fetch; with
// "ytdlp", yt-dlp tasks fetch them through the pages BASE_URL/pageN.html
// (their files through the engine), with "ytdlp-alone" yt-dlp downloads
// them by itself.
#include <time.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/app_util.h"
#include "core/window_ids.h"
#include "download/select_window_download.h"
#include "tasks/domain_config.h"
#include "tasks/task_manager.h"
#include "window/base/image_util.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the calling thread alone, so work done on other threads stays out. Just the difference
// between two readings taken on the same thread means anything.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// OnInit builds the list and its task manager, Start queues the downloads, OnTick samples the
// timer until the manager is idle, and Report prints the figures before the loop ends.
class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    // argc includes the program's name: 5 means the four required arguments, 6 adds the mode.
    // Returning false ends the program without entering the event loop.
    if (argc != 5 &&
        !(argc == 6 && (argv[5] == "ytdlp" || argv[5] == "ytdlp-alone"))) {
      std::fprintf(stderr,
                   "usage: bench_download_list BASE COUNT BYTES DIR "
                   "[ytdlp|ytdlp-alone]\n");
      return false;
    }
    // Set for both mode words, so "ytdlp-alone" turns on both flags.
    ytdlp_ = argc == 6;
    ytdlpAlone_ = argc == 6 && argv[5] == "ytdlp-alone";
    ImageUtil::UseTheme(AppUtil::GetThemeArchivePath());
    base_ = argv[1];
    count_ = wxAtoi(argv[2]);
    argv[3].ToLongLong(&bytes_);
    output_ = argv[4];
    config_ = new DomainConfig(output_ + "/tasks.cfg");
    tasks_ = new TaskManager(*config_, proxy_);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0),
                              wxSize(660, 520));
    list_ = new SelectWindowDOWNLOAD(*tasks_, new wxBitmap(640, 500), frame,
                                     WindowId::kDownloadList, wxPoint(0, 0),
                                     wxSize(640, 500), 0);
    list_->AddColumns();
    frame->Show();
    timer_.Bind(wxEVT_TIMER, &BenchApp::OnTick, this);
    // Puts the work off until the event loop runs, which the timer needs for its ticks and
    // ExitMainLoop needs to have something to end.
    CallAfter([this] { Start(); });
    return true;
  }

 private:
  void Start() {
    // Both clocks start before the tasks are built, so the cost of adding them to the list counts
    // in the wall time and the CPU time.
    start_ = Clock::now();
    cpuStart_ = ThreadCpuSeconds();
    std::vector<TaskInfo> tasks;
    for (int i = 0; i < count_; ++i) {
      const wxString name = wxString::Format("file%d", i);
      const wxString page =
          ytdlp_ ? wxString::Format("%s/page%d.html", base_, i) : wxString();
      const wxString format = ytdlp_ ? "0/best" : "";
      // For i = 3 this is BASE_URL/page3.html in the yt-dlp modes and BASE_URL/file3.bin
      // otherwise.
      const wxString url = ytdlp_ ? page : base_ + "/" + name + ".bin";
      TaskInfo task{name, url, "", ".bin", output_, ""};
      task.page = page;
      task.format = format;
      task.options.ownDownloader = ytdlpAlone_;
      tasks.push_back(task);
    }
    tasks_->AddNewTasks(tasks);
    // Taken after AddNewTasks, so the time spent adding the tasks does not show up as the first
    // tick's lag.
    lastTick_ = Clock::now();
    timer_.Start(10);
  }

  void OnTick(wxTimerEvent&) {
    const auto now = Clock::now();
    // Ticks 14 ms apart give a lag of 4 ms; one that comes early gives a negative lag.
    lags_.push_back(
        std::chrono::duration<double, std::milli>(now - lastTick_).count() -
        10.0);
    lastTick_ = now;
    // Tested after the lag is stored, so Report has at least one to index.
    if (!tasks_->IsIdle()) return;
    timer_.Stop();
    Report(now);
    ExitMainLoop();
  }

  void Report(Clock::time_point end) {
    const double seconds = std::chrono::duration<double>(end - start_).count();
    const double cpu = ThreadCpuSeconds() - cpuStart_;
    // 100 files of 10485760 bytes make 1000 MiB, about 0.98 GiB.
    const double gib = static_cast<double>(bytes_) * count_ / (1 << 30);
    std::sort(lags_.begin(), lags_.end());
    // With 200 lags this is index 198 of the sorted values; the integer division keeps it below
    // the size.
    const double p99 = lags_[lags_.size() * 99 / 100];
    std::printf(
        "%d downloads of %lld bytes: %.2f s, %.1f MiB/s; timer lag p50 %.1f ms "
        "p99 %.1f ms max %.1f ms; GUI thread CPU %.2f s = %.2f s per GiB\n",
        count_, bytes_, seconds, gib * 1024 / seconds, lags_[lags_.size() / 2],
        p99, lags_.back(), cpu, cpu / gib);
  }

  wxString base_, output_;
  bool ytdlp_ = false;
  bool ytdlpAlone_ = false;
  int count_ = 0;
  long long bytes_ = 0;
  DomainConfig* config_ = nullptr;
  SessionProxy proxy_;
  TaskManager* tasks_ = nullptr;
  SelectWindowDOWNLOAD* list_ = nullptr;
  wxTimer timer_;
  Clock::time_point start_, lastTick_;
  double cpuStart_ = 0;
  std::vector<double> lags_;
};

}  // namespace

wxIMPLEMENT_APP(BenchApp);
