// The download list as a view of the task manager: rows from stored tasks,
// worker reports, and a task that another thread hands over downloaded in
// the list.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/image.h>

#include <cstdlib>
#include <thread>

#include "core/app_util.h"
#include "core/file_util.h"
#include "core/window_ids.h"
#include "download/cjx_preview_image_grid_cell_renderer.h"
#include "download/select_window_download.h"
#include "download_report_event.h"
#include "fixture_server.h"
#include "gui_test_support.h"
#include "tasks/domain_config.h"
#include "tasks/download_worker.h"
#include "tasks/progress_format.h"
#include "tasks/task_manager.h"
#include "temp_dir.h"
#include "window/base/image_util.h"
#include "window/base/text_fit.h"
#include "window/base/xy_grid.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/base/zq_name_cell_renderer.h"

namespace {

using guitest::WaitFor;

// The process text is stored as percent, colon, status line: "45:12.3MB / 27.5MB" comes back as a
// bar at 45 and the text after the colon. Left empty, it stands for a task without progress yet,
// which the list shows as 0 percent and "Analyzing...".
TaskInfo Stored(const wxString& url, const wxString& process = "",
                const wxString& thumbnail = "") {
  TaskInfo task{"Clip", url, "640x360 mp4", ".mp4", "/tmp", process};
  task.thumbnail = thumbnail;
  return task;
}

// Runs a real manager and list without downloads of their own: tests queue reports by hand and
// read back what the row's renderer and icon hold. A test calls Open() first, since list_ is null
// until then and Report(row) looks the task up through it.
class DownloadListTest : public guitest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The manager is built on *config_, so the config comes first here and goes last in
    // TearDown().
    config_ = std::make_unique<DomainConfig>(AppUtil::GetTaskListPath());
    tasks_ = std::make_unique<TaskManager>(*config_, proxy_);
  }
  void TearDown() override {
    // Left to the frame, the list would outlive the manager it was given, since the frame is
    // destroyed after tasks_.reset(). A test that never called Open() has no list to destroy.
    if (list_ != nullptr) list_->Destroy();
    tasks_.reset();
    FrameTest::TearDown();
    config_.reset();
  }
  // The list over the manager's tasks; stored ones as a start restores
  // them.
  void Open(const std::vector<TaskInfo>& stored = {}) {
    config_->AddTasks(stored);
    // A new task's progress is stored by its download.
    for (const TaskInfo& task : stored)
      config_->SetProcess(task.id, task.process);
    // Reading back follows both writes, so Restore() works from the progress just stored as well
    // as from the tasks.
    config_->Load();
    tasks_->Restore();
    list_ = new SelectWindowDOWNLOAD(*tasks_, new wxBitmap(480, 380), frame_,
                                     WindowId::kDownloadList, wxPoint(0, 0),
                                     wxSize(480, 380), wxBORDER_NONE);
    list_->AddColumns();
  }
  // A report as a download thread sends it, for the task of that id.
  void Report(const wxString& taskId, int kind,
              const DownloadReportEvent& figures = Figures(0, 0, -1, -1)) {
    // wxQueueEvent takes ownership of the event, so it must be a heap copy; the caller's figures
    // stay untouched. It goes to the manager, not to the list, and the settling afterwards runs
    // the event loop, so a test can check the row as soon as this returns.
    auto* event = new DownloadReportEvent(figures);
    event->taskId = taskId;
    event->kind = kind;
    wxQueueEvent(tasks_.get(), event);
    guitest::Settle(50);
  }
  // The row must exist: its task's id is what the report carries.
  void Report(int row, int kind,
              const DownloadReportEvent& figures = Figures(0, 0, -1, -1)) {
    Report(list_->GetTask(row)->Id(), kind, figures);
  }
  // A speed or time of -1 means not known and leaves that part out of the line; a total of 0 means
  // the full size is not known. The defaults therefore give a line with sizes alone.
  static DownloadReportEvent Figures(std::uint64_t downloaded,
                                     std::uint64_t total,
                                     std::int64_t bytesPerSecond = -1,
                                     std::int32_t secondsLeft = -1) {
    DownloadReportEvent event(EVT_DOWNLOAD_REPORT);
    event.downloaded = downloaded;
    event.total = total;
    event.bytesPerSecond = bytesPerSecond;
    event.secondsLeft = secondsLeft;
    return event;
  }
  wxBitmap Icon(const char* name) {
    return ImageUtil::LoadBitmap(wxString("image/grid/") + name + ".png",
                                 wxBITMAP_TYPE_PNG);
  }
  // Compares three bytes per pixel, so transparency is ignored. The size check must come before
  // memcmp, which reads as many bytes from the second picture as the first one has. A missing or
  // invalid first picture counts as different.
  static bool SamePicture(const wxBitmap* a, const wxBitmap& b) {
    if (a == nullptr || !a->IsOk() || a->GetSize() != b.GetSize()) return false;
    const wxImage x = a->ConvertToImage(), y = b.ConvertToImage();
    return memcmp(x.GetData(), y.GetData(), x.GetWidth() * x.GetHeight() * 3) ==
           0;
  }

  // Declared first, so it exists before SetUp() asks for the task list's path and is destroyed
  // after the other members.
  testsupport::TempHome home_;
  SessionProxy proxy_;
  std::unique_ptr<DomainConfig> config_;
  std::unique_ptr<TaskManager> tasks_;
  SelectWindowDOWNLOAD* list_ = nullptr;
};

