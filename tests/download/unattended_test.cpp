// What runs the downloads while no one watches, without any window: the
// action once all are done (not before the last queued task, not held
// back by a paused or failed one, stopped by a task added meanwhile,
// cancelled, acted once), the computer kept awake while downloads run, the
// schedule's starts and pauses and the speeds that hold, against a clock
// of the test's own; real downloads from the fixture, the power calls
// recorded.
#include "tasks/unattended.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/app_util.h"
#include "fixture_server.h"
#ifndef _WIN32
#include "dbus_mock.h"
#include "nginx.h"
#include "session_bus.h"
#endif
#include "recorded_power.h"
#include "tasks/domain_config.h"
#include "temp_dir.h"
#include "wait_for.h"

namespace {

using testsupport::RecordedPower;
using testsupport::WaitFor;

struct RecordedCountdowns : UnattendedListener {
  void OnCountdown(const std::optional<WhenDoneCountdown>& countdown) override {
    seen.push_back(countdown);
  }
  std::vector<std::optional<WhenDoneCountdown>> seen;
};

class UnattendedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_ =
        std::make_shared<const std::string>(fixture::MakeContent(100000, 3));
    fixture::Video video;
    video.id = "v";
    video.streams = {{18, "medium", "mp4", content_}};
    server_.AddVideo(video);
    tasks_.SetRetryPolicy({0, std::chrono::milliseconds(0)});
    unattended_.SetListener(&countdowns_);
  }
  void TearDown() override { tasks_.StopAll(); }

  TaskInfo Task(const wxString& name, const fixture::Faults& faults = {}) {
    return TaskInfo{
        name,
        server_.StreamUrl("v", 18, faults) + "&signature=SIG0123&task=" + name,
        "",
        ".mp4",
        wxString::FromUTF8(home_.Path().string()),
        ""};
  }
  static fixture::Faults Stalled() {
    fixture::Faults stalled;
    stalled.stall = true;
    return stalled;
  }
  bool WaitForStatus(int row, TaskStatus status) {
    return WaitFor("the task's state", [this, row, status] {
      return tasks_.At(row)->Status() == status && tasks_.IsIdle();
    });
  }
  bool WaitForCountdown() {
    return WaitFor("the countdown", [this] {
      unattended_.Tick();
      return unattended_.Countdown().has_value();
    });
  }
  // The clock a minute on, the countdown's length.
  void Wait(int seconds) {
    now_ += wxTimeSpan::Seconds(seconds);
    unattended_.Tick();
  }

  testsupport::TempHome home_;
  fixture::Server server_;
  std::shared_ptr<const std::string> content_;
  DomainConfig store_{AppUtil::GetTaskListPath()};
  SessionProxy proxy_;
  // Before the tasks, which may follow its limits.
  ProgramSettings settings_;
  TaskManager tasks_{store_, proxy_};
  RecordedPower power_;
  RecordedCountdowns countdowns_;
  int quits_ = 0;
  // A Monday at noon.
  wxDateTime now_{4, wxDateTime::Jan, 2027, 12, 0};
  Unattended unattended_{tasks_, settings_, power_, [this] { ++quits_; },
                         [this] { return now_; }};
};

TEST_F(UnattendedTest, TheActionWaitsForTheLastQueuedTaskAndActsOnce) {
  tasks_.SetLimits({1, 0});
  unattended_.Choose(WhenDone::kSleep);
  tasks_.AddNewTasks({Task("One"), Task("Two"), Task("Three")});
  ASSERT_TRUE(WaitForCountdown());
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(tasks_.At(row)->Status(), TaskStatus::kFinished) << row;
  }
  ASSERT_EQ(countdowns_.seen.size(), 1u);
  EXPECT_EQ(countdowns_.seen[0]->action, WhenDone::kSleep);
  EXPECT_TRUE(countdowns_.seen[0]->failed.empty());
  EXPECT_EQ(countdowns_.seen[0]->ends, now_ + wxTimeSpan::Seconds(60));

  Wait(59);
  EXPECT_TRUE(power_.done.empty());
  Wait(1);
  EXPECT_EQ(power_.done, std::vector<PowerAction>{PowerAction::kSleep});
  EXPECT_FALSE(unattended_.Countdown().has_value());
  EXPECT_EQ(unattended_.Chosen(), WhenDone::kNothing);
  EXPECT_EQ(ProgramSettings().Unattended().whenDone, WhenDone::kNothing);
  // Kept awake from the first start to the last end, once.
  EXPECT_EQ(power_.awake, (std::vector<bool>{true, false}));
  Wait(120);
  EXPECT_EQ(power_.done.size(), 1u);
}

