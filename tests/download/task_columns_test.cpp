/*
 * Checks the task list's columns and status line against a real task manager, without a window.
 * The fixture writes five tasks to a store in a temporary home and restores them into the manager;
 * tests then set statuses and figures by hand, so no download has to run. Rows are sorted, cells
 * and totals are read back as text, and the header-click cycle and the free-space lookup are
 * tested separately.
 */
#include "tasks/task_columns.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/app_util.h"
#include "home_test.h"
#include "tasks/domain_config.h"
#include "tasks/task_manager.h"
#include "tasks/task_status.h"

namespace {

using testsupport::TempHomeTest;

// With a page the source comes from the page's host, otherwise from the address, whose host is
// cdn.test for every task built here.
TaskInfo Stored(const wxString& name, const wxString& size,
                const wxString& added, const wxString& page,
                const wxString& output) {
  TaskInfo task{name, "http://cdn.test/v/" + name, "", ".mp4", output, ""};
  task.size = size;
  task.added = added;
  task.page = page;
  if (!page.empty()) task.format = "18";
  return task;
}

// Five stored tasks, two of them alike in most keys, so that ties show.
class TaskColumnsTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    store_ = std::make_unique<DomainConfig>(AppUtil::GetTaskListPath());
    // The tasks go through the store and back, so dates and sizes are read as a restart would read
    // them. Row numbers in the tests below are positions in this list.
    store_->AddTasks({
        Stored("delta", "300", "2026-05-01T10:00:00Z", "", "/b"),
        Stored("Alpha", "100", "", "https://Video.Example/w?v=1", "/a"),
        Stored("charlie", "300", "2026-04-01T10:00:00Z", "", "/a"),
        Stored("bravo", "", "2026-06-01T10:00:00Z",
               "https://video.example/w?v=2", "/c"),
        Stored("echo", "200", "2026-04-01T10:00:00Z", "", "/b"),
    });
    store_->Load();
    tasks_ = std::make_unique<TaskManager>(*store_, proxy_);
    tasks_->Restore();
  }
  void TearDown() override {
    // The manager was built on the store, so it goes first, and the base class ends last.
    tasks_.reset();
    store_.reset();
    TempHomeTest::TearDown();
  }
  std::vector<int> Sorted(TaskColumn column, bool descending) {
    // Handed over out of order, as a filter may leave them.
    std::vector<int> rows = {4, 2, 0, 3, 1};
    // Ties must follow the row number and not the order handed in: equal rows arriving as 2, 0, 3,
    // 1 have to leave as 0, 1, 2, 3.
    SortRows(*tasks_, rows, {column, descending});
    return rows;
  }

  SessionProxy proxy_;
  std::unique_ptr<DomainConfig> store_;
  std::unique_ptr<TaskManager> tasks_;
};

TEST_F(TaskColumnsTest, EachColumnSortsBothWaysWithTiesInQueueOrder) {
  // Speed and progress: one download going, at 5 KB/s, 40 % done.
  DownloadTask& going = *tasks_->At(4);
  going.SetStatus(TaskStatus::kDownloading);
  // The total of 200 equals echo's stored size, so the size order below is the same whichever of
  // the two is used.
  going.figures = {80, 200, TransferRate{5000, 24}};
  // Only the queue column is a plain reversal. Elsewhere ties keep queue order in both directions:
  // by size, rows 0 and 2 both have 300, and 0 stands before 2 descending too.
  const struct {
    TaskColumn column;
    std::vector<int> ascending;
    std::vector<int> descending;
  } cases[] = {
      {TaskColumn::kQueue, {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}},
      {TaskColumn::kName, {1, 3, 2, 0, 4}, {4, 0, 2, 3, 1}},
      // An unknown size is the smallest.
      {TaskColumn::kSize, {3, 1, 4, 0, 2}, {0, 2, 4, 1, 3}},
      // A task of an older list has no date and comes first.
      {TaskColumn::kAdded, {1, 2, 4, 0, 3}, {3, 0, 2, 4, 1}},
      {TaskColumn::kSource, {0, 2, 4, 1, 3}, {1, 3, 0, 2, 4}},
      {TaskColumn::kFolder, {1, 2, 0, 4, 3}, {3, 0, 4, 1, 2}},
      {TaskColumn::kSpeed, {0, 1, 2, 3, 4}, {4, 0, 1, 2, 3}},
      {TaskColumn::kProgress, {0, 1, 2, 3, 4}, {4, 0, 1, 2, 3}},
      // An unknown time left is the longest.
      {TaskColumn::kTimeLeft, {4, 0, 1, 2, 3}, {0, 1, 2, 3, 4}},
      {TaskColumn::kStatus, {4, 0, 1, 2, 3}, {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.column));
    EXPECT_EQ(Sorted(c.column, false), c.ascending);
    EXPECT_EQ(Sorted(c.column, true), c.descending);
  }
}

