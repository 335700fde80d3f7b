// The task manager without any window: adding, naming, the running limit
// and its queue, pause, removal, moves, failures, a restart from the store,
// and what its listeners are told; real downloads from the fixture.
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <vector>

#include "core/app_util.h"
#include "fixture_server.h"
#include "restored_cases.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/task_columns.h"
#include "tasks/task_filter.h"
#include "temp_dir.h"
#include "wait_for.h"

namespace {

using testsupport::WaitFor;

// Every call a listener gets, in order.
struct RecordedListener : TaskListener {
  struct Turn {
    int row;
    TaskTurn turn;
    bool operator==(const Turn& other) const {
      return row == other.row && turn == other.turn;
    }
  };

  void OnTasksAdded(int first, int count) override {
    added.push_back({first, count});
  }
  void OnTasksRemoved(const std::vector<int>& rows) override {
    removed.push_back(rows);
  }
  void OnTasksSwapped(int a, int b) override { swapped.push_back({a, b}); }
  void OnTaskTurn(int row, TaskTurn turn) override {
    turns.push_back({row, turn});
  }
  void OnTaskProgress(int row, const ProgressFigures&) override {
    ++progress[row];
  }
  bool Saw(int row, TaskTurn turn) const {
    for (const Turn& seen : turns) {
      if (seen == Turn{row, turn}) return true;
    }
    return false;
  }

  std::vector<std::pair<int, int>> added, swapped;
  std::vector<std::vector<int>> removed;
  std::vector<Turn> turns;
  std::map<int, int> progress;
};

class TaskManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_ =
        std::make_shared<const std::string>(fixture::MakeContent(200000, 5));
    fixture::Video video;
    video.id = "v";
    video.streams = {{18, "medium", "mp4", content_}};
    server_.AddVideo(video);
    tasks_->AddListener(&listener_);
    tasks_->SetRetryPolicy({0, std::chrono::milliseconds(0)});
  }
  void TearDown() override {
    if (tasks_) tasks_->StopAll();
  }

  TaskInfo Task(const wxString& name, const fixture::Faults& faults = {}) {
    const wxString url =
        server_.StreamUrl("v", 18, faults) + "&signature=SIG0123&task=" + name;
    return TaskInfo{
        name, url, "", ".mp4", wxString::FromUTF8(home_.Path().string()), ""};
  }
  static fixture::Faults Stalled() {
    fixture::Faults stalled;
    stalled.stall = true;
    return stalled;
  }
  std::vector<TaskStatus> Statuses() const {
    std::vector<TaskStatus> statuses;
    for (int row = 0; row < tasks_->Count(); ++row) {
      statuses.push_back(tasks_->At(row)->Status());
    }
    return statuses;
  }
  static std::vector<wxString> StoredNames() {
    DomainConfig read(AppUtil::GetTaskListPath());
    std::vector<wxString> names;
    for (const TaskInfo& task : read.TakeLoadedTasks())
      names.push_back(task.name);
    return names;
  }
  bool WaitAllEnded() {
    return WaitFor("every task ended", [this] {
      for (const TaskStatus status : Statuses()) {
        if (status == TaskStatus::kDownloading ||
            status == TaskStatus::kQueued) {
          return false;
        }
      }
      return tasks_->IsIdle();
    });
  }

  testsupport::TempHome home_;
  fixture::Server server_;
  std::shared_ptr<const std::string> content_;
  DomainConfig store_{AppUtil::GetTaskListPath()};
  SessionProxy proxy_;
  RecordedListener listener_;
  std::unique_ptr<TaskManager> tasks_ =
      std::make_unique<TaskManager>(store_, proxy_);
};

namespace fs = std::filesystem;
using StatusList = std::vector<TaskStatus>;
using Turn = RecordedListener::Turn;

