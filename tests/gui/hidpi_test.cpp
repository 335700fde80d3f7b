// The program on a screen at 200 % (GDK_SCALE=2): windows keep the
// layout's positions and sizes in layout units, and their pictures reach
// the screen pixel for pixel. The same tests run against a theme that has
// only the originals (enlarged then); HiDpiSharpTest only against the full
// one.
#include <wx/app.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/app_util.h"
#include "core/domain_option.h"
#include "core/window_ids.h"
#include "dialogs/setting_dialog.h"
#include "dialogs/zq_tool_bar.h"
#include "gui_test_support.h"
#include "intake/intake.h"
#include "main_frame_zezozadiraraz.h"
#include "program_state.h"
#include "recorded_power.h"
#include "screen_pixels.h"
#include "subscriptions/subscriptions.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/download_limits.h"
#include "tasks/program_settings.h"
#include "tasks/task_manager.h"
#include "tasks/tool_check.h"
#include "temp_dir.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/domain_interface.h"
#include "window/base/image_util.h"
#include "window/base/picture_scales.h"
#include "window/base/zl_decoration_button.h"

namespace {

// The factor between layout units and screen pixels in these tests. A button of 112 x 44 layout
// units is expected to cover 224 x 88 pixels of the screen.
constexpr double kScale = 2;

// The window reports its place and size in layout units while the screen is read in pixels, so
// both are multiplied: a window at (10, 20) is read from (20, 40).
wxImage ScreenPixelsOf(wxWindow* window) {
  return guitest::ScreenPixels(
      wxRect(window->GetScreenPosition() * kScale, window->GetSize() * kScale));
}

// With scale 1 the result has the picture's size in layout units, which the size checks use; with
// kScale it has the pixels expected on the screen.
wxImage Picture(const wxString& name, double scale) {
  return ImageUtil::LoadBitmapAt(name, wxBITMAP_TYPE_PNG, scale)
      .ConvertToImage();
}

class HiDpiTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test's body from running, so a start without GDK_SCALE=2 gives
  // this one message and not a row of misleading pixel differences.
  void SetUp() override {
    ASSERT_EQ(ImageUtil::DisplayScale(), kScale) << "needs GDK_SCALE=2";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before Load reads it.
    std::ofstream((home_.Path() / "option.cfg").string())
        << "<?xml version=\"1.0\"?><o><v><a/><b/><c/><d/><e/><f/></v></o>";
    option_ = std::make_unique<DomainOption>(
        wxString::FromUTF8((home_.Path() / "option.cfg").string()));
    option_->Load();
    config_ = std::make_unique<DomainConfig>(AppUtil::GetTaskListPath());
  }

  // Destroy only queues a top-level window for deletion, so events are processed before the
  // objects it was given go. Those built on the tasks are reset before the tasks themselves.
  void TearDown() override {
    if (frame_) frame_->Destroy();
    guitest::Settle();
    intake_.reset();
    subscriptions_.reset();
    unattended_.reset();
    tasks_.reset();
  }

  // Creates the frame by its class name and gives it the same parts a start of the program builds.
  // Returns null when the class is not registered or has another type; each test asserts on that
  // first.
  MainFrameZEZOZADIRARAZ* Open() {
    auto* frame = dynamic_cast<MainFrameZEZOZADIRARAZ*>(
        wxCreateDynamicObject("MainFrameZEZOZADIRARAZ"));
    if (frame == nullptr) return nullptr;
    frame_ = frame;
    // The settings as a start reads them.
    settings_ = std::make_unique<ProgramSettings>();
    tools_ = std::make_unique<ToolCheck>(*settings_);
    // What listened to the tasks before goes first.
    unattended_.reset();
    tasks_ = std::make_unique<TaskManager>(*config_, proxy_);
    archive_ =
        std::make_unique<DownloadArchive>(AppUtil::GetDownloadArchivePath());
    tasks_->RecordFinishedIn(*archive_);
    subscriptions_ = std::make_unique<Subscriptions>(
        AppUtil::GetSubscriptionsPath(), *tasks_, *archive_, *config_, proxy_);
    tasks_->FollowLimitsOf(*settings_);
    intake_ = std::make_unique<Intake>(
        IntakeParts{*tasks_, *subscriptions_, *archive_, *config_, proxy_,
                    *tools_, *settings_},
        AppUtil::GetPendingAddsPath());
    // Restoring comes after the archive, the limits and the intake are connected, so that the
    // stored tasks meet a complete set of parts.
    tasks_->Restore();
    unattended_ =
        std::make_unique<Unattended>(*tasks_, *settings_, power_, [] {});
    state_ = std::make_unique<ProgramState>(ProgramState{
        *config_, *tasks_, *archive_, *subscriptions_, proxy_, face_, *option_,
        *tools_, *settings_, *intake_, *unattended_});
    frame->UseState(*state_);
    EXPECT_TRUE(frame->Init(WindowId::kMainFrame, "Brisko Clip Fetcher"));
    frame->Show(true);
    guitest::ShownOnScreen(frame);
    // The extra 300 ms let the pictures be painted before a test reads the screen.
    guitest::Settle(300);
    return frame;
  }

  // The search stays within the frame. With a null frame_ wxWidgets would look through every
  // top-level window.
  wxWindow* Find(int id) { return wxWindow::FindWindowById(id, frame_); }