TEST_F(DownloadListTest, RestoredRowsShowTheirStoredProgress) {
  // A failure reason takes the place of the stored sizes in the status text, while the stored
  // percent, 30, still sets the bar.
  TaskInfo failed = Stored("http://h.test/v/w", "30:1.0MB / 3.3MB");
  failed.failure = "The server answered 404.";
  Open({Stored("http://h.test/v/x", "45:12.3MB / 27.5MB"),
        Stored("http://h.test/v/y", "100:Finished"),
        Stored("http://h.test/v/z"), failed});
  // Stops the test on a wrong count, because the checks below index rows up to 3.
  ASSERT_EQ(list_->GetRowCount(), 4);
  EXPECT_EQ(list_->ProcessRenderer(3)->percent, 30);
  EXPECT_EQ(list_->ProcessRenderer(3)->GetStatusText(),
            "Fail: The server answered 404.");
  EXPECT_TRUE(SamePicture(list_->StatusIcon(3), Icon("fail")));
  // The title and the format are joined without a space: "Clip" and "640x360 mp4".
  EXPECT_EQ(list_->GetRowName(0), "Clip640x360 mp4");
  EXPECT_EQ(list_->GetCellText(0, TaskGridTable::kNameColumn),
            "Clip640x360 mp4");
  EXPECT_EQ(list_->ProcessRenderer(0)->percent, 45);
  EXPECT_EQ(list_->ProcessRenderer(0)->GetStatusText(), "12.3MB / 27.5MB");
  EXPECT_TRUE(SamePicture(list_->StatusIcon(0), Icon("pause")));
  EXPECT_EQ(list_->ProcessRenderer(1)->percent, 100);
  EXPECT_EQ(list_->ProcessRenderer(1)->GetStatusText(), "Finished");
  EXPECT_TRUE(SamePicture(list_->StatusIcon(1), Icon("finish")));
  EXPECT_EQ(list_->ProcessRenderer(2)->percent, 0);
  EXPECT_EQ(list_->ProcessRenderer(2)->GetStatusText(), "Analyzing...");
  EXPECT_EQ(list_->GetTask(2)->row, 2);
}