TEST_F(TaskManagerTest, NewTasksAreNamedApartStoredAndQueuedBeyondTheLimit) {
  tasks_->SetLimits({2, 0});
  tasks_->AddNewTasks(std::vector<TaskInfo>(3, Task("Clip", Stalled())));
  ASSERT_EQ(tasks_->Count(), 3);
  // The counter goes with the type; the stored name stays the title.
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(tasks_->At(row)->info.name + tasks_->At(row)->info.type,
              row == 0 ? wxString("Clip") : wxString::Format("Clip(%d)", row));
  }
  EXPECT_EQ(StoredNames(), std::vector<wxString>(3, "Clip"));
  // Copies of one task are tasks of their own.
  EXPECT_NE(tasks_->At(0)->Id(), tasks_->At(1)->Id());
  EXPECT_NE(tasks_->At(1)->Id(), tasks_->At(2)->Id());
  EXPECT_EQ(tasks_->WithId(tasks_->At(2)->Id()), tasks_->At(2));
  EXPECT_EQ(Statuses(),
            (StatusList{TaskStatus::kDownloading, TaskStatus::kDownloading,
                        TaskStatus::kQueued}));
  EXPECT_EQ(listener_.added, (std::vector<std::pair<int, int>>{{0, 3}}));
  EXPECT_EQ(listener_.turns, (std::vector<Turn>{{0, TaskTurn::kStarted},
                                                {1, TaskTurn::kStarted},
                                                {2, TaskTurn::kQueued}}));

  // A paused task's place goes to the queued one once its thread ends.
  tasks_->Pause({0});
  EXPECT_TRUE(listener_.Saw(0, TaskTurn::kPausing));
  ASSERT_TRUE(WaitFor("the queued task runs", [this] {
    return tasks_->At(2)->Status() == TaskStatus::kDownloading;
  }));
  EXPECT_TRUE(listener_.Saw(0, TaskTurn::kPaused));
  EXPECT_EQ(tasks_->CountRunning(), 2);

  // A queued task pauses at once; Space's rule continues only when none
  // of the rows runs.
  tasks_->SetLimits({1, 0});
  tasks_->Start({0});
  EXPECT_EQ(tasks_->At(0)->Status(), TaskStatus::kQueued);
  tasks_->PauseOrContinue({0, 1});
  EXPECT_EQ(Statuses(), (StatusList{TaskStatus::kPause, TaskStatus::kPause,
                                    TaskStatus::kDownloading}));
  tasks_->PauseOrContinue({0, 1});
  EXPECT_EQ(Statuses(), (StatusList{TaskStatus::kQueued, TaskStatus::kQueued,
                                    TaskStatus::kDownloading}));
}

