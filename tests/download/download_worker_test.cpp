// Download threads against the fixture service: reports, pause and resume,
// retries, failures, unknown sizes, deletion and exit.
#include "tasks/download_worker.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "clipcore.h"
#include "core/app_util.h"
#include "core/file_util.h"
#include "download_report_event.h"
#include "fixture_server.h"
#include "recorders.h"
#include "tasks/domain_config.h"
#include "tasks/download_task.h"
#include "tasks/progress_format.h"
#include "tasks/stream_choice.h"
#include "temp_dir.h"
#include "wait_for.h"

namespace {

using testsupport::WaitFor;
namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// The second claim fails but leaves a pending start. The first ContinueOrReleaseThread uses it up
// and keeps the thread; the second finds none and releases the claim, so a new claim succeeds.
// With no claim made meanwhile, the last call releases at once.
TEST(TaskControlThreadClaim, OneThreadPerTask) {
  TaskControl control(TaskStatus::kPause);
  EXPECT_TRUE(control.ClaimThread());
  EXPECT_FALSE(control.ClaimThread());  // noted as a pending start
  EXPECT_TRUE(control.ContinueOrReleaseThread());
  EXPECT_FALSE(control.ContinueOrReleaseThread());
  EXPECT_TRUE(control.ClaimThread());
  EXPECT_FALSE(control.ContinueOrReleaseThread());
}

using Report = testsupport::RecordedReports::Report;

// Runs real download threads against a local server in a temporary home. A test makes a task with
// NewTask, starts it, waits until the threads are idle, then compares the recorded reports, the
// files, the stored list, the log and the requests the server saw. Members are built in the order
// declared and destroyed in reverse, so the order below matters.
class DownloadWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three retries follow a first attempt, so a lasting error costs four requests; the pause of
    // 20 ms keeps such tests short.
    threads_.SetRetryPolicy({3, std::chrono::milliseconds(20)});
    // 600000 bytes, shown as 585.9KB. The rates, cuts and ranges in the tests are reckoned from
    // this size.
    content_ =
        std::make_shared<const std::string>(fixture::MakeContent(600000, 3));
    fixture::Video video;
    video.id = "v1";
    video.title = "Clip";
    video.streams = {{18, "medium", "mp4", content_}};
    server_.AddVideo(video);
  }
  // Threads are stopped even when an assertion ended the test early, since they still use the
  // test's tasks and members.
  void TearDown() override { threads_.StopAll(); }

  // Stores the task in the list and returns its running counterpart, always with the name Clip and
  // row 0. A test with two tasks must give the second its own name and row, or both would write to
  // one file and one entry.
  std::unique_ptr<DownloadTask> NewTask(const fixture::Faults& faults = {},
                                        const wxString& folder = "") {
    const wxString output =
        folder.empty() ? wxString::FromUTF8(home_.Path().string()) : folder;
    // The signature gives the log test a secret-like text to look for in the query.
    const wxString url =
        server_.StreamUrl("v1", 18, faults) + "&signature=SIG0123";
    const TaskInfo task{"Clip", url, "640x360 mp4", ".mp4", output, ""};
    config_->AddTasks({task});
    return std::make_unique<DownloadTask>(task, TaskStatus::kDownloading, 0);
  }

  // Runs the events queued for the application on the calling thread; no event loop does so in
  // these tests.
  void Deliver() { wxAppConsole::GetInstance()->ProcessPendingEvents(); }
  bool WaitIdle() {
    return WaitFor("threads_.IsIdle()", [this] { return threads_.IsIdle(); });
  }

  // Reads the file afresh, so it shows what was saved rather than what is in memory. The root's
  // first child is not a task and is skipped; the result is for the first task only, empty when it
  // has no progress yet.
  wxString StoredProcess() const {
    wxXmlDocument document(AppUtil::GetTaskListPath());
    const wxXmlNode* task = document.GetRoot()->GetChildren()->GetNext();
    return task ? task->GetAttribute("Process") : "missing";
  }
  // Counts video requests only; requests for the watch page are left out.
  size_t StreamRequests() const {
    size_t count = 0;
    for (const auto& request : server_.Requests()) {
      count += request.path == "/videoplayback";
    }
    return count;
  }
  std::string LogText() const {
    return testsupport::ReadFile(FileUtil::GetLogPath().utf8_string());
  }
  static int Percent(const Report& report) {
    return ProgressPercent(report.downloaded, report.total);
  }
  std::string FileOf(const DownloadTask& task) const {
    return testsupport::ReadFile(task.FilePath().utf8_string());
  }

  testsupport::TempHome home_;
  fixture::Server server_;
  std::shared_ptr<const std::string> content_;
  // Declared after home_, so that the path is asked for once the temporary home is in place.
  std::unique_ptr<DomainConfig> config_ =
      std::make_unique<DomainConfig>(AppUtil::GetTaskListPath());
  SessionProxy proxy_;
  testsupport::RecordedReports recorder_;
  // Last: its threads end before the rest goes.
  DownloadThreads threads_{*config_, proxy_, recorder_};
};