TEST_F(DownloadListTest, ReportsChangeTheRowOfTheirTask) {
  Open({Stored("http://h.test/v/x"), Stored("http://h.test/v/y")});
  // The status is set by hand because it decides whether a later pause report counts.
  list_->GetTask(1)->SetStatus(TaskStatus::kDownloading);
  // 1048576 of 2516582 is 41.67 percent and is shown as 41: the percent is cut, not rounded.
  Report(1, kReportProgress, Figures(1048576, 2516582));
  EXPECT_EQ(list_->ProcessRenderer(1)->percent, 41);
  EXPECT_EQ(list_->ProcessRenderer(1)->GetStatusText(), "1.0MB / 2.4MB");
  Report(1, kReportProgress, Figures(1153434, 2516582, 1048576, 1));
  EXPECT_EQ(list_->ProcessRenderer(1)->GetStatusText(),
            "1.1MB / 2.4MB, 1.0MB/s, 1 seconds remaining");
  // Without a total there is nothing to divide by, so the bar falls back to 0 and the line keeps
  // just the amount and the speed.
  Report(1, kReportProgress, Figures(1153434, 0, 1048576));
  EXPECT_EQ(list_->ProcessRenderer(1)->percent, 0);
  EXPECT_EQ(list_->ProcessRenderer(1)->GetStatusText(), "1.1MB, 1.0MB/s");
  EXPECT_EQ(list_->ProcessRenderer(0)->percent, 0);
  // A pause that its thread confirms after the task was started again
  // shows nothing.
  Report(1, kReportPaused);
  EXPECT_EQ(list_->ProcessRenderer(1)->GetStatusText(), "1.1MB, 1.0MB/s");
  // The same report that was ignored a moment ago now shows, as the task itself is paused.
  list_->GetTask(1)->SetStatus(TaskStatus::kPause);
  Report(1, kReportPaused);
  EXPECT_EQ(list_->ProcessRenderer(1)->GetStatusText(), "Pause");
  EXPECT_TRUE(SamePicture(list_->StatusIcon(1), Icon("pause")));
  list_->GetTask(1)->SetStatus(TaskStatus::kDownloading);
  Report(1, kReportFailed);
  EXPECT_EQ(list_->ProcessRenderer(1)->GetStatusText(), "Fail");
  EXPECT_TRUE(SamePicture(list_->StatusIcon(1), Icon("fail")));
  // The failed report changed the text and icon of the row but left the task's own status alone,
  // so the finished report that follows still finds it downloading.
  EXPECT_EQ(list_->GetTask(1)->Status(), TaskStatus::kDownloading);
  Report(1, kReportFinished);
  EXPECT_EQ(list_->ProcessRenderer(1)->GetStatusText(), "Finished");
  EXPECT_TRUE(SamePicture(list_->StatusIcon(1), Icon("finish")));
  EXPECT_EQ(list_->ProcessRenderer(1)->percent, 100);

  // A report for a task taken out of the list changes nothing.
  Report("0123456789abcdef", kReportProgress, Figures(77, 100));
  EXPECT_EQ(list_->ProcessRenderer(0)->percent, 0);
  EXPECT_EQ(list_->ProcessRenderer(0)->GetStatusText(), "Analyzing...");
}

// The widest realistic progress lines, in the list's own Process cell:
// each shows whole in one of its forms, the sizes always among it.
TEST_F(DownloadListTest, ProgressLinesFitTheirCell) {
  // The amounts range from a few megabytes to 1023 * 2^40 bytes. The speed 1048471142 is 999.9 *
  // 2^20, close to the widest text that unit gives, and INT32_MAX is the longest time the field
  // can hold. The products stay well inside 64 bits: 3 * 2^40 is formed before it is halved.
  const struct {
    std::uint64_t downloaded, total, speed;
    std::int32_t secondsLeft;
  } cases[] = {
      {1887437, 20027801, 802816, 23},
      {5452595, 299892736, 802816, 367},
      {1099511627776ULL * 3 / 2, 1099511627776ULL * 2, 1048471142, 3600 * 999},
      {999999999999ULL, 1099511627776ULL, 1048471142, 3600 * 23},
      {1023, 1099511627776ULL * 1023, 1023, INT32_MAX},
  };
  Open({Stored("http://h.test/v/x")});
  list_->GetTask(0)->SetStatus(TaskStatus::kDownloading);
  XyGrid* grid = list_->GetGrid();
  // Taken from the list's real column, so narrowing that column can make this test fail.
  const int cellWidth = grid->GetColSize(TaskGridTable::kProcessColumn);
  wxClientDC dc(grid->GetGridWindow());
  for (const auto& c : cases) {
    // An empty last argument gives the sizes alone, which serve below as the beginning that every
    // fitted form must keep.
    const wxString sizes = ProgressLine(c.downloaded, c.total, "");
    const wxString line = ProgressLine(c.downloaded, c.total,
                                       SpeedText({c.speed, c.secondsLeft}));
    Report(0, kReportProgress,
           Figures(c.downloaded, c.total, static_cast<std::int64_t>(c.speed),
                   c.secondsLeft));
    // The renderer keeps the full line; shortening happens when it is asked for a text of a given
    // width.
    EXPECT_EQ(list_->ProcessRenderer(0)->GetStatusText(), line);
    const wxString shown =
        list_->ProcessRenderer(0)->FittedStatusText(dc, cellWidth);
    // Fitting drops whole parts from the end instead of cutting inside one, hence no ellipsis is
    // allowed.
    EXPECT_LE(dc.GetTextExtent(shown).x, cellWidth) << shown;
    EXPECT_TRUE(shown.StartsWith(sizes)) << shown;
    EXPECT_EQ(shown.Find(kEllipsis), wxNOT_FOUND) << shown;
    // The speed is worth more than the time left: it stays.
    EXPECT_TRUE(shown.StartsWith(sizes + ", " + FormatSize(c.speed) + "/s"))
        << shown;
  }
}