  // Declared first, so the temporary home exists before the other members are built and outlives
  // them.
  testsupport::TempHome home_;
  std::unique_ptr<DomainOption> option_;
  SessionProxy proxy_;
  DomainInterface face_{AppUtil::GetFacePath()};
  std::unique_ptr<DomainConfig> config_;
  std::unique_ptr<DownloadArchive> archive_;
  std::unique_ptr<ProgramSettings> settings_;
  std::unique_ptr<TaskManager> tasks_;
  std::unique_ptr<Subscriptions> subscriptions_;
  std::unique_ptr<Intake> intake_;
  std::unique_ptr<ToolCheck> tools_;
  testsupport::RecordedPower power_;
  std::unique_ptr<Unattended> unattended_;
  std::unique_ptr<ProgramState> state_;
  // Becomes null by itself once the frame is deleted, so TearDown does not touch a window that is
  // gone.
  wxWeakRef<MainFrameZEZOZADIRARAZ> frame_;
};

TEST_F(HiDpiTest, TheMainWindowKeepsTheLayoutInLayoutUnits) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(frame_->GetSize(), Picture("image/screen1.png", 1).GetSize());
  const struct {
    int id;
    const char* path;
  } parts[] = {{WindowId::kToolBar, "toolbar"},
               {WindowId::kRadioBar, "radiobar"},
               {WindowId::kDownloadList, "selectwidow"}};
  for (const auto& part : parts) {
    ASSERT_NE(Find(part.id), nullptr) << part.path;
    // Both rectangles are in layout units, so nothing is multiplied by kScale here.
    EXPECT_EQ(Find(part.id)->GetRect(), face_.GetItemRect(part.path))
        << part.path;
  }
  wxWindow* newTask = Find(ZqToolBar::kNewTaskId);
  ASSERT_NE(newTask, nullptr);
  EXPECT_EQ(newTask->GetSize(),
            Picture("image/toolbar/new-task-normal.png", 1).GetSize());
}

TEST_F(HiDpiTest, ButtonsShowTheirPicturesPixelForPixel) {
  ASSERT_NE(Open(), nullptr);
  const struct {
    int id;
    const char* picture;
  } buttons[] = {
      {ZqToolBar::kNewTaskId, "image/toolbar/new-task-normal.png"},
      {ZqToolBar::kClearAllId, "image/toolbar/clear-all-normal.png"}};
  for (const auto& button : buttons) {
    wxWindow* window = Find(button.id);
    ASSERT_NE(window, nullptr) << button.picture;
    // Under one pixel in a hundred may differ: of the 224 x 88 = 19712 pixels of the New Task
    // button, at most 197.
    EXPECT_LT(guitest::ShareDiffering(ScreenPixelsOf(window),
                                      Picture(button.picture, kScale)),
              0.01)
        << button.picture;
  }
}

TEST_F(HiDpiTest, TheNewTaskDialogShowsItsPicturesPixelForPixel) {
  ASSERT_NE(Open(), nullptr);
  std::unique_ptr<wxBitmap> background(
      ImageUtil::NewBitmap("image/base/settingdialog.png", wxBITMAP_TYPE_PNG));
  ASSERT_NE(background, nullptr);
  // Owned by the test's scope, so the dialog is gone before TearDown destroys its parent frame and
  // before the settings it was given.
  auto dialog = std::make_unique<SettingDialog>(*config_, proxy_, *tools_,
                                                settings_->DefaultOptions());
  // release() gives up the bitmap here, so background must not be used afterwards.
  ASSERT_TRUE(dialog->Create(background.release(), frame_,
                             WindowId::kTaskDialog, "New Task"));
  // Shown without a modal loop, so the test goes on and can read the screen itself.
  dialog->Show();
  guitest::ShownOnScreen(dialog.get());
  guitest::Settle(300);
  EXPECT_EQ(dialog->GetSize(), wxSize(450, 300));
  wxWindow* download = dialog->GetDownloadButton();
  EXPECT_EQ(download->GetRect(), SettingDialog::DownloadButtonRect(450));
  EXPECT_LT(guitest::ShareDiffering(
                ScreenPixelsOf(download),
                Picture("image/base/download-normal.png", kScale)),
            0.01);
}

// Adds nothing to the fixture; its own name lets a test filter choose or leave out these tests.
class HiDpiSharpTest : public HiDpiTest {};

// The copy drawn at twice the size, not the original enlarged: the screen
// matches the one and clearly differs from the other.
TEST_F(HiDpiSharpTest, PicturesAreTheDrawnCopies) {
  ASSERT_NE(Open(), nullptr);
  wxWindow* newTask = Find(ZqToolBar::kNewTaskId);
  ASSERT_NE(newTask, nullptr);
  const wxString name = "image/toolbar/new-task-normal.png";
  const wxImage shot = ScreenPixelsOf(newTask);
  const wxImage drawn = Picture(ScaledPictureName(name, kScale), 1);
  const wxImage original = Picture(name, 1);
  // Enlarged to the shot's size, 112 x 44 becoming 224 x 88, so that the two can be compared pixel
  // by pixel.
  const wxImage enlarged =
      original.Scale(original.GetWidth() * 2, original.GetHeight() * 2,
                     wxIMAGE_QUALITY_BILINEAR);
  const double sharp = guitest::ShareDiffering(shot, drawn);
  const double blurred = guitest::ShareDiffering(shot, enlarged);
  // The two bounds lie apart on purpose: a shot that resembled both pictures would pass the first
  // and fail the second.
  EXPECT_LT(sharp, 0.01);
  EXPECT_GT(blurred, 0.03);
  std::printf(
      "differing pixels: %.4f of the drawn copy, %.4f of the "
      "enlarged original\n",
      sharp, blurred);
}

}  // namespace