TEST_F(DownloadWorkerTest, CompleteDownloadIsReportedFinished) {
  auto task = NewTask();
  threads_.Start(*task);
  ASSERT_TRUE(WaitIdle()) << recorder_.reports.size() << " reports, file "
                          << FileOf(*task).size() << " status "
                          << static_cast<int>(task->Status());
  EXPECT_EQ(FileOf(*task), *content_);
  EXPECT_EQ(task->Status(), TaskStatus::kFinished);
  ASSERT_GE(recorder_.reports.size(), 2u);
  EXPECT_EQ(recorder_.reports.back().kind, kReportFinished);
  // The report before the last must show the whole size: a progress display reaches 100 percent
  // before the task is called finished.
  const Report& whole = recorder_.reports[recorder_.reports.size() - 2];
  EXPECT_EQ(whole.kind, kReportProgress);
  EXPECT_EQ(whole.downloaded, content_->size());
  EXPECT_EQ(whole.total, content_->size());
  EXPECT_EQ(StoredProcess(), "100:Finished");
  EXPECT_NE(LogText().find("Finished [Clip640x360 mp4.mp4] [0]\n"),
            std::string::npos);
  EXPECT_EQ(recorder_.threadsEnded, 1);
}

// Until it is whole a file lives under its partial name: a failed or
// stopped download leaves nothing under the name asked for, a part of no
// bytes is not left at all, and a part that an earlier version left under
// the final name is continued.
TEST_F(DownloadWorkerTest, AFileIsUnderItsNameOnlyWhenWhole) {
  // The answer 410 brings no video data, so this run shows that neither the final nor an empty
  // partial file stays behind.
  fixture::Faults gone;
  gone.status = 410;
  auto failed = NewTask(gone);
  threads_.Start(*failed);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(recorder_.reports.back().kind, kReportFailed);
  EXPECT_FALSE(wxFileExists(failed->FilePath()));
  EXPECT_FALSE(wxFileExists(PartialPathOf(failed->FilePath())));

  auto older = NewTask();
  // A name of its own keeps this file apart from the failed task's.
  older->info.name = "Older";
  const std::string part = content_->substr(0, 250000);
  testsupport::WriteFile(older->FilePath().utf8_string(), part);
  // The server also remembers the failed task's requests, so only the difference counts.
  const std::size_t before = StreamRequests();
  threads_.Start(*older);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(older->Status(), TaskStatus::kFinished);
  EXPECT_EQ(FileOf(*older), *content_);
  EXPECT_FALSE(wxFileExists(PartialPathOf(older->FilePath())));
  EXPECT_FALSE(wxFileExists(PartialPathOf(older->FilePath()) + ".ctl"));
  ASSERT_EQ(StreamRequests(), before + 1);
  // The 250000 bytes on disk are bytes 0 to 249999, so the request begins at 250000.
  EXPECT_EQ(server_.Requests().back().range, "bytes=250000-");
}

#ifdef __linux__
// A full disk pauses the task at once, saying why, instead of failing after
// retries; once there is room it goes on. The part is the device that is
// always full.
TEST_F(DownloadWorkerTest, AFullDiskPausesTheTaskUntilThereIsRoom) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto task = NewTask();
  const fs::path part = PartialPathOf(task->FilePath()).utf8_string();
  // Every write to this device fails for want of space, and the link stands where the download
  // expects its part.
  fs::create_symlink("/dev/full", part);
  threads_.Start(*task);
  ASSERT_TRUE(WaitIdle());
  Deliver();
  EXPECT_EQ(recorder_.reports.back().kind, kReportDiskFull);
  EXPECT_EQ(task->Status(), TaskStatus::kPause);
  // A single request shows that the full disk was not treated as a fault worth retrying.
  EXPECT_EQ(StreamRequests(), 1u);
  EXPECT_NE(LogText().find("Pause [Clip640x360 mp4.mp4] [0] the disk is full"),
            std::string::npos)
      << LogText();

  // This removes the link, not the device, so the next run writes an ordinary file from its first
  // byte.
  fs::remove(part);
  task->SetStatus(TaskStatus::kDownloading);
  threads_.Start(*task);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(task->Status(), TaskStatus::kFinished);
  EXPECT_EQ(FileOf(*task), *content_);
}
#endif