// A title of 100 Chinese characters shows two whole lines in its row, the
// second ending with an ellipsis.
TEST_F(DownloadListTest, LongNamesShowTwoWholeLines) {
  wxString title;
  // Twenty neighbouring characters repeat five times, which makes 100 with no space to break at.
  for (int i = 0; i < 100; ++i) title += wxUniChar(0x5C71 + i % 20);
  Open({{title, "http://h.test/v/x", "640x360 mp4", ".mp4", "/tmp", ""}});
  XyGrid* grid = list_->GetGrid();
  wxClientDC dc(grid->GetGridWindow());
  // Wrapping depends on character widths, so the measuring context needs the font of the cells.
  dc.SetFont(grid->GetDefaultCellFont());
  const int cellWidth = grid->GetColSize(TaskGridTable::kNameColumn);
  const wxString shown = list_->GetCellText(0, TaskGridTable::kNameColumn);
  const wxArrayString lines = ZqNameCellRenderer::Lines(dc, shown, cellWidth);
  // lines[1] is read next, so a single line has to end the test here.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].EndsWith(kEllipsis));
  EXPECT_TRUE(shown.StartsWith(lines[0]));
  int lineHeight = 0;
  for (const wxString& line : lines) {
    EXPECT_LE(dc.GetTextExtent(line).x, cellWidth) << line;
    lineHeight = std::max(lineHeight, dc.GetTextExtent(line).y);
  }
  // Twice the taller of the two lines must fit the row, otherwise the second would be cut off
  // below.
  EXPECT_LE(2 * lineHeight, grid->GetRowSize(0));
}

TEST_F(DownloadListTest, EachRowShowsItsOwnPicture) {
  wxImage red(120, 90), blue(120, 90);
  red.SetRGB(wxRect(0, 0, 120, 90), 220, 20, 20);
  blue.SetRGB(wxRect(0, 0, 120, 90), 20, 20, 220);
  // The pictures have to be on disk under their thumbnail names before Open() builds the rows.
  ASSERT_TRUE(
      red.SaveFile(FileUtil::GetThumbnailPath("red"), wxBITMAP_TYPE_JPEG));
  ASSERT_TRUE(
      blue.SaveFile(FileUtil::GetThumbnailPath("blue"), wxBITMAP_TYPE_JPEG));
  // The three addresses share a host and differ in thumbnail, which shows that a row's picture
  // follows its own thumbnail name. No file was saved for "none", so that row gets the default
  // picture.
  Open({Stored("http://same.test/v/1", "", "red"),
        Stored("http://same.test/v/2", "", "blue"),
        Stored("http://same.test/v/3", "", "none")});
  ASSERT_NE(list_->Preview(0), nullptr);
  // 120x90 is halved to 60x45, so the point (30, 22) read below is its middle.
  EXPECT_EQ(list_->Preview(0)->GetSize(), wxSize(60, 45));
  const wxImage first = list_->Preview(0)->ConvertToImage();
  const wxImage second = list_->Preview(1)->ConvertToImage();
  // JPEG and scaling shift colours slightly, so the test asks for more than 150 where 220 was
  // painted; the other picture has about 20 in that channel.
  EXPECT_GT(first.GetRed(30, 22), 150);
  EXPECT_GT(second.GetBlue(30, 22), 150);
  EXPECT_TRUE(SamePicture(list_->Preview(2),
                          ImageUtil::LoadBitmap("image/base/default-image.png",
                                                wxBITMAP_TYPE_PNG)));
}