TEST_F(UnattendedTest, PausedAndFailedTasksDoNotHoldItBackAndFailuresAreNamed) {
  fixture::Faults missing;
  missing.status = 404;
  unattended_.Choose(WhenDone::kShutDown);
  tasks_.AddNewTasks(
      {Task("Held", Stalled()), Task("Gone", missing), Task("Clip")});
  ASSERT_TRUE(WaitFor("the clip finished", [this] {
    return tasks_.At(2)->Status() == TaskStatus::kFinished;
  }));
  ASSERT_TRUE(
      WaitFor("the failure", [this] { return tasks_.At(1)->info.Failed(); }));
  EXPECT_FALSE(unattended_.Countdown().has_value()) << "one still runs";
  tasks_.Pause({0});
  ASSERT_TRUE(WaitForCountdown());
  EXPECT_EQ(unattended_.Countdown()->failed, std::vector<wxString>{"Gone"});
  unattended_.ActNow();
  EXPECT_EQ(power_.done, std::vector<PowerAction>{PowerAction::kShutDown});
}

TEST_F(UnattendedTest, ATaskAddedDuringTheCountdownStopsItAndCancelActsNever) {
  unattended_.Choose(WhenDone::kQuit);
  tasks_.AddNewTasks({Task("Clip")});
  ASSERT_TRUE(WaitForCountdown());
  tasks_.AddNewTasks({Task("More", Stalled())});
  EXPECT_FALSE(unattended_.Countdown().has_value());
  ASSERT_EQ(countdowns_.seen.size(), 2u);
  EXPECT_FALSE(countdowns_.seen[1].has_value());
  Wait(120);
  EXPECT_EQ(quits_, 0);
  EXPECT_EQ(unattended_.Chosen(), WhenDone::kQuit);

  // Its end brings the countdown back; Cancel ends it without acting.
  tasks_.Pause({1});
  ASSERT_TRUE(WaitForCountdown());
  unattended_.Cancel();
  Wait(120);
  EXPECT_EQ(quits_, 0);
  EXPECT_TRUE(power_.done.empty());
  EXPECT_EQ(unattended_.Chosen(), WhenDone::kNothing);
}

TEST_F(UnattendedTest, ChoicesTheSystemRefusesSayWhy) {
  power_.refusals[PowerAction::kHibernate] = "Hibernation is off.";
  EXPECT_TRUE(unattended_.Can(WhenDone::kQuit).available);
  EXPECT_TRUE(unattended_.Can(WhenDone::kSleep).available);
  const PowerChoice hibernate = unattended_.Can(WhenDone::kHibernate);
  EXPECT_FALSE(hibernate.available);
  EXPECT_EQ(hibernate.reason, "Hibernation is off.");
}

TEST_F(UnattendedTest, TheScheduleStartsAndPausesAndItsSpeedEndsWithIt) {
  UnattendedSettings settings;
  settings.schedule.on = true;
  settings.schedule.startAt = 23 * 60;
  settings.schedule.pauseAt = 7 * 60;
  settings.schedule.bytesPerSecond = 4000000;
  settings_.SetUnattended(settings);
  tasks_.SetLimits({0, 100000});
  tasks_.AddNewTasks({Task("Night", Stalled()), Task("Later", Stalled())});
  tasks_.PauseAll();
  ASSERT_TRUE(WaitForStatus(1, TaskStatus::kPause));
  now_ = wxDateTime(4, wxDateTime::Jan, 2027, 22, 59);
  unattended_.Begin();
  EXPECT_EQ(tasks_.At(0)->Status(), TaskStatus::kPause);
  EXPECT_EQ(tasks_.LimitsThatHold().totalBytesPerSecond, 100000);

  Wait(60);
  EXPECT_EQ(tasks_.At(0)->Status(), TaskStatus::kDownloading);
  EXPECT_EQ(tasks_.At(1)->Status(), TaskStatus::kDownloading);
  EXPECT_EQ(tasks_.LimitsThatHold().totalBytesPerSecond, 4000000);
  // A pause by hand holds; the schedule stays on.
  tasks_.Pause({1});
  Wait(60 * 60);
  EXPECT_EQ(tasks_.At(1)->Status(), TaskStatus::kPause);
  EXPECT_TRUE(settings_.Unattended().schedule.on);

  now_ = wxDateTime(5, wxDateTime::Jan, 2027, 6, 59);
  unattended_.Tick();
  Wait(60);
  EXPECT_EQ(tasks_.At(0)->Status(), TaskStatus::kPause);
  EXPECT_EQ(tasks_.LimitsThatHold().totalBytesPerSecond, 100000);
}

TEST_F(UnattendedTest, AStartMissedWhileClosedActsIfStillInItsWindow) {
  UnattendedSettings settings;
  settings.schedule.on = true;
  settings.schedule.startAt = 1 * 60;
  settings.schedule.pauseAt = 7 * 60;
  settings.schedule.whenDone = WhenDone::kHibernate;
  settings_.SetUnattended(settings);
  tasks_.AddNewTasks({Task("Night", Stalled())});
  tasks_.PauseAll();
  ASSERT_TRUE(WaitForStatus(0, TaskStatus::kPause));
  now_ = wxDateTime(5, wxDateTime::Jan, 2027, 7, 30);
  unattended_.Begin();
  EXPECT_EQ(tasks_.At(0)->Status(), TaskStatus::kPause) << "past its window";
  now_ = wxDateTime(6, wxDateTime::Jan, 2027, 3, 10);
  unattended_.Begin();
  EXPECT_EQ(tasks_.At(0)->Status(), TaskStatus::kDownloading);
  EXPECT_EQ(unattended_.Chosen(), WhenDone::kHibernate);
}

