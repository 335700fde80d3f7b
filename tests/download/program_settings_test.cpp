// The one owner of the settings: each file read once, a change saved and
// told to the listeners on the GUI thread, a damaged file kept aside.
#include "tasks/program_settings.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/thread.h>

#include <thread>
#include <vector>

#include "core/app_util.h"
#include "home_test.h"
#include "temp_dir.h"

namespace {

using testsupport::TempHomeTest;

class Recorder : public SettingsListener {
 public:
  void OnSettingChanged(SettingKind kind) override {
    told.push_back(kind);
    onGuiThread.push_back(wxIsMainThread());
  }
  std::vector<SettingKind> told;
  std::vector<bool> onGuiThread;
};

class ProgramSettingsTest : public TempHomeTest {};

TEST_F(ProgramSettingsTest, EachFileIsReadOnceAndEachChangeToldOnce) {
  AppUtil::GetDataDir();
  ASSERT_TRUE(SaveDownloadLimits(AppUtil::GetLimitsPath(), {3, 1000, 2}));
  ProgramSettings settings;
  EXPECT_EQ(settings.Limits(), (DownloadLimits{3, 1000, 2}));
  // Read once: what the file says later is not taken behind its back.
  ASSERT_TRUE(SaveDownloadLimits(AppUtil::GetLimitsPath(), {9, 0, 1}));
  EXPECT_EQ(settings.Limits(), (DownloadLimits{3, 1000, 2}));

  Recorder recorder;
  settings.AddListener(&recorder);
  EXPECT_TRUE(settings.SetLimits({5, 0, 4}));
  EXPECT_TRUE(settings.SetLimits({5, 0, 4}));
  DownloadOptions options;
  options.subtitles = "en";
  EXPECT_TRUE(settings.SetDefaultOptions(options));
  EXPECT_TRUE(settings.SetLook(LookChoice::kHighContrast));
  WindowLayout layout = settings.Layout();
  layout.sort = {TaskColumn::kAdded, false};
  EXPECT_TRUE(settings.SetLayout(layout));
  // The same layout again is neither told nor written.
  ASSERT_TRUE(wxRemoveFile(AppUtil::GetWindowLayoutPath()));
  EXPECT_TRUE(settings.SetLayout(layout));
  EXPECT_FALSE(wxFileExists(AppUtil::GetWindowLayoutPath()));
  EXPECT_EQ(recorder.told,
            (std::vector<SettingKind>{
                SettingKind::kLimits, SettingKind::kDefaultOptions,
                SettingKind::kLook, SettingKind::kLayout}));
  EXPECT_EQ(LoadDownloadLimits(AppUtil::GetLimitsPath()),
            (DownloadLimits{5, 0, 4}));
  EXPECT_EQ(LoadDefaultOptions(AppUtil::GetDownloadOptionsPath()), options);
  EXPECT_EQ(LoadLookChoice(AppUtil::GetLookChoicePath()),
            LookChoice::kHighContrast);
  settings.RemoveListener(&recorder);
  EXPECT_TRUE(settings.SetLook(LookChoice::kStandard));
  EXPECT_EQ(recorder.told.size(), 4u);
}

// The daily check notes its time from wherever it runs: the listeners
// hear of it on the GUI thread.
TEST_F(ProgramSettingsTest, AChangeFromAnotherThreadIsToldOnTheGuiThread) {
  ProgramSettings settings;
  Recorder recorder;
  settings.AddListener(&recorder);
  std::thread checker([&settings] {
    ToolSettings tools = settings.Tools();
    tools.lastCheck = 1234;
    settings.SetTools(tools);
  });
  checker.join();
  EXPECT_EQ(settings.Tools().lastCheck, 1234);
  EXPECT_TRUE(recorder.told.empty());
  wxAppConsole::GetInstance()->ProcessPendingEvents();
  EXPECT_EQ(recorder.told, std::vector<SettingKind>{SettingKind::kTools});
  EXPECT_EQ(recorder.onGuiThread, std::vector<bool>{true});
  settings.RemoveListener(&recorder);
}

TEST_F(ProgramSettingsTest, ADamagedFileIsKeptAsideAndCountsAsNone) {
  AppUtil::GetDataDir();
  testsupport::WriteFile(AppUtil::GetLookChoicePath().utf8_string(),
                         "<look choice=");
  ProgramSettings settings;
  EXPECT_EQ(settings.Look(), LookChoice::kDesktop);
  wxArrayString kept;
  wxDir::GetAllFiles(AppUtil::GetDataDir(), &kept, "*.damaged-*", wxDIR_FILES);
  EXPECT_EQ(kept.size(), 1u);
}

}  // namespace