TEST_F(TaskManagerTest, RemovalsAndMovesChangeTheStoreInOneWriteEach) {
  for (const char* name : {"A", "B", "C", "D"}) store_.AddTasks({Task(name)});
  store_.Load();
  tasks_->Restore();
  const std::shared_ptr<TaskControl> removed = tasks_->At(2)->control;
  tasks_->Remove({0, 2});
  EXPECT_TRUE(removed->removed);
  EXPECT_EQ(removed.use_count(), 1);
  EXPECT_EQ(listener_.removed, (std::vector<std::vector<int>>{{0, 2}}));
  EXPECT_EQ(StoredNames(), (std::vector<wxString>{"B", "D"}));
  ASSERT_EQ(tasks_->Count(), 2);
  EXPECT_EQ(tasks_->At(1)->row, 1);
  EXPECT_EQ(tasks_->WithId(tasks_->At(1)->Id()), tasks_->At(1));

  tasks_->MoveDown(0);
  EXPECT_EQ(listener_.swapped, (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(tasks_->At(0)->info.name, "D");
  EXPECT_EQ(tasks_->At(0)->row, 0);
  EXPECT_EQ(StoredNames(), (std::vector<wxString>{"D", "B"}));
  // Past the end nothing moves.
  tasks_->MoveDown(1);
  EXPECT_EQ(listener_.swapped.size(), 1u);
  // Rows outside the list are no tasks; a row named twice goes once.
  tasks_->Remove({5});
  EXPECT_EQ(tasks_->Count(), 2);
  tasks_->Remove({1, 1});
  EXPECT_EQ(listener_.removed.back(), std::vector<int>{1});
  EXPECT_EQ(StoredNames(), std::vector<wxString>{"D"});
  ASSERT_EQ(tasks_->Count(), 1);
  EXPECT_EQ(tasks_->At(0)->info.name, "D");
  EXPECT_EQ(tasks_->At(1), nullptr);
}

// A failed task gives up its place; a restart brings each task back
// finished or paused, none started, and its file is whole. Only the
// finished video is in the record of downloads, and stays there when its
// task goes.
TEST_F(TaskManagerTest, DownloadsEndAndARestartFindsThemAsTheyEnded) {
  DownloadArchive archive(home_.Path().string() + "/archive.txt");
  tasks_->RecordFinishedIn(archive);
  tasks_->SetLimits({1, 0});
  fixture::Faults missing;
  missing.status = 404;
  TaskInfo gone = Task("Gone", missing);
  gone.archive = "generic gone";
  TaskInfo clip = Task("Clip");
  clip.archive = "generic clip";
  tasks_->AddNewTasks({gone, clip});
  EXPECT_EQ(tasks_->ListedArchiveKeys(),
            (std::set<std::string>{"generic clip", "generic gone"}));
  ASSERT_TRUE(WaitAllEnded());
  EXPECT_EQ(Statuses(),
            (StatusList{TaskStatus::kPause, TaskStatus::kFinished}));
  EXPECT_TRUE(listener_.Saw(0, TaskTurn::kFailed));
  EXPECT_TRUE(listener_.Saw(1, TaskTurn::kStarted));
  EXPECT_TRUE(listener_.Saw(1, TaskTurn::kFinished));
  EXPECT_GT(listener_.progress[1], 0);
  EXPECT_EQ(testsupport::ReadFile(home_ / "Clip.mp4"), *content_);
  EXPECT_EQ(archive.Keys(), ArchiveKeys{"generic clip"});

  tasks_.reset();
  DomainConfig restarted(AppUtil::GetTaskListPath());
  TaskManager again(restarted, proxy_);
  again.Restore();
  ASSERT_EQ(again.Count(), 2);
  EXPECT_EQ(again.At(0)->Status(), TaskStatus::kPause);
  EXPECT_EQ(again.At(1)->Status(), TaskStatus::kFinished);
  EXPECT_EQ(again.At(1)->info.name, "Clip");
  EXPECT_EQ(again.At(1)->info.archive, "generic clip");
  EXPECT_TRUE(again.IsIdle());
  again.Remove({0, 1});
  EXPECT_EQ(archive.Keys(), ArchiveKeys{"generic clip"});
}

TEST(RestoredStatus, StoredProgressDecidesWhatComesBackFinished) {
  for (const auto& c : testsupport::kRestoredCases) {
    EXPECT_EQ(RestoredStatus(c.process),
              c.finished ? TaskStatus::kFinished : TaskStatus::kPause)
        << c.process;
  }
}

// The list's states as real downloads end in them: a finished, a failed,
// a stalled (active) and a paused task are each counted once, the failed
// one not as paused; the words typed keep the tasks whose name or address
// holds them all; a started failed task is no longer failed; Remove
// finished takes the finished task alone, in one write, its file staying.
TEST_F(TaskManagerTest, StatesAndWordsFindTheTasksAndFinishedOnesGo) {
  fixture::Faults refused;
  refused.status = 404;
  tasks_->AddNewTasks({Task("Harbour-dawn"), Task("Harbour-dusk", refused)});
  ASSERT_TRUE(WaitAllEnded());
  tasks_->AddNewTasks({Task("Quay", Stalled()), Task("Lighthouse", Stalled())});
  tasks_->Pause({3});
  TaskCounts expected;
  expected.all = 4;
  expected.active = 1;
  expected.paused = 1;
  expected.finished = 1;
  expected.failed = 1;
  EXPECT_TRUE(CountTasks(*tasks_) == expected);
  const struct {
    TaskShown state;
    const char* words;
    std::vector<int> rows;
  } cases[] = {
      {TaskShown::kAll, "", {0, 1, 2, 3}},
      {TaskShown::kActive, "", {2}},
      {TaskShown::kPaused, "", {3}},
      {TaskShown::kFinished, "", {0}},
      {TaskShown::kFailed, "", {1}},
      {TaskShown::kAll, "harbour", {0, 1}},
      {TaskShown::kAll, "  HARBOUR   dusk ", {1}},
      {TaskShown::kAll, "task=quay", {2}},
      {TaskShown::kAll, "harbour quay", {}},
      {TaskShown::kFinished, "dusk", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(ShownRows(*tasks_, c.state, c.words), c.rows);
    EXPECT_EQ(CountTasks(*tasks_).Of(c.state),
              static_cast<int>(ShownRows(*tasks_, c.state, "").size()));
  }

  const wxString reason = tasks_->At(1)->info.failure;
  EXPECT_TRUE(reason.Contains("404")) << reason;
  tasks_->Start({1});
  EXPECT_FALSE(tasks_->At(1)->info.Failed());
  ASSERT_TRUE(WaitFor("it fails again",
                      [this] { return tasks_->At(1)->info.Failed(); }));
  EXPECT_EQ(SizeOf(*tasks_->At(0)), content_->size());
  // The finished file's size is kept with it.
  DomainConfig stored(AppUtil::GetTaskListPath());
  stored.Load();
  EXPECT_EQ(stored.TakeLoadedTasks()[0].size,
            wxString::Format("%zu", content_->size()));

  const fs::path finished = fs::path(tasks_->At(0)->FilePath().utf8_string());
  const std::size_t writes = listener_.removed.size();
  tasks_->RemoveFinished();
  EXPECT_EQ(listener_.removed.size(), writes + 1);
  EXPECT_EQ(StoredNames(),
            (std::vector<wxString>{"Harbour-dusk", "Quay", "Lighthouse"}));
  EXPECT_TRUE(fs::exists(finished));
  tasks_->RemoveFinished();
  EXPECT_EQ(listener_.removed.size(), writes + 1);

  // A restart finds the failed task failed, with its reason, and every
  // task with the moment it was added.
  tasks_.reset();
  DomainConfig restarted(AppUtil::GetTaskListPath());
  TaskManager again(restarted, proxy_);
  again.Restore();
  ASSERT_EQ(again.Count(), 3);
  EXPECT_EQ(ShownRows(again, TaskShown::kFailed, ""), std::vector<int>{0});
  EXPECT_EQ(again.At(0)->info.failure, reason);
  for (int row = 0; row < again.Count(); ++row) {
    const wxDateTime added = AddedMoment(again.At(row)->info.added);
    ASSERT_TRUE(added.IsValid()) << again.At(row)->info.added;
    EXPECT_LT((wxDateTime::Now() - added).GetSeconds().ToLong(), 600);
  }
}

}  // namespace
