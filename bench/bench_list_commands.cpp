// Times the download list's commands on a long list, in the real window:
// filling it with stored tasks as at start-up, Select All + Delete (the
// question answered with OK) and Clear All, each until the event loop runs
// again.
//   bench_list_commands COUNT [ROUNDS]
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/app_util.h"
#include "core/user_messages.h"
#include "core/window_ids.h"
#include "download/select_window_download.h"
#include "tasks/domain_config.h"
#include "tasks/task_manager.h"
#include "window/base/image_util.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers each question at once, so that no modal box stops the timed commands. Confirm and
// MessageBox return different constants, wxID_OK and wxOK, and an offer is declined.
class AnswerOk : public UserMessages {
 public:
  int MessageBox(const wxString&, const wxString&, long, wxWindow*) override {
    return wxOK;
  }
  int Confirm(const wxString&, const wxString&, long, wxWindow*) override {
    return wxID_OK;
  }
  bool Offer(const wxString&, const wxString&, const wxString&,
             wxWindow*) override {
    return false;
  }
};

std::vector<TaskInfo> FinishedTasks(int count, const wxString& folder) {
  std::vector<TaskInfo> tasks;
  for (int i = 0; i < count; ++i) {
    // The number in the name and the address makes each task different from the others.
    TaskInfo task{wxString::Format("Clip %d", i),
                  wxString::Format("http://127.0.0.1:9/f.bin?n=%d", i),
                  "640x360 mp4",
                  ".mp4",
                  folder,
                  "100:Finished"};
    tasks.push_back(task);
  }
  return tasks;
}

// Takes a copy, so the caller's times keep their order. With an even count the upper of the two
// middle values is returned: 1, 2, 3, 4 gives index 2, which is 3. The vector must hold at least
// one value.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc < 2) {
      std::fprintf(stderr, "usage: bench_list_commands COUNT [ROUNDS]\n");
      return false;
    }
    count_ = wxAtoi(argv[1]);
    rounds_ = argc > 2 ? wxAtoi(argv[2]) : 5;
    // Messages go to the terminal, not into boxes that wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    ImageUtil::UseTheme(AppUtil::GetThemeArchivePath());
    UserMessages::Install(&answers_);
    folder_ = wxFileName::CreateTempFileName("clip-bench");
    // CreateTempFileName has already made a file of this name; it must go before a folder can take
    // its place.
    wxRemoveFile(folder_);
    wxMkdir(folder_);
    // Runs once the main loop has started, after OnInit has returned, so the first round is timed
    // under a live event loop.
    CallAfter([this] { Round(); });
    return true;
  }

  int OnExit() override {
    // answers_ is a member of the app, so its pointer is withdrawn here, before the app and the
    // member are destroyed.
    UserMessages::Install(nullptr);
    wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
    return 0;
  }

 private:
  // Runs step, then measures until the event loop has come round.
  void Time(std::vector<double>& into, const std::function<void()>& step,
            const std::function<void()>& next) {
    const Clock::time_point start = Clock::now();
    step();
    // into is captured by reference and filled later, so it has to be a member and not a local of
    // the caller; next is copied for the same reason. step has finished by now and needs no copy.
    CallAfter([this, start, &into, next] {
      into.push_back(
          std::chrono::duration<double>(Clock::now() - start).count());
      next();
    });
  }

  void Round() {
    // fill_ gets one time per round and so doubles as the round counter: with 5 rounds the sixth
    // call finds 5 times and reports.
    if (static_cast<int>(fill_.size()) == rounds_) return Report();
    // A file left by the round before would add its tasks to this round's.
    if (wxFileExists(folder_ + "/tasks.cfg"))
      wxRemoveFile(folder_ + "/tasks.cfg");
    config_ = std::make_unique<DomainConfig>(folder_ + "/tasks.cfg");
    // Storing and loading the tasks happens before the clock starts; only Restore, called in Fill,
    // is timed.
    config_->AddTasks(FinishedTasks(count_, folder_));
    config_->Load();
    tasks_ = std::make_unique<TaskManager>(*config_, proxy_);
    frame_ = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0),
                         wxSize(660, 520));
    list_ = new SelectWindowDOWNLOAD(*tasks_, new wxBitmap(640, 500), frame_,
                                     WindowId::kDownloadList, wxPoint(0, 0),
                                     wxSize(640, 500), 0);
    list_->AddColumns();
    frame_->Show();
    Time(
        fill_, [this] { Fill(); }, [this] { DeleteAll(); });
  }

  void Fill() {
    tasks_->Restore();
    // Paints what is invalid now, so that drawing counts in the step's time. The qualified name
    // calls wxWindow's own version, whatever the list class declares.
    list_->wxWindow::Update();
  }

  void DeleteAll() {
    Time(
        delete_,
        [this] {
          list_->RunCommand(ListCommand::kSelectAll);
          list_->RunCommand(ListCommand::kDelete);
          list_->wxWindow::Update();
        },
        [this] { EndRound(); });
  }

  void EndRound() {
    // Only reports the failure: the round's times are kept and the next round still runs.
    if (list_->GetRowCount() != 0 || !config_->IsUsable()) {
      std::fprintf(stderr, "the list was not emptied\n");
    }
    // The list goes before the tasks it shows.
    delete frame_;
    // The manager was built on *config_, which the next Round replaces, so it has to go first.
    tasks_.reset();
    CallAfter([this] { Round(); });
  }

  void Report() {
    std::printf(
        "%d tasks, median of %d: fill %.3f s; select all + delete %.3f s\n",
        count_, rounds_, Median(fill_), Median(delete_));
    ExitMainLoop();
  }

  int count_ = 0, rounds_ = 0;
  wxString folder_;
  AnswerOk answers_;
  // Members are destroyed in reverse order, so tasks_ goes before proxy_ and config_, which it was
  // built on.
  std::unique_ptr<DomainConfig> config_;
  SessionProxy proxy_;
  std::unique_ptr<TaskManager> tasks_;
  wxFrame* frame_ = nullptr;
  SelectWindowDOWNLOAD* list_ = nullptr;
  std::vector<double> fill_, delete_;
};

}  // namespace

wxIMPLEMENT_APP(BenchApp);