TEST_F(TaskColumnsTest, CellsSayTheTaskInWords) {
  DownloadTask& going = *tasks_->At(4);
  going.SetStatus(TaskStatus::kDownloading);
  // The live total replaces the stored 200 in the size cell. Units step by 1024, so 2097152 is
  // 2.0MB, and 90 seconds show as one whole minute.
  going.figures = {80, 2097152, TransferRate{1048576, 90}};
  EXPECT_EQ(ColumnText(going, TaskColumn::kName), "echo");
  EXPECT_EQ(ColumnText(going, TaskColumn::kSize), "2.0MB");
  EXPECT_EQ(ColumnText(going, TaskColumn::kSpeed), "1.0MB/s");
  EXPECT_EQ(ColumnText(going, TaskColumn::kTimeLeft), "1 minutes");
  EXPECT_EQ(ColumnText(going, TaskColumn::kSource), "cdn.test");
  EXPECT_EQ(ColumnText(going, TaskColumn::kFolder), "/b");
  const DownloadTask& stored = *tasks_->At(1);
  EXPECT_EQ(ColumnText(stored, TaskColumn::kSize), "100.0B");
  EXPECT_EQ(ColumnText(stored, TaskColumn::kSpeed), "");
  EXPECT_EQ(ColumnText(stored, TaskColumn::kTimeLeft), "");
  EXPECT_EQ(ColumnText(stored, TaskColumn::kAdded), "");
  // A yt-dlp task's site is its page's.
  EXPECT_EQ(ColumnText(stored, TaskColumn::kSource), "video.example");
  EXPECT_EQ(ColumnText(*tasks_->At(3), TaskColumn::kSize), "");
  // The expected text goes through AddedMoment as well, so no fixed local hour is assumed.
  EXPECT_EQ(ColumnText(*tasks_->At(0), TaskColumn::kAdded),
            AddedMoment("2026-05-01T10:00:00Z").Format("%Y-%m-%d %H:%M"));
}

TEST(TaskSort, AHeaderClickSortsThenReversesThenGoesBackToTheQueue) {
  TaskSort sort;
  sort = NextSortOnClick(sort, TaskColumn::kSize);
  EXPECT_TRUE(sort == (TaskSort{TaskColumn::kSize, false}));
  sort = NextSortOnClick(sort, TaskColumn::kSize);
  EXPECT_TRUE(sort == (TaskSort{TaskColumn::kSize, true}));
  // This result and the next are not kept, so the last click is still the third one on size. A new
  // column starts ascending, and the preview column leaves the sort alone.
  EXPECT_TRUE(NextSortOnClick(sort, TaskColumn::kName) ==
              (TaskSort{TaskColumn::kName, false}));
  EXPECT_TRUE(NextSortOnClick(sort, TaskColumn::kPreview) == sort);
  EXPECT_TRUE(NextSortOnClick(sort, TaskColumn::kSize) == TaskSort());
}

}  // namespace

namespace {

TEST_F(TaskColumnsTest, TheStatusLineCountsWhatRunsAndWaits) {
  tasks_->At(1)->SetStatus(TaskStatus::kDownloading);
  tasks_->At(1)->figures = {10, 100, TransferRate{1572864, 5}};
  tasks_->At(3)->SetStatus(TaskStatus::kDownloading);
  tasks_->At(3)->figures = {10, 100, TransferRate{1048576, 5}};
  tasks_->At(4)->SetStatus(TaskStatus::kQueued);
  const ListStatus status = StatusOf(*tasks_);
  EXPECT_EQ(status.downloading, 2);
  EXPECT_EQ(status.queued, 1);
  // 1572864 + 1048576 = 2621440, which is 2.5 times 1048576 and reads 2.5MB/s below.
  EXPECT_EQ(status.bytesPerSecond, 2621440u);
  const wxString dot = wxString::FromUTF8(" \xC2\xB7 ");
  EXPECT_EQ(StatusLine(status, 48533130035ull),
            "2 downloading" + dot + "1 queued" + dot + "2.5MB/s" + dot +
                "45.2GB free");
  // Both counts stay even at zero, while a zero speed and an unknown free space drop out together
  // with their dots.
  EXPECT_EQ(StatusLine(ListStatus{0, 3, 0}, std::nullopt),
            "0 downloading" + dot + "3 queued");
  EXPECT_EQ(StatusLine(ListStatus{1, 0, 1024, true, WhenDone::kShutDown},
                       1073741824ull),
            "1 downloading" + dot + "0 queued" + dot + "1.0KB/s" + dot +
                "slow mode" + dot + "then shut down" + dot + "1.0GB free");
  // These rows were only marked by hand, so they are set back to paused before the manager goes.
  for (int row : {1, 3, 4}) tasks_->At(row)->SetStatus(TaskStatus::kPause);
}

TEST_F(TaskColumnsTest, FreeSpaceIsThatOfTheNearestFolderThatExists) {
  const std::optional<std::uint64_t> home = FreeSpaceAt(Home());
  ASSERT_TRUE(home.has_value());
  EXPECT_GT(*home, 0u);
  // None of the three last folders exists, so the answer comes from the home above them. A
  // relative path gives no answer.
  EXPECT_TRUE(FreeSpaceAt(Home() + "/not/made/yet").has_value());
  EXPECT_FALSE(FreeSpaceAt("relative/folder").has_value());
}

}  // namespace