// A page sent for the video fails the task with that sentence; the log
// names the address without its query, and the part on disk stays.
TEST_F(DownloadWorkerTest, AWebPageForTheVideoFailsTheTaskAndKeepsThePart) {
  fixture::Faults page;
  page.webPage = true;
  auto task = NewTask(page);
  const std::string part = content_->substr(0, 120000);
  const wxString partial = PartialPathOf(task->FilePath());
  testsupport::WriteFile(partial.utf8_string(), part);
  threads_.Start(*task);
  ASSERT_TRUE(WaitIdle());
  ASSERT_FALSE(recorder_.reports.empty());
  EXPECT_EQ(recorder_.reports.back().kind, kReportFailed);
  EXPECT_EQ(recorder_.reports.back().text,
            "The server sent a web page instead of the video.");
  // A web page is not retried: asking again would only bring the page again.
  EXPECT_EQ(StreamRequests(), 1u);
  // Compared inside EXPECT_TRUE so that a failure does not print 120000 bytes.
  EXPECT_TRUE(testsupport::ReadFile(partial.utf8_string()) == part);
  EXPECT_FALSE(wxFileExists(task->FilePath()));
  const std::string log = LogText();
  EXPECT_NE(log.find("Fail [Clip640x360 mp4.mp4] [0] the server sent a web "
                     "page instead of the video: http://127.0.0.1:"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("SIG0123"), std::string::npos) << log;
}

// A stream whose signed address has expired (the server refuses the old
// signature and the page names a new one) is asked of its page again once:
// the download goes on from the part on disk to the whole file, and the
// new address is stored. A page that no longer offers the stream fails the
// task with a sentence saying so.
TEST_F(DownloadWorkerTest, AnExpiredAddressIsRefreshedFromItsPage) {
  // The same id and content as in SetUp, kept in a variable so that the signature and the streams
  // can be changed and the video added again.
  fixture::Video video;
  video.id = "v1";
  video.title = "Clip";
  video.streams = {{18, "medium", "mp4", content_}};
  ClipcoreService* service = CreateClipcoreService();
  ASSERT_NE(service, nullptr);
  // The address comes from the watch page, as it would for a user; this is the first of the two
  // page requests counted below.
  VideoInfoNode* nodes = service->GetVideoInfo(
      service, server_.WatchUrl("v1").c_str(), nullptr, nullptr, nullptr);
  ASSERT_NE(nodes, nullptr);
  const wxString extension = wxString::FromUTF8(nodes->extension);
  TaskInfo info{"Clip",
                wxString::FromUTF8(nodes->url),
                TypeForLabel(wxString::FromUTF8(nodes->label), extension),
                extension,
                wxString::FromUTF8(home_.Path().string()),
                ""};
  // The texts were copied into the task above, so the nodes can go; they are freed through the
  // service and therefore before it.
  service->FreeVideoInfo(service, nodes);
  FreeClipcoreService(service);
  // The page is what the task can be refreshed from. NewTask sets none, which is why this task is
  // built by hand.
  info.page = wxString::FromUTF8(server_.WatchUrl("v1"));
  config_->AddTasks({info});
  DownloadTask task(info, TaskStatus::kDownloading, 0);
  const std::string part = content_->substr(0, 250000);
  const wxString partial = PartialPathOf(task.FilePath());
  testsupport::WriteFile(partial.utf8_string(), part);

  // Once the video is added with a new signature, the address held by the task is out of date.
  video.sig = "SIG4567";
  server_.AddVideo(video);
  threads_.Start(task);
  ASSERT_TRUE(WaitIdle());
  Deliver();
  EXPECT_EQ(task.Status(), TaskStatus::kFinished) << LogText();
  EXPECT_TRUE(FileOf(task) == *content_);
  const auto requests = server_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().path, "/videoplayback");
  EXPECT_EQ(requests.back().range, "bytes=250000-");
  // One request from GetVideoInfo above and one from the refresh; a third would mean that the page
  // was asked more than once.
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const fixture::SeenRequest& request) {
                            return request.path == "/watch";
                          }),
            2);
  wxXmlDocument document(AppUtil::GetTaskListPath());
  EXPECT_NE(
      document.GetRoot()->GetChildren()->GetNext()->GetAttribute("Url").Find(
          "SIG4567"),
      wxNOT_FOUND);

  // Expired once more, and the page now offers only another quality.
  fs::remove(task.FilePath().utf8_string());
  // The finished file is gone and the part is back, so the second run again starts from a partial
  // download with a stale address.
  testsupport::WriteFile(partial.utf8_string(), part);
  video.sig = "SIG8910";
  // The task was made for stream 18 and the page now offers 22. The content is the same, so only
  // the choice of stream can fail it.
  video.streams = {{22, "hd720", "mp4", content_}};
  server_.AddVideo(video);
  task.SetStatus(TaskStatus::kDownloading);
  recorder_.reports.clear();
  threads_.Start(task);
  ASSERT_TRUE(WaitIdle());
  Deliver();
  ASSERT_FALSE(recorder_.reports.empty());
  EXPECT_EQ(recorder_.reports.back().kind, kReportFailed);
  EXPECT_EQ(recorder_.reports.back().text,
            "The page no longer offers this video in the quality of the task.");
  EXPECT_TRUE(testsupport::ReadFile(partial.utf8_string()) == part);
}

