// Times finding a task in a long list, in the real window: a key typed
// into the search (the list shown again, redrawn), a sort by size, a filter
// switched, and one frame of a live resize (the face grown to the size, its
// outline, the list placed and redrawn), against a plain redraw of the same
// list as it was before any of them.
//   bench_list_finding COUNT [ROUNDS]
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench_timing.h"
#include "core/app_util.h"
#include "core/window_ids.h"
#include "download/select_window_download.h"
#include "tasks/domain_config.h"
#include "tasks/task_manager.h"
#include "window/base/face_stretch.h"
#include "window/base/image_util.h"
#include "window/base/window_shape.h"

namespace {

using bench::Clock;
using bench::Milliseconds;

// Tasks in every state, of many sizes and names.
std::vector<TaskInfo> StoredTasks(int count, const wxString& folder) {
  // The two indexes give 64 pairs of words before they repeat. Task 77 takes words 5 and 1 and
  // becomes "lesson lighthouse clip 77".
  const char* const words[] = {"harbour", "lighthouse", "quay", "dawn",
                               "concert", "lesson",     "city", "mountain"};
  std::vector<TaskInfo> tasks;
  for (int i = 0; i < count; ++i) {
    TaskInfo task{
        wxString::Format("%s %s clip %d", words[i % 8], words[(i / 8) % 8], i),
        wxString::Format("http://127.0.0.1:9/f.bin?n=%d", i),
        "640x360 mp4",
        ".mp4",
        folder,
        i % 3 == 0 ? "100:Finished" : "45:12.3MB / 27.5MB"};
    // The multiplication scatters the sizes, so that sorting has rows to move: task 1 gets
    // 7919000, task 13 gets 2947000 (102947 % 100000 * 1000).
    task.size = wxString::Format("%d", (i * 7919) % 100000 * 1000);
    // Finished tasks, the multiples of 3, get no failure: 7, 14 and 28 fail, 21 does not.
    if (i % 7 == 0 && i % 3 != 0) task.failure = "The server answered 404.";
    // Days run from 01 to 28 and then start again, so the date is always a valid one.
    task.added = wxString::Format("2026-12-%02dT10:00:00Z", 1 + i % 28);
    tasks.push_back(task);
  }
  return tasks;
}

// Sorts its own copy and picks by position: of 200 values, 99 percent is index 198. For 100
// percent the index would be one past the end, so it is held to the last value, the maximum.
double Percentile(std::vector<double> values, int percent) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc < 2) {
      std::fprintf(stderr, "usage: bench_list_finding COUNT [ROUNDS]\n");
      return false;
    }
    count_ = wxAtoi(argv[1]);
    rounds_ = argc > 2 ? wxAtoi(argv[2]) : 5;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    ImageUtil::UseTheme(AppUtil::GetThemeArchivePath());
    folder_ = wxFileName::CreateTempFileName("clip-bench");
    wxRemoveFile(folder_);
    wxMkdir(folder_);
    config_ = std::make_unique<DomainConfig>(folder_ + "/tasks.cfg");
    config_->AddTasks(StoredTasks(count_, folder_));
    config_->Load();
    tasks_ = std::make_unique<TaskManager>(*config_, proxy_);
    // The tasks are restored once, before the list exists; the rounds all work on this same list,
    // and filling it is not part of the times.
    tasks_->Restore();
    face_ = ImageUtil::LoadBitmap("image/screen1.png", wxBITMAP_TYPE_PNG);
    frame_ = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0),
                         face_.GetLogicalSize());
    list_ = new SelectWindowDOWNLOAD(*tasks_, new wxBitmap(640, 352), frame_,
                                     WindowId::kDownloadList, wxPoint(10, 156),
                                     wxSize(640, 352), 0);
    list_->AddColumns();
    frame_->Show();
    // Leaves the measuring to the running main loop, which ExitMainLoop in Measure can then end.
    CallAfter([this] { Measure(); });
    return true;
  }

  int OnExit() override {
    wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
    return 0;
  }

 private:
  // step's time until the list is redrawn.
  double Time(const std::function<void()>& step) {
    // Works without returning to the event loop. Refresh marks the whole grid as invalid, so each
    // step pays for a full redraw even if it changed little, and the two Update calls paint before
    // the clock is read. That makes the steps comparable with the empty one.
    const Clock::time_point start = Clock::now();
    step();
    list_->GetGrid()->Refresh();
    list_->GetGrid()->Update();
    list_->wxWindow::Update();
    return Milliseconds(Clock::now() - start);
  }

  void Measure() {
    std::vector<double> redraw, typed, sorted, filtered, resized;
    // The first stored name that contains this whole text is number 7704, "harbour dawn clip
    // 7704".
    const wxString search = "harbour dawn clip 77";
    for (int round = 0; round < rounds_; ++round) {
      // An empty step costs just the redraw, the base to compare the other times with.
      redraw.push_back(Time([] {}));
      // One call for each of the 20 characters typed, then 20 more as they are deleted again: 40
      // times per round.
      for (size_t typedSoFar = 1; typedSoFar <= search.size(); ++typedSoFar) {
        typed.push_back(
            Time([&] { list_->ShowWords(search.Left(typedSoFar)); }));
      }
      // Counts down to 1 and passes left - 1, so the unsigned counter never goes below zero. The
      // last call searches for no text, which ends the search before the sorts.
      for (size_t left = search.size(); left > 0; --left) {
        typed.push_back(Time([&] { list_->ShowWords(search.Left(left - 1)); }));
      }
      sorted.push_back(Time([&] {
        list_->SortBy({TaskColumn::kSize, false});
      }));
      sorted.push_back(Time([&] { list_->SortBy({TaskColumn::kSize, true}); }));
      // Not timed: puts the default order back, so that the filters are not measured on a list
      // sorted by size.
      list_->SortBy(TaskSort());
      // kAll comes last, so that the resize and the next round have the whole list again.
      for (TaskShown state :
           {TaskShown::kActive, TaskShown::kPaused, TaskShown::kFinished,
            TaskShown::kFailed, TaskShown::kAll}) {
        filtered.push_back(Time([&] { list_->ShowState(state); }));
      }
      for (int step = 0; step < 40; ++step) {
        resized.push_back(Time([&] { ResizeFrame(step); }));
      }
    }
    // Sorting gives just two times per round, so its maximum is printed in place of a 99th
    // percentile.
    std::printf(
        "%d tasks, %d rounds (ms):\n"
        "  redraw of the list      median %.2f  p99 %.2f\n"
        "  key typed in the search median %.2f  p99 %.2f\n"
        "  sort by size            median %.2f  max %.2f\n"
        "  filter switched         median %.2f  p99 %.2f\n"
        "  live resize, per frame  median %.2f  p99 %.2f\n",
        count_, rounds_, bench::Median(redraw), Percentile(redraw, 99),
        bench::Median(typed), Percentile(typed, 99), bench::Median(sorted),
        Percentile(sorted, 100), bench::Median(filtered),
        Percentile(filtered, 99), bench::Median(resized),
        Percentile(resized, 99));
    // Deleting the frame also deletes the list, its child, which must not outlive the tasks it
    // shows.
    delete frame_;
    tasks_.reset();
    ExitMainLoop();
  }

  // One frame of a drag from 660 x 520 towards 1900 x 1000: the face grown,
  // its outline, the list placed on its piece.
  void ResizeFrame(int step) {
    // Each frame starts from the original face and not from the last frame, so rounding cannot add
    // up. Step 0 is the natural size; step 39, the last, adds 1209 x 468.
    const wxSize smallest = face_.GetLogicalSize();
    const wxSize size = smallest + wxSize(step * 31, step * 12);
    const wxPoint stretch(330, 330);
    const wxBitmap face = StretchFace(face_, size, stretch);
    const wxSize grow = size - smallest;
    frame_->SetShape(StretchRegion(ShapeOf(face_), stretch, grow));
    frame_->SetSize(size);
    // The list's place goes through the same stretch point and growth as the face; GetSubBitmap
    // needs a rectangle that lies inside the stretched picture.
    const wxRect rect = StretchRect(wxRect(10, 156, 640, 352), stretch, grow);
    list_->Place(new wxBitmap(face.GetSubBitmap(rect)), rect);
  }

  int count_ = 0, rounds_ = 0;
  wxString folder_;
  std::unique_ptr<DomainConfig> config_;
  SessionProxy proxy_;
  std::unique_ptr<TaskManager> tasks_;
  wxBitmap face_;
  wxFrame* frame_ = nullptr;
  SelectWindowDOWNLOAD* list_ = nullptr;
};

}  // namespace

wxIMPLEMENT_APP(BenchApp);
