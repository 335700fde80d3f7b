// A long playlist as New Task meets it, in the real window classes: the
// analysis through yt-dlp (its -j lines counted as they come), the
// Playlist dialog built and shown with every video, and the tasks added
// to the download list in one save. Throughout, the lag of a 10 ms timer
// says how the window answers.
//   bench_playlist_window PLAYLIST_URL OUTPUT_FOLDER
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/app_util.h"
#include "core/window_ids.h"
#include "dialogs/info_dialog.h"
#include "download/select_window_download.h"
#include "intake/analysis_run.h"
#include "intake/video_info_event.h"
#include "playlist_dialog.h"
#include "tasks/domain_config.h"
#include "tasks/playlist_tasks.h"
#include "tasks/program_settings.h"
#include "tasks/task_manager.h"
#include "tasks/tool_check.h"
#include "tasks/ytdlp_runner.h"
#include "window/base/image_util.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

// The lags of one phase, as the timer saw them.
struct Phase {
  const char* name;
  std::vector<double> lags;

  void Print(double milliseconds) {
    std::sort(lags.begin(), lags.end());
    if (lags.empty()) lags.push_back(0);
    std::printf("%s: %.0f ms; timer lag p50 %.1f ms p99 %.1f ms max %.1f ms\n",
                name, milliseconds, lags[lags.size() / 2],
                lags[lags.size() * 99 / 100], lags.back());
  }
};

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc != 3) {
      std::fprintf(stderr, "usage: bench_playlist_window URL OUTPUT_FOLDER\n");
      return false;
    }
    ImageUtil::UseTheme(AppUtil::GetThemeArchivePath());
    address_ = argv[1];
    output_ = argv[2];
    config_ = std::make_unique<DomainConfig>(output_ + "/tasks.cfg");
    tasks_ = std::make_unique<TaskManager>(*config_, proxy_);
    frame_ = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0),
                         wxSize(660, 520));
    list_ = new SelectWindowDOWNLOAD(*tasks_, new wxBitmap(640, 500), frame_,
                                     WindowId::kDownloadList, wxPoint(0, 0),
                                     wxSize(640, 500), 0);
    list_->AddColumns();
    // The tasks are only added: none may start and compete.
    tasks_->SetLimits({1, 0});
    frame_->Show();
    tall_.reset(ImageUtil::NewBitmap(kTallDialogPicture, wxBITMAP_TYPE_PNG));
    receiver_.Bind(EVT_VIDEO_INFO, &BenchApp::OnVideoInfo, this);
    timer_.Bind(wxEVT_TIMER, &BenchApp::OnTick, this);
    CallAfter([this] {
      phaseStart_ = Clock::now();
      lastTick_ = phaseStart_;
      timer_.Start(10);
      analysis_.Start(address_, true);
    });
    return true;
  }

 private:
  void OnTick(wxTimerEvent&) {
    const auto now = Clock::now();
    phase_->lags.push_back(
        std::chrono::duration<double, std::milli>(now - lastTick_).count() -
        10.0);
    lastTick_ = now;
  }

  void OnVideoInfo(CjxGetVideoInfoCommandEvent& event) {
    if (event.state == CjxGetVideoInfoCommandEvent::kListing) {
      listed_ = event.listed;
    }
    if (event.state != CjxGetVideoInfoCommandEvent::kResult) return;
    if (!event.playlist) {
      std::fprintf(stderr, "not a playlist\n");
      std::exit(1);
    }
    playlist_ = *event.playlist;
    title_ = event.title;
    analysing_.Print(MillisecondsSince(phaseStart_));
    std::printf("  %zu videos listed; the last report said %zu\n",
                playlist_.entries.size(), listed_);
    CallAfter(&BenchApp::ShowDialog);
  }

  // The dialog as New Task opens it; the window's lag in the second after.
  void ShowDialog() {
    phase_ = &showing_;
    phaseStart_ = Clock::now();
    dialog_ = std::make_unique<PlaylistDialog>(title_, playlist_, output_,
                                               DownloadOptions(), proxy_.Get());
    dialog_->Create(new wxBitmap(*tall_), frame_, wxID_ANY, "Playlist");
    dialog_->Show();
    const double built = MillisecondsSince(phaseStart_);
    wxTimer* settle = new wxTimer();
    settle->Bind(wxEVT_TIMER, [this, built, settle](wxTimerEvent&) {
      showing_.Print(built);
      delete settle;
      AddTasks();
    });
    settle->StartOnce(1000);
  }

  void AddTasks() {
    phase_ = &adding_;
    phaseStart_ = Clock::now();
    const wxString folder = MakePlaylistFolder(output_, title_);
    tasks_->AddNewTasks(PlaylistTasks(playlist_.entries, Quality::kBest,
                                      FfmpegAvailable(), folder));
    const double added = MillisecondsSince(phaseStart_);
    wxTimer* settle = new wxTimer();
    settle->Bind(wxEVT_TIMER, [this, added](wxTimerEvent&) {
      adding_.Print(added);
      std::fflush(stdout);
      // The list's one download would be waited for on a normal exit.
      std::_Exit(0);
    });
    settle->StartOnce(1000);
  }

  wxString address_, output_, title_;
  std::unique_ptr<DomainConfig> config_;
  SessionProxy proxy_;
  std::unique_ptr<TaskManager> tasks_;
  wxFrame* frame_ = nullptr;
  SelectWindowDOWNLOAD* list_ = nullptr;
  std::unique_ptr<wxBitmap> tall_;
  std::unique_ptr<PlaylistDialog> dialog_;
  wxEvtHandler receiver_;
  ProgramSettings settings_;
  ToolCheck tools_{settings_};
  AnalysisRun analysis_{&receiver_, proxy_, tools_};
  YtdlpPlaylist playlist_;
  std::size_t listed_ = 0;
  wxTimer timer_;
  Phase analysing_{"analysis by yt-dlp until the videos are read", {}};
  Phase showing_{"Playlist dialog built, then shown for 1 s", {}};
  Phase adding_{"tasks made and added to the list, then 1 s", {}};
  Phase* phase_ = &analysing_;
  Clock::time_point phaseStart_, lastTick_;
};

}  // namespace

wxIMPLEMENT_APP(BenchApp);