TEST_F(DownloadWorkerTest, TwoTasksRunInParallel) {
  fixture::Faults slow;
  // The whole file at this rate takes one second.
  slow.bytesPerSecond = 600000;
  auto first = NewTask(slow);
  auto second = NewTask(slow);
  second->info.name = "Second";
  second->row = 1;
  threads_.Start(*first);
  threads_.Start(*second);
  ASSERT_TRUE(WaitIdle());
  // Each takes a second at this rate: both report progress before either
  // finishes (one after the other, the second would not have begun).
  std::set<wxString> underWay;
  for (const Report& report : recorder_.reports) {
    // Only reports before the first finish count, since later ones would not prove that both ran
    // at once.
    if (report.kind == kReportFinished) break;
    if (report.kind == kReportProgress) underWay.insert(report.taskId);
  }
  EXPECT_EQ(underWay.size(), 2u);
  EXPECT_EQ(FileOf(*first), *content_);
  EXPECT_EQ(FileOf(*second), *content_);
  EXPECT_EQ(first->Status(), TaskStatus::kFinished);
  EXPECT_EQ(second->Status(), TaskStatus::kFinished);
  EXPECT_EQ(recorder_.tasks.size(), 2u);
}

TEST_F(DownloadWorkerTest, PauseStoresProgressAndResumeContinues) {
  fixture::Faults slow;
  // The file takes 1.5 seconds at this rate; 20 percent is reached after about 0.3, which leaves
  // ample time to pause before the end.
  slow.bytesPerSecond = 400000;
  auto task = NewTask(slow);
  threads_.Start(*task);
  ASSERT_TRUE(WaitFor(
      "!recorder_.reports.empty() && Percent(recorder_.reports.back()) >= 20",
      [&] {
        return !recorder_.reports.empty() &&
               Percent(recorder_.reports.back()) >= 20;
      }));
  // A pause is only a change of status; the thread notices it, stores its progress and ends by
  // itself.
  task->SetStatus(TaskStatus::kPause);
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(recorder_.Has(kReportPaused));
  const wxString stored = StoredProcess();
  const int pausedPercent = SplitStoredProgress(stored).percent;
  EXPECT_GE(pausedPercent, 20) << stored;
  // 600000 / 1024 is 585.9, the total as the list stores it.
  EXPECT_NE(stored.Find(" / 585.9KB"), wxNOT_FOUND) << stored;
  // The paused part has the partial name only.
  const size_t partial =
      testsupport::ReadFile(PartialPathOf(task->FilePath()).utf8_string())
          .size();
  EXPECT_GT(partial, 0u);
  EXPECT_LT(partial, content_->size());
  EXPECT_FALSE(wxFileExists(task->FilePath()));

  recorder_.reports.clear();
  task->SetStatus(TaskStatus::kDownloading);
  threads_.Start(*task);
  ASSERT_TRUE(WaitIdle());
  ASSERT_FALSE(recorder_.reports.empty());
  // A start from nothing would report a lower percentage first, so this proves that the part was
  // continued.
  EXPECT_GE(Percent(recorder_.reports.front()), pausedPercent);
  EXPECT_EQ(recorder_.reports.back().kind, kReportFinished);
  EXPECT_EQ(FileOf(*task), *content_);
}

TEST_F(DownloadWorkerTest, BrokenConnectionsAreRetriedAndContinued) {
  fixture::Faults drop;
  drop.dropAfterBytes = 200000;
  auto task = NewTask(drop);
  threads_.Start(*task);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(FileOf(*task), *content_);
  EXPECT_EQ(recorder_.reports.back().kind, kReportFinished);
  // Each connection brings 200000 bytes before it breaks, and 600000 / 200000 makes three.
  // Starting over each time would never reach the end.
  EXPECT_EQ(StreamRequests(), 3u);
}