TEST_F(UnattendedTest, SlowModeTakesOverTheSpeedAndGivesItBack) {
  tasks_.SetLimits({0, 0});
  unattended_.Begin();
  UnattendedSettings settings = settings_.Unattended();
  settings.slow.on = true;
  settings_.SetUnattended(settings);
  EXPECT_EQ(tasks_.LimitsThatHold().totalBytesPerSecond, 256 * 1024);
  settings.slow.on = false;
  settings_.SetUnattended(settings);
  EXPECT_EQ(tasks_.LimitsThatHold().totalBytesPerSecond, 0);
}

// GLib's D-Bus thread is not built with ThreadSanitizer, as the window
// tests' toolkit is not.
#if !defined(_WIN32) && !defined(__SANITIZE_THREAD__)
// The same rules against the system's login service as python3-dbusmock
// answers for it on a system bus of the test's own: the countdown's end
// asks for Suspend once, without a password; a cancelled one asks nothing.
TEST_F(UnattendedTest, TheCountdownsEndAsksLogindOnceWithoutAPassword) {
  testsupport::SessionBus bus(testsupport::SessionBus::Role::kSystem);
  testsupport::TempDir logs;
  testsupport::DbusMock logind("logind", "org.freedesktop.login1", "{}",
                               (logs / "logind.log").string());
  ASSERT_TRUE(logind.Running());
  const std::unique_ptr<PowerControl> system = SystemPowerControl();
  Unattended unattended(
      tasks_, settings_, *system, [] {}, [this] { return now_; });
  unattended.Choose(WhenDone::kShutDown);
  tasks_.AddNewTasks({Task("Cancelled")});
  ASSERT_TRUE(WaitFor("the countdown", [&] {
    unattended.Tick();
    return unattended.Countdown().has_value();
  }));
  unattended.Cancel();
  now_ += wxTimeSpan::Seconds(90);
  unattended.Tick();

  unattended.Choose(WhenDone::kSleep);
  tasks_.AddNewTasks({Task("Slept")});
  ASSERT_TRUE(WaitFor("the countdown", [&] {
    unattended.Tick();
    return unattended.Countdown().has_value();
  }));
  now_ += wxTimeSpan::Seconds(60);
  unattended.Tick();
  now_ += wxTimeSpan::Seconds(60);
  unattended.Tick();
  std::vector<std::string> acts;
  int locks = 0;
  for (const std::string& call : logind.Calls()) {
    if (call.rfind("Inhibit \"sleep:idle\"", 0) == 0) {
      ++locks;
    } else {
      acts.push_back(call);
    }
  }
  EXPECT_EQ(acts, std::vector<std::string>{"Suspend False"});
  // The computer was kept awake while each download ran.
  EXPECT_EQ(locks, 2);
}
#endif

#ifndef _WIN32

// Slow mode's total speed holds a download to it, and switched off gives
// the usual limit back: each file takes its size over the speed that holds,
// within a tenth (nginx on loopback, the engine's shared limit).
TEST_F(UnattendedTest, SlowModeHoldsTheEnginesSpeedAndGivesTheUsualBack) {
  if (!testsupport::Nginx::Available()) GTEST_SKIP() << "no nginx";
  testsupport::TempDir www;
  testsupport::WriteFile(www / "slow.bin", fixture::MakeContent(768 * 1024, 1));
  testsupport::WriteFile(www / "fast.bin",
                         fixture::MakeContent(2048 * 1024, 2));
  testsupport::Nginx nginx(www.Path(), 0);
  ASSERT_TRUE(nginx.Running());
  DownloadLimits usual;
  usual.totalBytesPerSecond = 1024 * 1024;
  settings_.SetLimits(usual);
  tasks_.FollowLimitsOf(settings_);
  unattended_.Begin();
  unattended_.SetSlowMode(true);
  const auto secondsFor = [this, &nginx](const wxString& name) {
    const auto start = std::chrono::steady_clock::now();
    tasks_.AddNewTasks(
        {TaskInfo{name, nginx.BaseUrl() + "/" + name + ".bin", "", ".bin",
                  wxString::FromUTF8(home_.Path().string()), ""}});
    const int row = tasks_.Count() - 1;
    EXPECT_TRUE(WaitFor("the download", [this, row] {
      return tasks_.At(row)->Status() == TaskStatus::kFinished;
    }));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         start)
        .count();
  };
  EXPECT_NEAR(secondsFor("slow"), 3.0, 0.3);
  unattended_.SetSlowMode(false);
  EXPECT_NEAR(secondsFor("fast"), 2.0, 0.2);
}
#endif

}  // namespace