// A lower row (compact rows) draws a thumbnail smaller, made once.
TEST(CjxPreviewImageGridCellRenderer, APictureTallerThanItsRowIsMadeSmaller) {
  const wxBitmap picture(60, 45);
  CjxPreviewImageGridCellRenderer renderer(&picture);
  // 45 pixels fit a row of 46, so the picture itself comes back; comparing addresses proves that
  // no copy was made.
  EXPECT_EQ(&renderer.Fitted(46), &picture);
  const wxBitmap& fitted = renderer.Fitted(30);
  // The width follows the height: 60 * 30 / 45 is 40.
  EXPECT_EQ(fitted.GetLogicalSize(), wxSize(40, 30));
  // The same height again gives the same object, so repeated painting does not scale each time.
  EXPECT_EQ(&renderer.Fitted(30), &fitted);
  // A new height is scaled afresh: 60 * 20 / 45 is 26.67, rounded to 27.
  EXPECT_EQ(renderer.Fitted(20).GetLogicalSize(), wxSize(27, 20));
}

// Another thread hands a task to the manager the way every worker reaches
// the GUI thread; the list shows it added, running and finished.
TEST_F(DownloadListTest, ATaskHandedOverByAnotherThreadRunsToFinished) {
  fixture::Server server;
  fixture::Video video;
  video.id = "v1";
  video.streams = {
      {18, "medium", "mp4",
       std::make_shared<const std::string>(fixture::MakeContent(300000, 9))}};
  server.AddVideo(video);
  const wxString url = server.StreamUrl("v1", 18) + "&signature=SIG0123";
  // Opened empty, so the row waited for below can come from nothing but the handed-over task.
  Open();
  const TaskInfo task{"Clip",
                      url,
                      "640x360 mp4",
                      ".mp4",
                      wxString::FromUTF8(home_.Path().string()),
                      ""};
  // CallAfter just queues the call; AddNewTasks() runs on the GUI thread once WaitFor() lets
  // events through. The join therefore ensures that the call is queued, not that the row exists.
  // The task is copied into both lambdas, so neither depends on the thread's life.
  std::thread([this, task] {
    wxTheApp->CallAfter([this, task] { tasks_->AddNewTasks({task}); });
  }).join();
  ASSERT_TRUE(WaitFor("list_->GetRowCount() == 1",
                      [this] { return list_->GetRowCount() == 1; }));
  EXPECT_EQ(list_->GetRowName(0), "Clip640x360 mp4");
  // The content passes through a real download, so this wait gets ten seconds.
  ASSERT_TRUE(WaitFor(
      "list_->ProcessRenderer(0)->GetStatusText() == \"Finished\"",
      [this] {
        return list_->ProcessRenderer(0)->GetStatusText() == "Finished";
      },
      std::chrono::milliseconds(10000)));
  EXPECT_EQ(list_->ProcessRenderer(0)->percent, 100);
  EXPECT_TRUE(SamePicture(list_->StatusIcon(0), Icon("finish")));
  // The saved name is the row's name plus the extension. MakeContent() is called with the same
  // arguments as for the server, so the file must match byte for byte.
  EXPECT_EQ(testsupport::ReadFile(home_ / "Clip640x360 mp4.mp4"),
            fixture::MakeContent(300000, 9));
}

}  // namespace
