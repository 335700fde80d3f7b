// The tool keeper against a signed release tree on loopback:
//  1. from nothing to the first analysis result of an HTML5 page, with the
//     install of yt-dlp;
//  2. the check that finds the kept copy current, and what starting the
//     daily check costs the GUI thread at start-up, against a start that
//     does not check;
//  3. the lag of a 10 ms GUI timer while the update dialog downloads a
//     40 MB file slowly.
//   bench_keeper [ROUNDS]
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "bench_timing.h"
#include "core/app_util.h"
#include "keeper/tool_keeper.h"
#include "release_tree.h"
#include "tasks/program_settings.h"
#include "tasks/tool_check.h"
#include "tasks/tool_settings.h"
#include "tasks/ytdlp_runner.h"
#include "temp_dir.h"
#include "tool_update_dialog.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::Median;
using bench::Milliseconds;

// Wall time in milliseconds of one call, run on the calling thread. Results come back through what
// the work captures by reference.
double Time(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return Milliseconds(Clock::now() - start);
}

// Runs three measurements one after another on the GUI thread, against a server in the same
// process. They share the kept tools folder, the settings and the published releases, so each
// starts from what the one before left behind.
class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    rounds_ = argc > 1 ? wxAtoi(argv[1]) : 5;
    // With no rounds there would be no times to take a median of.
    if (rounds_ < 1) return false;
    // Made before the settings and the tool check, so that these find the temporary home in place.
    home_ = std::make_unique<testsupport::TempHome>();
    settings_ = std::make_unique<ProgramSettings>();
    tools_ = std::make_unique<ToolCheck>(*settings_);
    noTools_ = std::make_unique<testsupport::TempDir>();
    // PATH names just a fresh temporary folder, so programs installed on the machine are not found
    // through it.
    path_ = std::make_unique<testsupport::ScopedEnv>("PATH",
                                                     noTools_->Path().string());
    server_ = std::make_unique<fixture::Server>();
    signer_ = std::make_unique<releasetest::Signer>();
    host_ = std::make_unique<releasetest::ReleaseHost>(*server_, *signer_);
    releasetest::PublishYtdlp(*server_, *signer_, "2026.12.01",
                              releasetest::ReleasedYtdlp());
    server_->AddFile("/media/clip.mp4", fixture::MakeContent(1'000'000, 3),
                     "video/mp4");
    server_->AddFile("/html5",
                     "<html><head><title>Bench</title></head><body><video>"
                     "<source src=\"/media/clip.mp4\" type=\"video/mp4\">"
                     "</video></body></html>",
                     "text/html");
    frame_ = new wxFrame(nullptr, wxID_ANY, "bench");
    frame_->Show();
    CallAfter([this] { Run(); });
    return true;
  }

 private:
  void Run() {
    // The order matters: the first step leaves an installed copy that the second finds current,
    // and the third publishes a newer version, which would make that copy outdated if it ran
    // earlier.
    FromNothingToFirstAnalysis();
    CurrentCheck();
    TimerLagDuringAnUpdate();
    frame_->Destroy();
    ExitMainLoop();
  }

  void FromNothingToFirstAnalysis() {
    std::vector<double> installs, analyses;
    for (int round = 0; round < rounds_; ++round) {
      const std::string folder = KeptToolsDir();
      // Emptied in each round, so every install starts from nothing and not from the copy of the
      // round before.
      fs::remove_all(fs::u8path(folder));
      InstallRequest request;
      request.folder = KeptToolsDir();
      InstallResult installed;
      installs.push_back(Time([&] { installed = InstallYtdlp(request); }));
      YtdlpAnalysis analysis;
      analyses.push_back(Time([&] {
        analysis = AnalyseWithYtdlp(
            server_->BaseUrl() + "/html5", {}, [] { return false; },
            kAnalysisTimeLimit);
      }));
      // A failed round ends this measurement without a median, as its times would not describe a
      // full install and analysis. The other two measurements still run.
      if (installed.status != InstallStatus::kInstalled ||
          analysis.info.choices.empty()) {
        std::printf("round %d failed: %s %s\n", round,
                    installed.problem.c_str(), analysis.error.c_str());
        return;
      }
    }
    // The total is the sum of two medians, not the median of the rounds' sums: installs of 100,
    // 200 and 300 ms with analyses of 30, 10 and 50 ms give 200 + 30 = 230, while the sums' median
    // is 210.
    std::printf(
        "from nothing to the first analysis: %.0f ms (install %.0f ms, "
        "analysis %.0f ms), median of %d\n",
        Median(installs) + Median(analyses), Median(installs), Median(analyses),
        rounds_);
  }

  void CurrentCheck() {
    std::vector<double> checks, dueStarts, offStarts, backgrounds;
    for (int round = 0; round < rounds_; ++round) {
      InstallRequest request;
      request.folder = KeptToolsDir();
      // Called directly on this thread, so the figure printed as the background check is the plain
      // cost of the call, without any thread start.
      checks.push_back(Time([&] { InstallYtdlp(request); }));
      // Default settings are put back in each round, because the round before ended with the check
      // turned off.
      settings_->SetTools(ToolSettings());
      const auto start = Clock::now();
      tools_->StartIfDue(ProxySettings());
      dueStarts.push_back(Milliseconds(Clock::now() - start));
      tools_->Stop();
      // Measured from the same start as the line above, so it contains the time of StartIfDue and
      // runs until Stop returns.
      backgrounds.push_back(Milliseconds(Clock::now() - start));
      // The same call is timed with the check turned off, as the baseline for the start-up cost.
      settings_->SetTools({false, YtdlpChannel::kStable, 0});
      offStarts.push_back(Time([&] { tools_->StartIfDue(ProxySettings()); }));
    }
    std::printf(
        "check that finds the copy current: %.0f ms in the background; "
        "GUI thread at start-up: %.2f ms with the check, %.2f ms without "
        "(whole check with Deno's: %.0f ms), median of %d\n",
        Median(checks), Median(dueStarts), Median(offStarts),
        Median(backgrounds), rounds_);
  }

  // Samples a timer on the GUI thread while the dialog runs. Ticks arrive just while events are
  // being dispatched, so a long gap between two of them shows how long the thread was held up.
  void TimerLagDuringAnUpdate() {
    const std::string program = fixture::MakeContent(40'000'000, 9);
    releasetest::PublishYtdlp(*server_, *signer_, "2026.12.09", program);
    fixture::Faults slow;
    // 40,000,000 bytes at this rate take about 5 seconds, enough for some 500 ticks.
    slow.bytesPerSecond = 8'000'000;
    server_->SetFileFaults(
        releasetest::YtdlpPath("2026.12.09", YtdlpAssetName()), slow);
    lags_.clear();
    // Set before the timer starts, so the first tick has a start to measure from.
    lastTick_ = Clock::now();
    // Bound here and not in OnInit, which suits a method run once; a second call would add a
    // second handler and record each tick twice.
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      const auto now = Clock::now();
      lags_.push_back(Milliseconds(now - lastTick_) - 10.0);
      lastTick_ = now;
    });
    timer_.Start(10);
    ToolUpdateOutcome outcome;
    const double seconds =
        Time([&] {
          // Returns when the update is over, so the timer can be stopped and the lags sorted right
          // after it.
          outcome = ToolUpdateDialog::Run(frame_, *tools_, ProxySettings());
        }) /
        1000;
    timer_.Stop();
    // Sorting in place lets the percentiles be read by index: of 500 lags, p50 is index 250, p99
    // index 495 and the maximum the last.
    std::sort(lags_.begin(), lags_.end());
    std::printf(
        "update of a 40 MB file at 8 MB/s: %.1f s (%s); 10 ms timer lag "
        "p50 %.1f ms p99 %.1f ms max %.1f ms over %zu ticks\n",
        seconds, ToolUpdateProblems(outcome).substr(0, 60).c_str(),
        lags_[lags_.size() / 2], lags_[lags_.size() * 99 / 100], lags_.back(),
        lags_.size());
  }

  int rounds_ = 5;
  // Members are destroyed in reverse order, so the home outlasts the rest, PATH's override goes
  // before the folder it names, and the host goes before the signer and server it was built from.
  std::unique_ptr<testsupport::TempHome> home_;
  std::unique_ptr<testsupport::TempDir> noTools_;
  std::unique_ptr<testsupport::ScopedEnv> path_;
  std::unique_ptr<fixture::Server> server_;
  std::unique_ptr<releasetest::Signer> signer_;
  std::unique_ptr<releasetest::ReleaseHost> host_;
  wxFrame* frame_ = nullptr;
  // Made in the bench's own home.
  std::unique_ptr<ProgramSettings> settings_;
  // Declared after the settings it was built from, so it is destroyed before them.
  std::unique_ptr<ToolCheck> tools_;
  wxTimer timer_;
  Clock::time_point lastTick_;
  std::vector<double> lags_;
};

}  // namespace

wxIMPLEMENT_APP(BenchApp);