TEST_F(DownloadWorkerTest, TransferThatNeverCompletesFailsAfterRetries) {
  fixture::Faults error;
  error.status = 500;
  auto task = NewTask(error);
  threads_.Start(*task);
  ASSERT_TRUE(WaitIdle());
  ASSERT_FALSE(recorder_.reports.empty());
  EXPECT_EQ(recorder_.reports.back().kind, kReportFailed);
  EXPECT_NE(LogText().find("Fail [Clip640x360 mp4.mp4] [0] the server "
                           "answered HTTP 500\n"),
            std::string::npos)
      << LogText();
  EXPECT_EQ(LogText().find("Finished"), std::string::npos);
  // The first attempt and the three retries of the policy.
  EXPECT_EQ(StreamRequests(), 4u);
}

TEST_F(DownloadWorkerTest, UnopenableFileFailsAtOnce) {
  // The folder is never created, so opening the file fails before any progress can be reported.
  auto task = NewTask({}, wxString::FromUTF8((home_ / "missing").string()));
  threads_.Start(*task);
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(recorder_.reports.size(), 1u);
  EXPECT_EQ(recorder_.reports[0].kind, kReportFailed);
  EXPECT_NE(LogText().find("Fail [Clip640x360 mp4.mp4] [4] the file cannot "
                           "be opened: "),
            std::string::npos)
      << LogText();
}

TEST_F(DownloadWorkerTest, UnknownSizeShowsSizeAndFinishes) {
  fixture::Faults chunked;
  chunked.noLength = true;
  // The transfer takes about 0.3 seconds, long enough for a progress report before the end.
  chunked.bytesPerSecond = 2000000;
  auto task = NewTask(chunked);
  threads_.Start(*task);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(FileOf(*task), *content_);
  ASSERT_GE(recorder_.reports.size(), 2u);
  EXPECT_EQ(recorder_.reports.front().kind, kReportProgress);
  // A total of 0 stands for an unknown size, so only the downloaded bytes are meaningful here.
  EXPECT_EQ(recorder_.reports.front().total, 0u);
  EXPECT_GT(recorder_.reports.front().downloaded, 0u);
  EXPECT_EQ(recorder_.reports.back().kind, kReportFinished);
  EXPECT_EQ(task->Status(), TaskStatus::kFinished);
}

TEST_F(DownloadWorkerTest, DeletedTaskLeavesListAndFileAlone) {
  fixture::Faults slow;
  slow.bytesPerSecond = 200000;
  auto task = NewTask(slow);
  threads_.Start(*task);
  ASSERT_TRUE(WaitFor("!recorder_.reports.empty()",
                      [&] { return !recorder_.reports.empty(); }));
  // The control is shared with the thread, so holding it here lets the test watch it after the
  // task is gone.
  const std::shared_ptr<TaskControl> control = task->control;
  // Set before the pause: a thread that sees the pause must already find the removal, or it would
  // report and store an ordinary pause.
  control->removed = true;
  control->status = TaskStatus::kPause;
  // The list lets go of a removed task at once; its thread goes on alone.
  task.reset();
  recorder_.reports.clear();
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(recorder_.reports.empty());
  // The entry is still in the file, and its empty progress shows that the thread wrote nothing for
  // the removed task.
  EXPECT_EQ(StoredProcess(), "");
  // Only the test's own pointer is left, so the ended thread has let go of its share.
  EXPECT_EQ(control.use_count(), 1);
}

TEST_F(DownloadWorkerTest, ExitStopsStalledDownloadsQuicklyAndSavesThem) {
  fixture::Faults slow, stalled;
  slow.bytesPerSecond = 200000;
  // A stalled transfer brings no data that could wake its thread, so stopping must interrupt the
  // wait itself.
  stalled.stall = true;
  auto first = NewTask(slow);
  auto second = NewTask(stalled);
  second->info.name = "Second";
  second->row = 1;
  threads_.Start(*first);
  threads_.Start(*second);
  // Both under way: the slow one reporting, the stalled one asked for.
  ASSERT_TRUE(WaitFor("progress and both requests", [&] {
    return recorder_.Has(kReportProgress) && StreamRequests() == 2;
  }));
  const auto start = Clock::now();
  // TearDown calls StopAll again, so a second call on stopped threads has to be harmless.
  threads_.StopAll();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
  // This reads the first entry, the slow task's, whose progress must be on disk by the time
  // StopAll returns.
  EXPECT_NE(StoredProcess(), "");
}

}  // namespace
