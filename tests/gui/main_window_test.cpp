// The main window as the program builds it: its face, the stored tasks,
// the requests for the dialogs, the Help menu, the update check's
// messages, closing while downloads run, pause and resume from the
// toolbar, and the proxy set in its dialog.
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/translation.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "about_dialog.h"
#include "core/app_util.h"
#include "core/domain_option.h"
#include "core/update_check.h"
#include "core/version.h"
#include "core/window_ids.h"
#include "dialogs/download_radio_bar.h"
#include "dialogs/setting_dialog.h"
#include "dialogs/setting_proxy.h"
#include "dialogs/subscription_prompts.h"
#include "dialogs/subscription_view.h"
#include "dialogs/title_window_button.h"
#include "dialogs/title_window_text.h"
#include "dialogs/when_done_countdown.h"
#include "dialogs/zq_tool_bar.h"
#include "download/select_window_download.h"
#include "fixture_server.h"
#include "gui_test_support.h"
#include "intake/intake.h"
#include "link_drop_target.h"
#include "look_in_use.h"
#include "main_frame_zezozadiraraz.h"
#include "notification_recorder.h"
#include "program_state.h"
#include "recorded_power.h"
#include "recorders.h"
#include "restored_cases.h"
#include "subscriptions/subscriptions.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/download_limits.h"
#include "tasks/download_task.h"
#include "tasks/look_choice.h"
#include "tasks/program_settings.h"
#include "tasks/subscription_store.h"
#include "tasks/task_columns.h"
#include "tasks/task_manager.h"
#include "tasks/tool_check.h"
#include "tasks/window_layout.h"
#include "temp_dir.h"
#include "tinyproxy.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/domain_interface.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/picture_button.h"
#include "window/base/theme_palette.h"
#include "window/base/xy_grid.h"
#include "window/base/zl_button.h"
#include "window/base/zl_title_label.h"
#include "window/base/zq_button.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/base/zq_piece_window.h"

namespace {

namespace fs = std::filesystem;

using guitest::Mouse;
using guitest::Settle;
using guitest::WaitFor;
using guitest::WindowPixel;

// The frame's title and the caption expected on the program's messages. The update file must name
// the product exactly so: the test of the update check shows that the same name in small letters
// counts as a failed check.
const char kProduct[] = "Brisko Clip Fetcher";

// Plays the user in a modal dialog once it is on the screen.
class WhenOpen : public wxTimer {
 public:
  // The timer runs from construction, so the object is made before the click or event that opens
  // the dialog; the dialog's own modal loop then delivers the ticks. The object, and whatever act
  // captures by reference, must live until the dialog has closed.
  WhenOpen(int id, std::function<void(wxWindow*)> act)
      : id_(id), act_(std::move(act)) {
    Start(50);
  }
  // Each tick looks for the window again and does nothing until it exists and is on the screen.
  // The pause after that lets the dialog finish its layout and painting before the action clicks
  // in it.
  void Notify() override {
    wxWindow* window = wxWindow::FindWindowById(id_);
    if (window == nullptr || !window->IsShownOnScreen()) return;
    // Stopped before Settle, which processes events: a further tick in there would enter Notify
    // again and run the action twice.
    Stop();
    Settle(300);
    act_(window);
    // Set once the action returns. A failed ASSERT inside the action only leaves the action, so
    // this tells that it ran and not that its checks held.
    ran = true;
  }
  // Tests wait for this after opening a dialog; if it stays false, the dialog never came up.
  bool ran = false;

 private:
  int id_;
  std::function<void(wxWindow*)> act_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  // Prepares what lies on the disk and the server before a start: the option file, an empty task
  // list and one video. The window and the parts it works with are made by Open, so a test can
  // still store tasks, limits or settings in between.
  void SetUp() override {
    // Points the thumbnail requests at the fixture server, whose port is only known at run time.
    // TearDown removes the variable, as it holds for the whole process.
    setenv("CLIPCORE_THUMBNAIL_HOST",
           ("127.0.0.1:" + std::to_string(server_.Port())).c_str(), 1);
    // The entries used by the tests are a for the Help page, c for the support page, e for the
    // start of the update address and f for the download page. With e ending in "/clip", the
    // update check asks for "/clip-update.xml", which is the name the tests serve.
    std::ofstream((home_.Path() / "option.cfg").string())
        << "<?xml version=\"1.0\"?><o><v><a>http://help.test/</a><b/>"
           "<c>http://support.test/</c><d/><e>"
        << server_.BaseUrl() << "/clip</e><f>http://download.test/</f></v></o>";
    option_ = std::make_unique<DomainOption>(
        wxString::FromUTF8((home_.Path() / "option.cfg").string()));
    option_->Load();
    // The function is called when a result arrives and not now, as no window exists yet. Open
    // makes the frame the top window, so that is what it returns later.
    option_->SetResultTarget([] { return wxTheApp->GetTopWindow(); });
    // This instance lets AddClips and others store tasks before the window opens. Open replaces it
    // with one that reads the file afresh, as a start of the program would.
    config_ = std::make_unique<DomainConfig>(AppUtil::GetTaskListPath());

    fixture::Video video;
    video.id = "vid7";
    video.title = "Harbour";
    // The 3,000,000 bytes are shared between the server and the test, so a finished file can be
    // compared with exactly what was sent. The tests reach this stream as format 18 of "vid7".
    content_ =
        std::make_shared<const std::string>(fixture::MakeContent(3000000, 7));
    video.streams = {{18, "medium", "mp4", content_}};
    server_.AddVideo(video);
  }

  // Also runs for tests that never called Open or have already closed the program, so tasks_ and
  // frame_ may be null. Downloads stop first, then the window goes, then the parts in the order in
  // which they depend on each other, the tasks after all that was built on them and the
  // configuration last.
  void TearDown() override {
    // Scale, text zoom and look belong to the process and not to the fixture; left as a test set
    // them, they would change the sizes and colours the next test sees.
    ImageUtil::UseScale(0);
    UseTextZoom(1);
    UseLook(false);
    if (tasks_) tasks_->StopAll();
    if (frame_) frame_->Destroy();
    // Destroy defers the deletion of a top-level window, so the events are worked off here while
    // the objects the window uses still exist.
    Settle();
    intake_.reset();
    subscriptions_.reset();
    unattended_.reset();
    tasks_.reset();
    config_.reset();
    unsetenv("CLIPCORE_THUMBNAIL_HOST");
  }

  // Does what a start of the program does, with the files as they are now, and returns the shown
  // frame or null. It can be called again after CloseProgram; tests of kept settings use that as
  // their second start.
  MainFrameZEZOZADIRARAZ* Open() {
    wxObject* object = wxCreateDynamicObject("MainFrameZEZOZADIRARAZ");
    auto* frame = dynamic_cast<MainFrameZEZOZADIRARAZ*>(object);
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr) return nullptr;
    // What a start of the program reads.
    config_ = std::make_unique<DomainConfig>(AppUtil::GetTaskListPath());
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
    // Restoring follows the archive, the limits and the intake, so the tasks read from the file
    // find all of them connected. Tasks stored before Open appear in the list through this call.
    tasks_->Restore();
    // The recorder takes the place of the computer's power control: a sleep or shutdown that is
    // due ends up in power_.done, where a test can read it.
    unattended_ =
        std::make_unique<Unattended>(*tasks_, *settings_, power_, [] {});
    state_ = std::make_unique<ProgramState>(ProgramState{
        *config_, *tasks_, *archive_, *subscriptions_, proxy_, face_, *option_,
        *tools_, *settings_, *intake_, *unattended_});
    // The frame gets its parts before Init builds the face, and is shown only after that.
    frame->UseState(*state_);
    EXPECT_TRUE(frame->Init(WindowId::kMainFrame, kProduct));
    // The update check's results are sent to the top window, so the frame has to be it before a
    // test starts a check.
    wxTheApp->SetTopWindow(frame);
    frame->Show(true);
    guitest::ShownOnScreen(frame);
    frame_ = frame;
    return frame;
  }

  // The window closed as the user closes it, and what it showed gone with
  // it, in the order a program ends: a later Open starts again.
  void CloseProgram() {
    // The argument true means that the close cannot be refused, so no question can keep the window
    // open.
    frame_->Close(true);
    // Cleared by hand because the frame may live on until pending deletions are done; TearDown
    // then finds nothing left to destroy.
    frame_ = nullptr;
    Settle();
    intake_.reset();
    subscriptions_.reset();
    unattended_.reset();
    tasks_.reset();
    config_.reset();
  }

  // Looks only among the frame's own windows, so dialogs, which are top-level windows, are looked
  // up without a parent instead.
  wxWindow* Find(int id) { return wxWindow::FindWindowById(id, frame_); }
  // A real mouse click in the middle of the window, so the window has to be visible and not
  // covered there.
  void Click(wxWindow* window) { mouse_.ClickCentre(window); }

  // A task of the fixture's stream, added as New Task adds it.
  void AddTask(const fixture::Faults& faults = {}) {
    // Goes through the task manager, so Open must have run before; the download begins without a
    // further command. Name, type and suffix together make the file name, here
    // "Harbourmedium.mp4".
    TaskInfo task;
    task.name = "Harbour";
    task.url = server_.StreamUrl("vid7", 18, faults) + "&signature=SIG0123";
    task.type = "medium";
    task.suffix = ".mp4";
    task.output = wxString::FromUTF8(out_.Path().string());
    tasks_->AddNewTasks({task});
  }
  // Stored tasks of the fixture's stream, each into a file of its own,
  // paused once the window opens; gives the files.
  std::vector<wxString> AddClips(int count, const fixture::Faults& faults) {
    // Writes to the configuration only, so it must be called before Open, which then reads the
    // tasks from the file. A call afterwards would not reach the list.
    std::vector<wxString> files;
    for (int i = 0; i < count; ++i) {
      TaskInfo task;
      task.name = wxString::Format("Clip%d", i);
      task.url = server_.StreamUrl("vid7", 18, faults) + "&signature=SIG0123";
      task.type = "medium";
      task.suffix = ".mp4";
      task.output = wxString::FromUTF8(out_.Path().string());
      config_->AddTasks({task});
      // The path the download is expected to write, put together as for a single task: the first
      // clip ends up in "Clip0medium.mp4".
      files.push_back(task.output + "/" + task.name + task.type + task.suffix);
    }
    return files;
  }
  void PauseAndContinue(const std::function<void()>& pause,
                        const std::function<void()>& resume);
  // The file of the task made by AddTask, not of those made by AddClips.
  std::string OutputFile() const {
    return (out_.Path() / "Harbourmedium.mp4").string();
  }
  // A file that is not there gives an empty string, which differs from the content, so a missing
  // file shows up as a failed comparison.
  std::string ReadOutput() const {
    std::ifstream in(OutputFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Reads the task list from the disk and not from config_, so it shows what the next start would
  // find. Failures come back as words, so a test can keep polling while the file changes and a
  // failed check prints something readable.
  wxString StoredProcess(int index) {
    wxXmlDocument document;
    if (!document.Load(AppUtil::GetTaskListPath())) return "unreadable";
    int seen = 0;
    for (wxXmlNode* node = document.GetRoot()->GetChildren(); node != nullptr;
         node = node->GetNext()) {
      if (node->GetType() != wxXML_ELEMENT_NODE) continue;
      // The counter moves only for elements that have the attribute. Asked for index 1 among a
      // plain element and two tasks, the plain one is passed over, the first task raises seen from
      // 0 to 1 and the second one is returned.
      if (node->HasAttribute("Process") && seen++ == index) {
        return node->GetAttribute("Process");
      }
    }
    return "missing";
  }

  // The first member, so it is in place before others ask for paths and is removed after them.
  testsupport::TempHome home_;
  testsupport::TempDir out_;
  fixture::Server server_;
  // Shared with the server's video, so the bytes stay valid for both.
  std::shared_ptr<const std::string> content_;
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
  // Takes the place of the message boxes: plain messages are collected in told and questions in
  // asked, and a question is answered at once with the value of answer. A test therefore sets
  // answer before the action that asks.
  testsupport::RecordedMessages messages_;
  // Collects the addresses that would open in the browser, in order.
  testsupport::RecordedBrowser browser_;
  // Turns null when the frame is deleted. The closing tests wait for exactly that as their sign
  // that the window is gone.
  wxWeakRef<MainFrameZEZOZADIRARAZ> frame_;
  Mouse mouse_;
};

TEST_F(MainWindowTest, BuildsItsFaceFromTheLayout) {
  ASSERT_NE(Open(), nullptr);
  const wxBitmap face =
      ImageUtil::LoadBitmap("image/screen1.png", wxBITMAP_TYPE_PNG);
  EXPECT_EQ(frame_->GetSize(), face.GetSize());
  EXPECT_EQ(frame_->GetId(), WindowId::kMainFrame);
  EXPECT_EQ(frame_->GetTitle(), kProduct);
  EXPECT_FALSE(frame_->GetIcons().IsEmpty());
  // The rectangles are relative to the parent, so the check of the parent belongs to that of the
  // place: all three parts sit directly on the background panel.
  const struct {
    int id;
    const char* path;
    const wxClassInfo* kind;
  } parts[] = {
      {WindowId::kToolBar, "toolbar", wxCLASSINFO(wxPanel)},
      {WindowId::kRadioBar, "radiobar", wxCLASSINFO(wxPanel)},
      {WindowId::kDownloadList, "selectwidow", wxCLASSINFO(SelectWindow)}};
  for (const auto& part : parts) {
    wxWindow* window = Find(part.id);
    ASSERT_NE(window, nullptr) << part.path;
    EXPECT_TRUE(window->IsKindOf(part.kind)) << part.path;
    EXPECT_EQ(window->GetParent()->GetId(), WindowId::kBackgroundPanel)
        << part.path;
    EXPECT_EQ(window->GetRect(), face_.GetItemRect(part.path)) << part.path;
  }
  int titles = 0;
  // Both halves of the title bar have the same id, so a search by id would only ever give one of
  // them. The loop goes through the children instead and tells them apart by type.
  for (wxWindow* child : Find(WindowId::kBackgroundPanel)->GetChildren()) {
    if (child->GetId() != WindowId::kTitleBar) continue;
    ++titles;
    const char* path = dynamic_cast<TitleWindowText*>(child) != nullptr
                           ? "titlebartext"
                           : "titlebarbutton";
    EXPECT_EQ(child->GetRect(), face_.GetItemRect(path));
    EXPECT_EQ(child->GetBestSize(),
              static_cast<ZqPieceWindow*>(child)->GetBackground()->GetSize());
  }
  EXPECT_EQ(titles, 2);
  XyGrid* grid = frame_->GetList()->GetGrid();
  const struct {
    const char* label;
    int width;
  } columns[] = {
      {"Status", 45}, {"Preview", 65}, {"Name", 180}, {"Process", 322}};
  // Today's four first, the others after them.
  ASSERT_EQ(grid->GetNumberCols(), static_cast<int>(TaskColumnList().size()));
  // Only the first four columns have fixed labels and widths here; of the others just their number
  // is checked, against the list of columns.
  for (int col = 0; col < 4; ++col) {
    EXPECT_EQ(grid->GetColLabelValue(col), columns[col].label);
    EXPECT_EQ(grid->GetColSize(col), columns[col].width);
  }
  // Only the place is compared with the layout entry, not the size.
  const wxRect setting = Find(TitleWindowButton::kSettingId)->GetRect();
  EXPECT_EQ(setting.GetPosition(),
            face_.GetItemRect("titlebarbutton:titlebutton").GetPosition());
}

// What the keyboard focus is on, as a person would say it.
wxString FocusName(wxWindow* focus, const SelectWindowDOWNLOAD* list) {
  // Gives the tab order tests a word for each stop, so a mismatch prints as two readable lists.
  if (focus == nullptr) return "nothing";
  // The toolkit names the grid for the focus of its rows' window.
  if (list != nullptr && focus == list->GetGrid()) return "the list";
  if (dynamic_cast<PictureButton*>(focus) != nullptr ||
      dynamic_cast<wxToggleButton*>(focus) != nullptr) {
    return focus->GetLabel();
  }
  // The focus of a search field lies on a text window inside it, so the parents are walked upwards
  // until the field itself is found.
  for (wxWindow* field = focus; field != nullptr; field = field->GetParent()) {
    if (auto* search = dynamic_cast<wxSearchCtrl*>(field)) {
      return search->GetDescriptiveText();
    }
  }
  // Any other control is named by its class, so an unexpected stop in the tab order can be
  // recognised in the failure message.
  return focus->GetClassInfo()->GetClassName();
}

// The window opens on its list; Tab goes through every control in reading
// order, once each, and comes round; the list reached by Tab hears its
// keys; Shift+Tab goes back.
TEST_F(MainWindowTest, TabVisitsEveryControlInReadingOrder) {
  // Two stored tasks, paused after the start, give the filter buttons their labels "All (2)" and
  // "Paused (2)".
  AddClips(2, {});
  ASSERT_NE(Open(), nullptr);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  EXPECT_TRUE(WaitFor("the list focused as the window opens", [list] {
    return FocusName(wxWindow::FindFocus(), list) == "the list";
  }));
  auto* settings = dynamic_cast<PictureButton*>(
      frame_->FindWindow(TitleWindowButton::kSettingId));
  ASSERT_NE(settings, nullptr);
  settings->SetFocus();
  guitest::Settle();
  wxUIActionSimulator keys;
  std::vector<wxString> visited;
  // Twenty stops and then the first one again, which shows that the order is a circle. The number
  // of entries also sets how often Tab is pressed.
  const std::vector<wxString> expected = {
      "Settings",      "Help",       "Minimize",         "Maximize",
      "Close",         "New Task",   "Download",         "Pause",
      "Delete",        "Clear All",  "Slow Mode",        "Downloading",
      "Subscriptions", "All (2)",    "Active (0)",       "Paused (2)",
      "Finished (0)",  "Failed (0)", "Search downloads", "the list",
      "Settings"};
  // Each step notes the focus before it presses Tab. The last press therefore leaves from the
  // second "Settings" and ends on "Help", where the way back begins.
  for (std::size_t step = 0; step < expected.size(); ++step) {
    const wxString now = FocusName(wxWindow::FindFocus(), list);
    visited.push_back(now);
    if (now == "the list") {
      // Having the focus is not enough: one selected row after the Down key shows that the list
      // itself receives the keys.
      keys.Char(WXK_DOWN);
      guitest::Settle(50);
      wxArrayInt selected;
      EXPECT_EQ(list->GetSelectedRows(selected), 1);
    }
    keys.Char(WXK_TAB);
    guitest::Settle(50);
  }
  EXPECT_EQ(visited, expected);
  // Shift+Tab goes back the same way (from Help, where the last Tab went),
  // across the bars and round.
  std::vector<wxString> back;
  for (std::size_t step = 0; step < expected.size(); ++step) {
    back.push_back(FocusName(wxWindow::FindFocus(), list));
    keys.Char(WXK_TAB, wxMOD_SHIFT);
    guitest::Settle(50);
  }
  EXPECT_EQ(
      back,
      (std::vector<wxString>{
          "Help",       "Settings",      "the list",    "Search downloads",
          "Failed (0)", "Finished (0)",  "Paused (2)",  "Active (0)",
          "All (2)",    "Subscriptions", "Downloading", "Slow Mode",
          "Clear All",  "Delete",        "Pause",       "Download",
          "New Task",   "Close",         "Maximize",    "Minimize",
          "Help"}));
}

// The Subscriptions tab puts its page in the list's place, a row a source
// with its counts; the page's buttons pause, remove (once confirmed) and
// set the hours between checks, all kept in the file; the Downloading tab
// brings the list back.
TEST_F(MainWindowTest, TheSubscriptionsPageShowsAndChangesTheSources) {
  SubscriptionFile stored;
  Subscription harbour;
  harbour.address = "http://h.test/feed.xml";
  harbour.title = "Harbour Podcast";
  harbour.folder = "/out/Harbour";
  harbour.lastCheck = 1'800'000'000;
  harbour.listedBefore = true;
  harbour.result = "3 new";
  // Three videos are known, and the test records the first and the third as downloaded, so the row
  // is expected to count 2.
  harbour.known = {"generic ep1", "generic ep2", "generic ep3"};
  // This source has no title, so its row is expected to show the address in that place.
  Subscription gone;
  gone.address = "http://gone.test/feed";
  gone.failed = true;
  gone.lastCheck = 1'800'000'000;
  gone.result = "The page was not found (HTTP 404).";
  stored.subscriptions = {harbour, gone};
  ASSERT_TRUE(SaveSubscriptions(AppUtil::GetSubscriptionsPath(), stored));
  ASSERT_NE(Open(), nullptr);
  // The archive exists only once Open has made it, and the entries are recorded before the page is
  // shown, so the first view already counts them.
  archive_->Record("generic ep1");
  archive_->Record("generic ep3");
  SubscriptionView* view = frame_->GetSubscriptionView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->IsShown());
  Click(frame_->GetRadioBar()->GetSubscriptionsButton());
  ASSERT_TRUE(WaitFor("the page shown", [&] {
    return view->IsShownOnScreen() && !frame_->GetList()->IsShown();
  }));
  wxDataViewListCtrl* rows = view->GetList();
  ASSERT_EQ(rows->GetItemCount(), 2);
  EXPECT_EQ(rows->GetTextValue(0, 0), "Harbour Podcast");
  EXPECT_EQ(rows->GetTextValue(0, 1), "3 new");
  EXPECT_EQ(rows->GetTextValue(0, 2), "2");
  EXPECT_EQ(rows->GetTextValue(0, 5), "/out/Harbour");
  EXPECT_EQ(rows->GetTextValue(1, 0), "http://gone.test/feed");
  EXPECT_EQ(rows->GetTextValue(1, 1), "The page was not found (HTTP 404).");

  rows->SelectRow(0);
  // The selection was made in code, so the event of a user's choice is sent as well; the page's
  // buttons act on the row it names.
  wxDataViewEvent chosen(wxEVT_DATAVIEW_SELECTION_CHANGED, rows,
                         rows->RowToItem(0));
  rows->ProcessWindowEvent(chosen);
  Click(view->FindWindow(SubscriptionView::kPauseId));
  // Both the stored state and the row are awaited. The last result stays readable behind the word
  // "paused".
  EXPECT_TRUE(WaitFor("paused", [&] {
    return subscriptions_->List()[0].paused &&
           rows->GetTextValue(0, 1) == "paused: 3 new";
  }));
  EXPECT_EQ(view->FindWindow(SubscriptionView::kPauseId)->GetLabel(),
            "Res&ume");
  auto* hours =
      dynamic_cast<wxSpinCtrl*>(view->FindWindow(SubscriptionView::kHoursId));
  ASSERT_NE(hours, nullptr);
  hours->SetValue(12);
  // Setting the value in code sends no event, so the one a user's change would cause is built here
  // with the same number.
  wxSpinEvent spun(wxEVT_SPINCTRL, SubscriptionView::kHoursId);
  spun.SetPosition(12);
  spun.SetEventObject(hours);
  hours->ProcessWindowEvent(spun);
  // Set before the click, because the question is answered while the click is handled.
  messages_.answer = wxID_YES;
  Click(view->FindWindow(SubscriptionView::kRemoveId));
  EXPECT_TRUE(WaitFor("removed", [&] { return rows->GetItemCount() == 1; }));
  ASSERT_EQ(messages_.asked.size(), 1u);
  EXPECT_TRUE(
      messages_.asked[0].text.StartsWith("Stop following Harbour Podcast?"));
  // Read from the disk and not from the running object, which shows that both changes were
  // written: 12 hours between the checks, and only the source that was not removed.
  const SubscriptionFile kept =
      LoadSubscriptions(AppUtil::GetSubscriptionsPath());
  EXPECT_EQ(kept.checkHours, 12);
  ASSERT_EQ(kept.subscriptions.size(), 1u);
  EXPECT_EQ(kept.subscriptions[0].address, "http://gone.test/feed");

  // The way back is checked from both sides: the list is visible and the page is not.
  Click(frame_->GetRadioBar()->GetDownloadingButton());
  EXPECT_TRUE(WaitFor("the list back", [&] {
    return frame_->GetList()->IsShownOnScreen() && !view->IsShown();
  }));
}

// The look chosen in the settings takes over at once: the face is built
// again from the high-contrast pictures around the same list, in the look's
// colours; the standard look comes back the same way.
TEST_F(MainWindowTest, TheChosenLookRebuildsTheFaceAroundTheList) {
  AddClips(1, {});
  ASSERT_NE(Open(), nullptr);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  const wxPoint band(200, 46);  // the title band, clear of its text
  const struct {
    LookChoice choice;
    const palette::Palette* look;
  } choices[] = {{LookChoice::kHighContrast, &palette::kHighContrast},
                 {LookChoice::kStandard, &palette::kStandard}};
  // The standard look comes second, so the test shows the way there and back and ends with the
  // look it began with.
  for (const auto& chosen : choices) {
    const palette::Palette* look = chosen.look;
    // The frame follows the settings' change on its own.
    ASSERT_TRUE(settings_->SetLook(chosen.choice));
    guitest::Settle(200);
    // The addresses are compared, so it has to be this very palette and not one with similar
    // colours.
    EXPECT_EQ(&palette::Current(), look);
    // The same object, not an equal one: the list outlives the face around it and keeps its row.
    EXPECT_EQ(frame_->GetList(), list);
    EXPECT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(list->GetGrid()->GetDefaultCellBackgroundColour(), look->list);
    // The new face is painted some time after the change, so the pixel is read again until it
    // matches, with a tolerance of 20.
    EXPECT_TRUE(WaitFor("the band in the look",
                        [this, &band, look] {
                          return guitest::SameColour(WindowPixel(frame_, band),
                                                     look->night, 20);
                        }))
        << WindowPixel(frame_, band).GetAsString() << " in look "
        << static_cast<int>(chosen.choice);
  }
}

// The desktop draws its text half as large again: the face grows with it,
// from the pictures drawn for 150 %, in the same proportions; the rows grow
// too, and every control of New Task stays inside its picture.
TEST_F(MainWindowTest, ALargerDesktopTextGrowsTheFaceWithIt) {
  // Set before the window opens, so the first face is already built at this size.
  UseTextZoom(1.5);
  AddClips(1, {});
  ASSERT_NE(Open(), nullptr);
  // The expected sizes are the normal ones times 1.5: the window's 660 x 520 becomes 990 x 780, a
  // toolbar button's 112 x 44 becomes 168 x 66 and a row's 50 becomes 75.
  EXPECT_EQ(frame_->GetSize(), wxSize(990, 780));
  EXPECT_EQ(Find(ZqToolBar::kNewTaskId)->GetSize(), wxSize(168, 66));
  EXPECT_EQ(frame_->GetList()->GetGrid()->GetRowSize(0), 75);
  const wxBitmap toolbar = ImageUtil::LoadBitmap(
      "image/toolbar/new-task-normal.png", wxBITMAP_TYPE_PNG);
  EXPECT_EQ(toolbar.GetSize(), wxSize(168, 66));
  // LayoutSizeOf takes the zoom out again, so 168 x 66 gives the 112 x 44 of the layout.
  EXPECT_EQ(LayoutSizeOf(toolbar), wxSize(112, 44));
  WhenOpen act(WindowId::kTaskDialog, [](wxWindow* window) {
    auto* dialog = dynamic_cast<SettingDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    // A rectangle made from a size starts at (0, 0), like the places of the dialog's children, so
    // Contains can compare them directly. The dialog's 450 x 300 is 675 x 450 at this zoom.
    const wxRect picture(dialog->GetBackground()->GetLogicalSize());
    EXPECT_EQ(picture.GetSize(), wxSize(675, 450));
    for (wxWindow* child : dialog->GetChildren()) {
      EXPECT_TRUE(picture.Contains(child->GetRect()))
          << child->GetClassInfo()->GetClassName() << " "
          << child->GetLabel().utf8_string();
    }
    // Ends the modal loop, so the click that opened the dialog can return.
    dialog->EndModal(wxID_CANCEL);
  });
  Click(Find(ZqToolBar::kNewTaskId));
  ASSERT_TRUE(WaitFor(
      "act.ran", [&act] { return act.ran; }, std::chrono::milliseconds(5000)));
}

// The desktop's text grows while the program runs (GNOME's text scaling
// sets GTK's font resolution): the face follows, around the same list, and
// back again.
TEST_F(MainWindowTest, TheFaceFollowsTheDesktopsTextWhileItRuns) {
  AddClips(1, {});
  ASSERT_NE(Open(), nullptr);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  GtkSettings* settings = gtk_settings_get_default();
  ASSERT_NE(settings, nullptr);
  // Text at 144 dots per inch is 1.5 times the usual 96, which gives 990 x 780. The second entry
  // brings back the first size and leaves GTK's setting at 96 for the tests that follow.
  const struct {
    int dpi;
    wxSize size;
  } texts[] = {{144, wxSize(990, 780)}, {96, wxSize(660, 520)}};
  for (const auto& text : texts) {
    const int dpi = text.dpi;
    const wxSize size = text.size;
    // GTK counts this setting in 1024ths of a dot per inch, so 144 is passed as 147456.
    g_object_set(settings, "gtk-xft-dpi", dpi * 1024, nullptr);
    EXPECT_TRUE(WaitFor("the face at the text's size",
                        [this, size] { return frame_->GetSize() == size; }))
        << frame_->GetSize().x << " at " << dpi;
    EXPECT_EQ(frame_->GetList(), list);
    EXPECT_EQ(list->GetRowCount(), 1);
  }
}

// A move to a monitor of another scale: the face is built again from the
// pictures drawn for that scale, in the same places, around the same list,
// whose download goes on and finishes.
TEST_F(MainWindowTest, AnotherMonitorsScaleRebuildsTheFaceAroundTheList) {
  ASSERT_NE(Open(), nullptr);
  // Started before the move, so the download is under way while the face around its list is
  // replaced.
  AddTask();
  SelectWindowDOWNLOAD* list = frame_->GetList();
  const wxSize size = frame_->GetSize();
  const wxRect toolBar = Find(WindowId::kToolBar)->GetRect();
  // Going from 96 to 192 dots per inch stands for a monitor of scale 2; no second monitor is
  // needed. The event is handled before ProcessEvent returns, so the checks can follow directly.
  wxDPIChangedEvent moved(wxSize(96, 96), wxSize(192, 192));
  moved.SetEventObject(frame_);
  frame_->GetEventHandler()->ProcessEvent(moved);
  // The scale holds for the whole process, so it is given back at once. The checks below look at
  // pictures that are already loaded and keep their factor of 2.
  ImageUtil::UseScale(0);

  // Exactly one background panel: the former one has to be gone and not just covered by the new
  // one. The comparison adds 1 for a match and 0 otherwise.
  int panels = 0;
  for (wxWindow* child : frame_->GetChildren()) {
    panels += child->GetId() == WindowId::kBackgroundPanel;
  }
  EXPECT_EQ(panels, 1);
  const auto* panel =
      dynamic_cast<ZqPieceWindow*>(Find(WindowId::kBackgroundPanel));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetBackground()->GetScaleFactor(), 2);
  EXPECT_EQ(frame_->GetList(), list);
  EXPECT_EQ(list->GetParent(), panel);
  EXPECT_EQ(list->GetBackground()->GetScaleFactor(), 2);
  EXPECT_EQ(list->GetRowCount(), 1);
  // GTK places windows in layout units: the places stay.
  EXPECT_EQ(frame_->GetSize(), size);
  EXPECT_EQ(Find(WindowId::kToolBar)->GetRect(), toolBar);
  // Seen in the stored list, so the download has gone on through the rebuild and its end was also
  // saved.
  ASSERT_TRUE(WaitFor(
      "StoredProcess(0) == \"100:Finished\"",
      [this] { return StoredProcess(0) == "100:Finished"; },
      std::chrono::milliseconds(20000)));
  // Compared inside EXPECT_TRUE, because EXPECT_EQ would print megabytes of binary data on a
  // mismatch.
  EXPECT_TRUE(ReadOutput() == *content_);
}

TEST_F(MainWindowTest, RestoresStoredTasksPausedOrFinished) {
  const auto& cases = testsupport::kRestoredCases;
  int index = 0;
  // One task for each stored progress text, in the order of the table, so a row of the list and an
  // index into the table mean the same case.
  for (const auto& c : cases) {
    TaskInfo task;
    task.name = "t";
    task.url = "http://127.0.0.1:1/x";
    task.output = "/tmp";
    config_->AddTasks({task});
    config_->SetProcess(task.id, c.process);
    ++index;
  }
  ASSERT_NE(Open(), nullptr);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  ASSERT_EQ(list->GetRowCount(), index);
  for (int row = 0; row < index; ++row) {
    // There are just two outcomes: what was finished stays so, and any other progress comes back
    // paused.
    EXPECT_EQ(list->GetTask(row)->Status(),
              cases[row].finished ? TaskStatus::kFinished : TaskStatus::kPause)
        << "process \"" << cases[row].process << "\"";
  }
  // Restoring starts no download by itself.
  EXPECT_TRUE(tasks_->IsIdle());
}

TEST_F(MainWindowTest, NewTaskOnTheToolbarOpensTheDialogThroughTheList) {
  ASSERT_NE(Open(), nullptr);
  std::vector<int> commands;
  // The handler bound last is called first and passes the event on with Skip; without that the
  // list's own handler would not run and no dialog would open.
  Find(WindowId::kDownloadList)
      ->Bind(wxEVT_MENU, [&commands](wxCommandEvent& event) {
        commands.push_back(event.GetId());
        event.Skip();
      });
  WhenOpen act(WindowId::kTaskDialog, [this](wxWindow* window) {
    auto* dialog = dynamic_cast<SettingDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "New Task");
    EXPECT_EQ(dialog->GetParent(), frame_.get());
    EXPECT_EQ(dialog->GetDragHeight(), 30);
    EXPECT_TRUE(dialog->IsModal());
    Click(wxWindow::FindWindowById(SettingDialog::kCancelId, dialog));
  });
  Click(Find(ZqToolBar::kNewTaskId));
  ASSERT_TRUE(WaitFor(
      "act.ran", [&act] { return act.ran; }, std::chrono::milliseconds(5000)));
  Settle();
  // Exactly one command reached the list, so the toolbar button works through the list and does
  // not act twice.
  EXPECT_EQ(commands, std::vector<int>{ListCommand::kNewTask});
  // The dialog is destroyed after Cancel and not merely hidden.
  EXPECT_EQ(wxWindow::FindWindowById(WindowId::kTaskDialog), nullptr);
  EXPECT_EQ(frame_->GetList()->GetRowCount(), 0);
  // A second configuration object reads the file again, which shows that nothing was stored
  // either.
  EXPECT_TRUE(
      DomainConfig(AppUtil::GetTaskListPath()).TakeLoadedTasks().empty());
}

TEST_F(MainWindowTest, TheProxyDialogShowsWhatItStoredBefore) {
  ASSERT_NE(Open(), nullptr);
  {
    WhenOpen act(WindowId::kTaskDialog, [this](wxWindow* window) {
      auto* dialog = dynamic_cast<SettingProxy*>(window);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->GetTitle(), "Settings");
      // The settings dialog has several pages; the proxy's page is brought up before its fields
      // are filled in.
      dialog->ShowPage(SettingProxy::Page::kProxy);
      dialog->GetAddressField()->SetValue("proxy.test");
      dialog->GetPortField()->SetValue("8080");
      dialog->GetUserField()->SetValue("bob");
      dialog->GetPasswordField()->SetValue("s3cret");
      Click(wxWindow::FindWindowById(SettingProxy::kOkId, dialog));
    });
    Click(Find(TitleWindowButton::kSettingId));
    ASSERT_TRUE(WaitFor(
        "act.ran", [&act] { return act.ran; },
        std::chrono::milliseconds(5000)));
  }
  Settle();
  {
    // A helper of its own for the second opening, as each one acts only once.
    WhenOpen act(WindowId::kTaskDialog, [this](wxWindow* window) {
      auto* dialog = dynamic_cast<SettingProxy*>(window);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->GetAddressField()->GetValue(), "proxy.test");
      EXPECT_EQ(dialog->GetPortField()->GetValue(), "8080");
      // Address and port come back from the store, while name and password are left out of the
      // fields although the running program still has them.
      EXPECT_TRUE(dialog->GetUserField()->IsEmpty());
      EXPECT_TRUE(dialog->GetPasswordField()->IsEmpty());
      Click(wxWindow::FindWindowById(SettingProxy::kCancelId, dialog));
    });
    Click(Find(TitleWindowButton::kSettingId));
    ASSERT_TRUE(WaitFor(
        "act.ran", [&act] { return act.ran; },
        std::chrono::milliseconds(5000)));
  }
  Settle();
  // Read after the second dialog was cancelled, so its empty fields have not replaced what the
  // first one set.
  EXPECT_EQ(proxy_.Get().user, "bob");
  EXPECT_EQ(proxy_.Get().password, "s3cret");
  // Kept for this run only: no file of the program holds the password.
  for (const auto& entry : fs::recursive_directory_iterator(home_.Path())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(testsupport::ReadFile(entry.path()).find("s3cret"),
              std::string::npos)
        << entry.path();
  }
  EXPECT_EQ(wxWindow::FindWindowById(WindowId::kTaskDialog), nullptr);
}

TEST_F(MainWindowTest, TheHelpMenuHasFourEntriesBetweenSeparators) {
  // The menu is never attached to a window or shown, so the test owns it and has to delete it.
  std::unique_ptr<wxMenu> menu(TitleWindowButton::NewHelpMenu());
  const struct {
    int id;
    const char* label;
  } expected[] = {
      {500, "Help"},        {wxID_SEPARATOR, ""},      {503, "Support"},
      {wxID_SEPARATOR, ""}, {504, "Check for Update"}, {wxID_SEPARATOR, ""},
      {wxID_ABOUT, "About"}};
  // Four entries and three separators. The order counts as well, as each position is compared with
  // the table.
  ASSERT_EQ(menu->GetMenuItemCount(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    const wxMenuItem* item = menu->FindItemByPosition(i);
    EXPECT_EQ(item->GetId(), expected[i].id) << i;
    EXPECT_EQ(item->GetItemLabelText(), expected[i].label) << i;
  }
}

TEST_F(MainWindowTest, HelpEntriesOpenThePagesAndTheAboutBox) {
  ASSERT_NE(Open(), nullptr);
  // The parent of the settings button handles the Help menu's commands. They are sent to it
  // directly, since an open popup menu would hold the test in a loop of its own.
  wxWindow* panel = Find(TitleWindowButton::kSettingId)->GetParent();
  for (const int id : {500, 503}) {
    wxCommandEvent choice(wxEVT_MENU, id);
    panel->GetEventHandler()->ProcessEvent(choice);
  }
  EXPECT_EQ(browser_.opened, (std::vector<wxString>{"http://help.test/",
                                                    "http://support.test/"}));

  WhenOpen act(WindowId::kAboutDialog, [this](wxWindow* window) {
    auto* about = dynamic_cast<AboutDialog*>(window);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->GetVersionLine()->GetLabel(),
              "Brisko Clip Fetcher " CLIP_VERSION);
    // The box is expected to link to the same support page that the menu entry has just opened.
    EXPECT_EQ(about->GetSupportLink()->GetURL(), browser_.opened[1]);
    Click(about->GetOkButton());
  });
  wxCommandEvent about(wxEVT_MENU, wxID_ABOUT);
  // Returns only when the modal box has been closed by the helper, so the checks after it need no
  // waiting.
  panel->GetEventHandler()->ProcessEvent(about);
  EXPECT_TRUE(act.ran);
  EXPECT_EQ(wxWindow::FindWindowById(WindowId::kAboutDialog), nullptr);
}

TEST_F(MainWindowTest, CheckForUpdateTellsEachOutcome) {
  ASSERT_NE(Open(), nullptr);
  wxWindow* panel = Find(TitleWindowButton::kSettingId)->GetParent();
  // Starts one check and waits for one message more than before, whether it was told or asked. The
  // result arrives later from another thread, so the count is taken before the start.
  const auto check = [&] {
    const size_t shown = messages_.told.size() + messages_.asked.size();
    wxCommandEvent choice(wxEVT_MENU, TitleWindowButton::kUpdateItem);
    panel->GetEventHandler()->ProcessEvent(choice);
    ASSERT_TRUE(WaitFor("the update check's message", [&] {
      return messages_.told.size() + messages_.asked.size() > shown;
    }));
  };
  const auto updateFile = [](const std::string& name,
                             const std::string& version) {
    return "<?xml version=\"1.0\"?><u><p n=\"" + name + "\" v=\"" + version +
           "\"/></u>";
  };

  server_.AddFile("/clip-update.xml", updateFile(kProduct, CLIP_VERSION));
  // Checked twice, since a check that has ended must not block the next one.
  check();
  check();
  // The version is higher, but the name does not match the product's, so the file counts as no
  // valid answer and the failure message comes instead of an offer.
  server_.AddFile("/clip-update.xml", updateFile("brisko clip fetcher", "9"));
  check();
  ASSERT_EQ(messages_.told.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(messages_.told[i].text,
              "This version of Brisko Clip Fetcher(" CLIP_VERSION
              ") is the latest "
              "version.");
  }
  EXPECT_EQ(messages_.told[2].text,
            "Update failed!Please check if the network is available.");
  for (const auto& shown : messages_.told) {
    EXPECT_EQ(shown.caption, kProduct);
    EXPECT_EQ(shown.style, wxOK | wxCENTRE);
    // The plain messages have no parent window, while the question about a new version belongs to
    // the frame.
    EXPECT_EQ(shown.parent, nullptr);
  }

  server_.AddFile("/clip-update.xml", updateFile(kProduct, "2.2.0"));
  // Both answers are given to the same offer. Two questions but only one opened page at the end
  // show that No opens nothing.
  for (const int answer : {wxID_NO, wxID_YES}) {
    messages_.answer = answer;
    check();
  }
  ASSERT_EQ(messages_.asked.size(), 2u);
  EXPECT_EQ(messages_.asked[0].text,
            "A new version of Brisko Clip Fetcher(2.2.0) is available. Click "
            "Yes to open download page.");
  EXPECT_EQ(messages_.asked[0].style, wxYES_NO | wxCENTRE);
  EXPECT_EQ(messages_.asked[0].parent, frame_.get());
  EXPECT_EQ(browser_.opened, std::vector<wxString>{"http://download.test/"});
}

// The check fetches on a thread of its own: a silent update server holds
// neither the menu's click nor the timers of the window.
TEST_F(MainWindowTest, TheWindowAnswersWhileTheUpdateServerStalls) {
  ASSERT_NE(Open(), nullptr);
  wxWindow* panel = Find(TitleWindowButton::kSettingId)->GetParent();
  fixture::Faults stall;
  stall.stall = true;
  server_.AddFile("/clip-update.xml", "<u/>");
  server_.SetFileFaults("/clip-update.xml", stall);
  // Long enough that the check is still waiting through the second of measuring below, and short
  // enough that its failure arrives within the test.
  SetUpdateTimeout(std::chrono::seconds(3));

  const auto clicked = std::chrono::steady_clock::now();
  wxCommandEvent choice(wxEVT_MENU, TitleWindowButton::kUpdateItem);
  panel->GetEventHandler()->ProcessEvent(choice);
  // The handler only starts the check; had it fetched the file itself, it would have been held
  // until the timeout of three seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - clicked,
            std::chrono::milliseconds(500));

  std::vector<double> lags;
  auto lastTick = std::chrono::steady_clock::now();
  wxTimer timer;
  // Each tick notes how much later it came than the 10 ms asked for: 14 ms after the last one is a
  // lag of 4. A blocked event loop shows up as one large lag.
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    const auto now = std::chrono::steady_clock::now();
    lags.push_back(
        std::chrono::duration<double, std::milli>(now - lastTick).count() -
        10.0);
    lastTick = now;
  });
  timer.Start(10);
  Settle(1000);
  timer.Stop();
  // The check has to be waiting still when the measuring ends; otherwise the lags would say
  // nothing about a silent server.
  EXPECT_TRUE(option_->IsCheckingForUpdate());
  // Guards the index below, and fails when the loop was held so long that hardly any ticks came.
  ASSERT_GT(lags.size(), 20u);
  std::sort(lags.begin(), lags.end());
  // The lag at the 99th percentile. A second holds about a hundred ticks of 10 ms, and with up to
  // 100 values this index is the last one, so it is in effect the largest lag.
  EXPECT_LT(lags[lags.size() * 99 / 100], 50.0);

  ASSERT_TRUE(WaitFor("the failed check's message",
                      [this] { return messages_.told.size() == 1; }));
  // The timeout holds for the whole process, so the longer one is set again for later tests.
  SetUpdateTimeout(std::chrono::seconds(15));
  EXPECT_EQ(messages_.told[0].text,
            "Update failed!Please check if the network is available.");
}

TEST_F(MainWindowTest, ClosingWhileDownloadingAsksAndSavesOnOk) {
  ASSERT_NE(Open(), nullptr);
  fixture::Faults slow;
  // At this speed one connection would need 75 seconds for the 3,000,000 bytes, so the download is
  // still running at both attempts to close.
  slow.bytesPerSecond = 40000;
  AddTask(slow);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  // One percent means that some progress has been made, so there is something to save.
  ASSERT_TRUE(WaitFor(
      "list->ProcessRenderer(0)->percent >= 1",
      [list] { return list->ProcessRenderer(0)->percent >= 1; },
      std::chrono::milliseconds(5000)));

  messages_.answer = wxID_CANCEL;
  Click(Find(TitleWindowButton::kCloseId));
  ASSERT_TRUE(WaitFor("messages_.asked.size() == 1",
                      [this] { return messages_.asked.size() == 1; }));
  // Gives a close that took place in spite of Cancel the time to show, before the frame is
  // checked.
  Settle(300);
  ASSERT_TRUE(frame_);
  EXPECT_EQ(messages_.asked[0].text,
            "The file is downloading, do you want to exit this program?");
  EXPECT_EQ(messages_.asked[0].caption, kProduct);
  EXPECT_EQ(messages_.asked[0].style,
            wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_INFORMATION);
  EXPECT_EQ(messages_.asked[0].parent, nullptr);
  // Asking alone must not disturb the download: after Cancel it is still running.
  EXPECT_EQ(frame_->GetList()->GetTask(0)->Status(), TaskStatus::kDownloading);
  EXPECT_FALSE(tasks_->IsIdle());

  messages_.answer = wxID_OK;
  Click(Find(TitleWindowButton::kCloseId));
  // The weak reference turns null when the frame is deleted, so this waits for the real end of the
  // window.
  ASSERT_TRUE(WaitFor(
      "!frame_", [this] { return !frame_; }, std::chrono::milliseconds(5000)));
  EXPECT_EQ(messages_.asked.size(), 2u);
  const wxString saved = StoredProcess(0);
  // A file of its whole size at once, filled by ranges: what the server
  // sent tells how far it got, and the record beside it is kept. Until it
  // is whole, the file has its partial name only.
  EXPECT_GT(server_.BodyBytesSent(), 0u);
  EXPECT_LT(server_.BodyBytesSent(), content_->size());
  EXPECT_TRUE(wxFileExists(PartialPathOf(OutputFile()) + ".ctl"));
  EXPECT_FALSE(wxFileExists(OutputFile()));
  // The saved text begins with a number before the colon and has a slash in it, unlike the
  // "100:Finished" of a complete download.
  EXPECT_TRUE(saved.BeforeFirst(':').IsNumber()) << saved;
  EXPECT_NE(saved.Find("/"), wxNOT_FOUND) << saved;
}

TEST_F(MainWindowTest, TheExitQuestionSpeaksTheCatalogsLanguage) {
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(AppUtil::GetThemeDir());
  auto* german = new wxTranslations;
  german->SetLanguage("de");
  ASSERT_TRUE(german->AddCatalog("language"));
  // The translations now belong to wxWidgets, so the test does not delete them.
  wxTranslations::Set(german);
  ASSERT_NE(Open(), nullptr);
  fixture::Faults slow;
  slow.bytesPerSecond = 40000;
  AddTask(slow);
  messages_.answer = wxID_CANCEL;
  Click(Find(TitleWindowButton::kCloseId));
  const bool asked = WaitFor("!messages_.asked.empty()",
                             [this] { return !messages_.asked.empty(); });
  // Taken away before the assertion that can leave the test, so the German texts do not stay on
  // for later tests. The recorded question keeps its text.
  wxTranslations::Set(nullptr);
  ASSERT_TRUE(asked);
  EXPECT_EQ(messages_.asked[0].text,
            wxString::FromUTF8("Es werden noch Dateien heruntergeladen. "
                               "Möchten Sie das Programm trotzdem beenden?"));
  EXPECT_TRUE(frame_);
}

TEST_F(MainWindowTest, ClosingWithoutRunningDownloadsAsksNothing) {
  // A stored task that is paused: having tasks is no reason to ask, only running ones are.
  AddClips(1, {});
  ASSERT_NE(Open(), nullptr);
  Click(Find(TitleWindowButton::kCloseId));
  ASSERT_TRUE(WaitFor(
      "!frame_", [this] { return !frame_; }, std::chrono::milliseconds(5000)));
  EXPECT_TRUE(messages_.asked.empty());
}

// Pauses the running task of row 0 with one action, checks that nothing
// more arrives (the server sends nothing more), continues it with the
// other and checks the file whole.
void MainWindowTest::PauseAndContinue(const std::function<void()>& pause,
                                      const std::function<void()>& resume) {
  fixture::Faults slow;
  // About three seconds for the whole file on one connection, which leaves time to pause in the
  // middle of it.
  slow.bytesPerSecond = 1000000;
  AddTask(slow);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  ASSERT_TRUE(WaitFor(
      "server_.BodyBytesSent() > 20000",
      [this] { return server_.BodyBytesSent() > 20000; },
      std::chrono::milliseconds(5000)));
  // The commands act on the selected tasks, so the row is selected before each of the two actions.
  list->GetGrid()->SelectRow(0);
  pause();
  ASSERT_TRUE(WaitFor(
      "list->GetTask(0)->Status() == TaskStatus::kPause",
      [list] { return list->GetTask(0)->Status() == TaskStatus::kPause; }));
  // The status may change before the workers have ended. Only when nothing runs any more can the
  // server's count be expected to stand still.
  ASSERT_TRUE(WaitFor(
      "tasks_->IsIdle()", [this] { return tasks_->IsIdle(); },
      std::chrono::milliseconds(3000)));
  // The count is compared with itself 400 ms later, and it must lie below the full size, or the
  // download would have ended before it was paused.
  const std::uint64_t paused = server_.BodyBytesSent();
  Settle(400);
  EXPECT_EQ(server_.BodyBytesSent(), paused);
  EXPECT_LT(paused, content_->size());

  list->GetGrid()->SelectRow(0);
  resume();
  ASSERT_TRUE(WaitFor(
      "list->GetTask(0)->Status() == TaskStatus::kFinished",
      [list] { return list->GetTask(0)->Status() == TaskStatus::kFinished; },
      std::chrono::milliseconds(10000)));
  // The whole content is compared, so a piece lost or written twice around the pause would be
  // noticed.
  EXPECT_TRUE(ReadOutput() == *content_);
  EXPECT_EQ(StoredProcess(0), "100:Finished");
}

TEST_F(MainWindowTest, PauseAndResumeFromTheToolbar) {
  ASSERT_NE(Open(), nullptr);
  PauseAndContinue([this] { Click(Find(ZqToolBar::kPauseId)); },
                   [this] { Click(Find(ZqToolBar::kDownloadId)); });
}

// Space pauses the selected tasks when one runs, and continues them when
// none does.
TEST_F(MainWindowTest, SpacePausesAndContinuesTheSelectedTasks) {
  ASSERT_NE(Open(), nullptr);
  // The key goes to the window with the focus, so the grid's inner window gets it first.
  const auto space = [this] {
    frame_->GetList()->GetGrid()->GetGridWindow()->SetFocus();
    wxUIActionSimulator().Char(WXK_SPACE);
  };
  // The same key serves as both actions, so the list itself has to tell which of the two is meant.
  PauseAndContinue(space, space);
}

// With at most two downloads at once (stored before the start), five
// started tasks run two at a time, the others queued in list order; all
// five end whole.
TEST_F(MainWindowTest, ALimitOfTwoRunsTwoAndQueuesTheRest) {
  // One connection a file: the bodies the server sends at once are the
  // downloads that run.
  ASSERT_TRUE(SaveDownloadLimits(AppUtil::GetLimitsPath(), {2, 0, 1}));
  fixture::Faults slow;
  // Half a second for each file, so the downloads overlap long enough to be seen running together.
  slow.bytesPerSecond = 6000000;
  const std::vector<wxString> files = AddClips(5, slow);
  ASSERT_NE(Open(), nullptr);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  list->RunCommand(ListCommand::kStartAll);
  const auto statuses = [list] {
    std::vector<TaskStatus> all;
    for (int row = 0; row < list->GetRowCount(); ++row)
      all.push_back(list->GetTask(row)->Status());
    return all;
  };
  // Read right after the command without processing events: the places are given out while the
  // command runs, in the order of the rows.
  EXPECT_EQ(statuses(), (std::vector<TaskStatus>{
                            TaskStatus::kDownloading, TaskStatus::kDownloading,
                            TaskStatus::kQueued, TaskStatus::kQueued,
                            TaskStatus::kQueued}));
  EXPECT_EQ(list->ProcessRenderer(2)->GetStatusText(), "Queued");
  long mostRunning = 0;
  ASSERT_TRUE(WaitFor(
      "every task finished",
      [&] {
        const std::vector<TaskStatus> now = statuses();
        // Keeps the highest number of running tasks seen at any poll, which is checked against the
        // limit at the end.
        mostRunning = std::max<long>(
            mostRunning,
            std::count(now.begin(), now.end(), TaskStatus::kDownloading));
        return now == std::vector<TaskStatus>(5, TaskStatus::kFinished);
      },
      std::chrono::milliseconds(30000)));
  for (const wxString& file : files) {
    std::ifstream in(file.utf8_string(), std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) ==
                *content_)
        << file;
  }
  // Exactly two: more would break the limit, and fewer would mean that a free place was not used.
  EXPECT_EQ(mostRunning, 2);
  // The server counts a body until its handler returns, which may be after
  // the task it served has finished and the next one has begun.
  EXPECT_GE(server_.MostBodiesAtOnce(), 2);
  EXPECT_LE(server_.MostBodiesAtOnce(), 3);
}

// A failed download runs no more: its place under the limit goes to the
// queued task, and closing asks nothing about it.
TEST_F(MainWindowTest, AFailedDownloadGivesUpItsPlace) {
  ASSERT_TRUE(SaveDownloadLimits(AppUtil::GetLimitsPath(), {1, 0}));
  fixture::Faults missing;
  missing.status = 404;
  AddClips(2, missing);
  ASSERT_NE(Open(), nullptr);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  // No retries, so the 404 counts as final at once and the test does not sit through waiting
  // times. It has to be set after Open has made the manager and before the tasks start.
  tasks_->SetRetryPolicy({0, std::chrono::milliseconds(0)});
  list->RunCommand(ListCommand::kStartAll);
  EXPECT_EQ(list->GetTask(1)->Status(), TaskStatus::kQueued);
  // The second starts only once the first has given up its place.
  ASSERT_TRUE(WaitFor(
      "both failed",
      [list] {
        return list->ProcessRenderer(0)->GetStatusText().StartsWith("Fail: ") &&
               list->ProcessRenderer(1)->GetStatusText().StartsWith("Fail: ");
      },
      std::chrono::milliseconds(10000)));
  // A failed task has the status of a paused one; only the text of its progress cell, beginning
  // with "Fail: ", tells them apart.
  EXPECT_EQ(list->GetTask(0)->Status(), TaskStatus::kPause);
  EXPECT_EQ(list->GetTask(1)->Status(), TaskStatus::kPause);
  Click(Find(TitleWindowButton::kCloseId));
  ASSERT_TRUE(WaitFor(
      "!frame_", [this] { return !frame_; }, std::chrono::milliseconds(5000)));
  EXPECT_TRUE(messages_.asked.empty());
}

// Lifting the limit starts every queued task at once; no thread's end is
// needed for it.
TEST_F(MainWindowTest, LiftingTheLimitStartsTheQueuedTasks) {
  ASSERT_TRUE(SaveDownloadLimits(AppUtil::GetLimitsPath(), {1, 0}));
  fixture::Faults slow;
  // Ten seconds for each file on one connection, so no place becomes free through a finished
  // download while the test looks.
  slow.bytesPerSecond = 300000;
  AddClips(3, slow);
  ASSERT_NE(Open(), nullptr);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  list->RunCommand(ListCommand::kStartAll);
  EXPECT_EQ(list->GetTask(2)->Status(), TaskStatus::kQueued);
  // Zero means no limit for the number of downloads as well as for the speed. No events are
  // processed before the statuses are read, so the start has to happen within this call.
  tasks_->SetLimits({0, 0});
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(list->GetTask(row)->Status(), TaskStatus::kDownloading) << row;
  }
  // The downloads would go on for seconds; they are paused before the fixture is taken down.
  list->RunCommand(ListCommand::kPauseAll);
}

// A total speed limit is shared by the running downloads: together they
// receive at about the limit (measured after the first seconds, in which
// each transfer's first large read comes at once, and the sockets' buffers
// fill).
TEST_F(MainWindowTest, TheSpeedLimitIsSharedByTheRunningDownloads) {
  // In the 13 seconds of the test about 3.9 of the 9 million bytes arrive, so all three downloads
  // should still be running when the measuring ends.
  constexpr std::int64_t kLimit = 300000;
  ASSERT_TRUE(SaveDownloadLimits(AppUtil::GetLimitsPath(), {0, kLimit}));
  AddClips(3, {});
  ASSERT_NE(Open(), nullptr);
  // From the list's percentages: the files grow in large buffered steps,
  // and the server's count runs ahead by what the sockets buffer.
  const auto received = [this] {
    double bytes = 0;
    SelectWindowDOWNLOAD* list = frame_->GetList();
    for (int row = 0; row < list->GetRowCount(); ++row)
      bytes += list->ProcessRenderer(row)->percent / 100.0 * content_->size();
    return bytes;
  };
  // Waits by processing events, without which the percentages would stand still. The time allowed
  // is a second longer than the wait, so it is the condition that ends it.
  const auto waitSeconds = [](int seconds) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    WaitFor(
        "time passes",
        [until] { return std::chrono::steady_clock::now() >= until; },
        std::chrono::seconds(seconds + 1));
  };
  frame_->GetList()->RunCommand(ListCommand::kStartAll);
  waitSeconds(3);
  const double before = received();
  const auto start = std::chrono::steady_clock::now();
  waitSeconds(10);
  // The time that really passed is used, since the wait can take somewhat longer than the ten
  // seconds asked for.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  const double rate = (received() - before) / seconds;
  // Fifteen percent either way, so between 255,000 and 345,000 bytes a second. Were the limit
  // applied to each download, the sum would be near 900,000.
  EXPECT_NEAR(rate, kLimit, kLimit * 0.15);
}

// A download that ends tells the desktop, naming its file.
TEST_F(MainWindowTest, FinishedAndFailedDownloadsAreNotified) {
  // Listening before the first download starts, so its notice cannot be missed.
  guitest::NotificationRecorder notices;
  ASSERT_TRUE(notices.Ready());
  ASSERT_NE(Open(), nullptr);
  AddTask();
  SelectWindowDOWNLOAD* list = frame_->GetList();
  ASSERT_TRUE(WaitFor(
      "list->GetTask(0)->Status() == TaskStatus::kFinished",
      [list] { return list->GetTask(0)->Status() == TaskStatus::kFinished; },
      std::chrono::milliseconds(10000)));
  ASSERT_TRUE(WaitFor("notices.Notices().size() == 1",
                      [&] { return notices.Notices().size() == 1; }));
  EXPECT_EQ(notices.Notices()[0].summary, "Download finished");
  EXPECT_EQ(notices.Notices()[0].body, "Harbourmedium.mp4");

  fixture::Faults gone;
  gone.status = 404;
  // Uses the same name and folder as the finished task; only the server's answer differs, so the
  // second notice is due to the failure.
  AddTask(gone);
  ASSERT_TRUE(WaitFor(
      "notices.Notices().size() == 2",
      [&] { return notices.Notices().size() == 2; },
      std::chrono::milliseconds(10000)));
  EXPECT_EQ(notices.Notices()[1].summary, "Download failed");
}

// A check that brought videos tells the desktop once, with their number;
// a new subscription's first check asks, No (from now on) by default.
TEST_F(MainWindowTest, ChecksTellOfNewVideosAndTheFirstAsks) {
  guitest::NotificationRecorder notices;
  ASSERT_TRUE(notices.Ready());
  Subscription harbour;
  harbour.address = "http://h.test/feed.xml";
  harbour.title = "Harbour Podcast";
  // Called directly, without a main window, as only the notice and the question are looked at
  // here.
  TellNewVideos(harbour, 3);
  ASSERT_TRUE(WaitFor("told", [&] { return notices.Notices().size() == 1; }));
  EXPECT_EQ(notices.Notices()[0].summary, kProduct);
  EXPECT_EQ(notices.Notices()[0].body, "3 new videos from Harbour Podcast");
  for (const int answer : {wxID_NO, wxID_YES}) {
    messages_.answer = answer;
    // Only Yes gives true; No leaves out the videos the source has already.
    EXPECT_EQ(AskBackCatalogue(harbour, 12), answer == wxID_YES);
  }
  ASSERT_EQ(messages_.asked.size(), 2u);
  EXPECT_TRUE(messages_.asked[0].text.StartsWith(
      "Download all 12 videos that Harbour Podcast has now?"));
  // No is the button that Enter would press, so a hasty key does not fetch the whole list.
  EXPECT_TRUE(messages_.asked[0].style & wxNO_DEFAULT);
}

// Ctrl+N opens New Task; a link dropped on the window opens it with the
// link and its analysis started; a drop without a web address opens
// nothing.
TEST_F(MainWindowTest, CtrlNAndADroppedLinkOpenNewTask) {
  ASSERT_NE(Open(), nullptr);
  {
    WhenOpen act(WindowId::kTaskDialog, [this](wxWindow* window) {
      auto* dialog = dynamic_cast<SettingDialog*>(window);
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(dialog->GetNameField()->IsEmpty());
      Click(wxWindow::FindWindowById(SettingDialog::kCancelId, dialog));
    });
    // Typed as real keys, so the shortcut has to work with the focus where the open window put it.
    wxUIActionSimulator().Char('N', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor(
        "act.ran", [&act] { return act.ran; },
        std::chrono::milliseconds(5000)));
    Settle();
  }
  auto* target = dynamic_cast<LinkDropTarget*>(frame_->GetDropTarget());
  ASSERT_NE(target, nullptr);
  // The address is placed in the target's data as a drag would leave it, and Deliver then does the
  // work of the drop.
  target->Dropped().SetURL("not a link");
  EXPECT_FALSE(target->Deliver());
  // Gives a dialog that is not expected 300 ms to appear before its absence is checked.
  Settle(300);
  EXPECT_EQ(wxWindow::FindWindowById(WindowId::kTaskDialog), nullptr);

  const wxString address = server_.WatchUrl("vid7");
  WhenOpen act(WindowId::kTaskDialog, [&](wxWindow* window) {
    auto* dialog = dynamic_cast<SettingDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetUrlField()->GetValue(), address);
    // The analysis runs while the dialog is open, so the test waits for its end and for at least
    // one quality before it cancels.
    EXPECT_TRUE(WaitFor(
        "!dialog->IsAnalysing() && dialog->GetQualityChoice()->GetCount()",
        [dialog] {
          return !dialog->IsAnalysing() &&
                 dialog->GetQualityChoice()->GetCount();
        },
        std::chrono::milliseconds(10000)));
    Click(wxWindow::FindWindowById(SettingDialog::kCancelId, dialog));
  });
  target->Dropped().SetURL(address);
  EXPECT_TRUE(target->Deliver());
  // Allows 15 seconds, more than the 10 that the action itself may spend waiting for the analysis.
  ASSERT_TRUE(WaitFor(
      "act.ran", [&act] { return act.ran; }, std::chrono::milliseconds(15000)));
  Settle();
  EXPECT_EQ(frame_->GetList()->GetRowCount(), 0);
}

TEST_F(MainWindowTest, TheRadioBarShowsDownloadingOnlyAndDoesNotDrag) {
  ASSERT_NE(Open(), nullptr);
  auto* bar = dynamic_cast<DownloadRadioBar*>(Find(WindowId::kRadioBar));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->GetDownloadingButton()->IsShown());
  EXPECT_TRUE(bar->GetDownloadingButton()->IsSelected());
  EXPECT_FALSE(bar->GetLibraryButton()->IsShown());
  int switches = 0;
  // Skip lets the program's own handling go on; this handler only counts.
  frame_->Bind(EVT_RADIO_SWITCH, [&switches](wxCommandEvent& event) {
    ++switches;
    event.Skip();
  });
  // Clicking the button that is already selected is no change, so no switch may be reported.
  Click(bar->GetDownloadingButton());
  EXPECT_EQ(switches, 0);
  EXPECT_EQ(bar->GetGroup().GetSelectedIndex(), 0);

  // The bar is pressed in its right corner and the title bar in its middle, both away from
  // buttons, so that a press could only start a drag.
  const struct {
    wxWindow* window;
    wxPoint at;
    bool moves;
  } cases[] = {{bar, wxPoint(bar->GetSize().x - 5, 5), false},
               {Find(WindowId::kTitleBar), wxPoint(200, 40), true}};
  for (const auto& c : cases) {
    const wxPoint before = frame_->GetPosition();
    const wxPoint press = c.window->ClientToScreen(c.at);
    mouse_.MoveToScreen(press);
    mouse_.Press();
    // The drag is made in two steps, and the frame must have moved by the whole way from the
    // press, (20, 12), and not by the last step only.
    mouse_.MoveToScreen(press + wxPoint(10, 5));
    mouse_.MoveToScreen(press + wxPoint(20, 12));
    mouse_.Release();
    Settle(200);
    EXPECT_EQ(frame_->GetPosition() - before,
              c.moves ? wxPoint(20, 12) : wxPoint(0, 0))
        << c.window->GetClassInfo()->GetClassName();
  }
}

TEST_F(MainWindowTest, AProxySetInItsDialogCarriesTheNextAnalysis) {
  // Without the proxy program on the machine there is nothing to test, which is reported as
  // skipped and not as failed.
  if (!testsupport::Tinyproxy::Available()) GTEST_SKIP() << "no tinyproxy";
  testsupport::Tinyproxy proxy;
  ASSERT_TRUE(proxy.Running());
  ASSERT_NE(Open(), nullptr);
  // Sets the proxy through the dialog, as a user does, and waits until it has closed, so the next
  // analysis already starts with it. An empty host turns the proxy off.
  const auto setProxy = [&](const wxString& host) {
    WhenOpen act(WindowId::kTaskDialog, [&](wxWindow* window) {
      auto* dialog = dynamic_cast<SettingProxy*>(window);
      ASSERT_NE(dialog, nullptr);
      dialog->GetAddressField()->SetValue(host);
      dialog->GetPortField()->SetValue(proxy.Port());
      dialog->GetUserField()->SetValue(testsupport::Tinyproxy::kUser);
      dialog->GetPasswordField()->SetValue(testsupport::Tinyproxy::kPassword);
      Click(wxWindow::FindWindowById(SettingProxy::kOkId, dialog));
    });
    Click(Find(TitleWindowButton::kSettingId));
    ASSERT_TRUE(WaitFor(
        "act.ran", [&act] { return act.ran; },
        std::chrono::milliseconds(5000)));
    Settle();
  };
  // Opens New Task, analyses the fixture's video and cancels once qualities have arrived, so no
  // download adds requests of its own to the counts.
  const auto analyse = [&] {
    WhenOpen act(WindowId::kTaskDialog, [&](wxWindow* window) {
      auto* dialog = dynamic_cast<SettingDialog*>(window);
      ASSERT_NE(dialog, nullptr);
      dialog->GetUrlField()->SetValue(server_.WatchUrl("vid7"));
      dialog->OnGetVideo();
      ASSERT_TRUE(WaitFor(
          "!dialog->IsAnalysing() && dialog->GetQualityChoice()->GetCount()",
          [dialog] {
            return !dialog->IsAnalysing() &&
                   dialog->GetQualityChoice()->GetCount();
          },
          std::chrono::milliseconds(10000)));
      Click(wxWindow::FindWindowById(SettingDialog::kCancelId, dialog));
    });
    Click(Find(ZqToolBar::kNewTaskId));
    ASSERT_TRUE(WaitFor(
        "act.ran", [&act] { return act.ran; },
        std::chrono::milliseconds(15000)));
    Settle();
  };
  // The workers tunnel through the proxy: its log names the origin.
  const auto throughProxy = [&] {
    const std::string log = proxy.Log();
    const std::string origin =
        "CONNECT 127.0.0.1:" + std::to_string(server_.Port());
    size_t count = 0;
    // Counts every place where the origin is named; the search goes on one character behind the
    // last match, so the loop ends at the end of the log.
    for (size_t at = log.find(origin); at != std::string::npos;
         at = log.find(origin, at + 1)) {
      ++count;
    }
    return count;
  };

  setProxy("127.0.0.1");
  analyse();
  // At least one, because an analysis may open more than one connection.
  EXPECT_GE(throughProxy(), 1u);
  const size_t before = throughProxy();
  setProxy("");
  analyse();
  // The log holds no further tunnel to the server, so the second analysis went past the proxy.
  EXPECT_EQ(throughProxy(), before);
  // The server has seen both analyses. Without this, the unchanged log could also mean that the
  // second one never reached it.
  size_t watched = 0;
  for (const auto& request : server_.Requests()) {
    if (request.path == "/watch") ++watched;
  }
  EXPECT_EQ(watched, 2u);
}

}  // namespace

namespace {

// How many whole rows the list's grid shows.
int RowsShown(const SelectWindowDOWNLOAD& list) {
  // Whole rows only, as the division drops the rest: an area 480 high with rows of 50 gives 9.
  const XyGrid& grid = *list.GetGrid();
  return grid.GetGridWindow()->GetClientSize().y / grid.GetDefaultRowSize();
}

// Taken through screen coordinates, because the two may be several panels apart. The result stays
// the same when the frame itself moves.
wxPoint PlaceIn(const wxWindow& window, const wxWindow& frame) {
  return window.GetScreenPosition() - frame.GetScreenPosition();
}

}  // namespace

// The window grows from its smallest size: the title buttons keep to its
// right edge, the toolbar's buttons to their place, the list shows more
// rows; the place and size are kept for the next start, and a place no
// screen shows any more comes back onto one.
TEST_F(MainWindowTest, GrowsAndOpensWhereItWasLeft) {
  // Open reads these from the file, so the list has rows while the window grows.
  AddClips(12, {});
  ASSERT_NE(Open(), nullptr);
  const wxSize smallest = frame_->GetSize();
  EXPECT_EQ(frame_->GetMinSize(), smallest);
  wxWindow* close = Find(TitleWindowButton::kCloseId);
  wxWindow* newTask = Find(ZqToolBar::kNewTaskId);
  ASSERT_NE(close, nullptr);
  ASSERT_NE(newTask, nullptr);
  const wxPoint closeAt = PlaceIn(*close, *frame_);
  const wxPoint newTaskAt = PlaceIn(*newTask, *frame_);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  const int rowsBefore = RowsShown(*list);
  const wxSize listBefore = list->GetSize();

  // Wider by 440 and higher by 380, the amounts the checks below expect to find again in the
  // places and sizes.
  const wxRect grown(40, 30, smallest.x + 440, smallest.y + 380);
  frame_->SetSize(grown);
  ASSERT_TRUE(WaitFor("the window grown", [this, grown] {
    return frame_->GetSize() == grown.GetSize();
  }));
  Settle();
  EXPECT_EQ(PlaceIn(*close, *frame_), closeAt + wxPoint(440, 0));
  EXPECT_EQ(PlaceIn(*newTask, *frame_), newTaskAt);
  EXPECT_EQ(list->GetSize(), listBefore + wxSize(440, 380));
  // The 380 added hold seven whole rows of 50.
  EXPECT_GE(RowsShown(*list), rowsBefore + 7);
  EXPECT_EQ(frame_->GetList(), list);

  CloseProgram();
  const WindowLayout kept = LoadWindowLayout(AppUtil::GetWindowLayoutPath());
  ASSERT_TRUE(kept.place.has_value());
  EXPECT_EQ(kept.place->GetSize(), grown.GetSize());
  EXPECT_FALSE(kept.maximized);

  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(frame_->GetSize(), grown.GetSize());
  // Compared with the place that was saved and not with the one asked for, as the window manager
  // may have put the window somewhere else.
  EXPECT_EQ(frame_->GetPosition(), kept.place->GetPosition());
  CloseProgram();

  WindowLayout away = kept;
  // Far outside any usual screen, as if a second monitor had been taken away. The size stays, so
  // only the place has to be put right.
  away.place = wxRect(9000, 7000, grown.width, grown.height);
  ASSERT_TRUE(SaveWindowLayout(AppUtil::GetWindowLayoutPath(), away));
  ASSERT_NE(Open(), nullptr);
  // The area without the desktop's own bars; the whole window has to lie within it.
  const wxRect screen = wxDisplay(frame_).GetClientArea();
  EXPECT_TRUE(screen.Contains(frame_->GetRect())) << frame_->GetRect().x;
  EXPECT_EQ(frame_->GetSize(), grown.GetSize());
}

namespace {

// The header menu's item of that label, chosen as a click would.
void ChooseHeaderItem(SelectWindowDOWNLOAD& list, const wxString& label,
                      bool checked) {
  // The menu is built only to learn the item's id and is not shown, so it is owned and deleted
  // here. A label that is not found leaves this function, and the test goes on.
  std::unique_ptr<wxMenu> menu(list.NewHeaderMenu());
  const int id = menu->FindItem(label);
  ASSERT_NE(id, wxNOT_FOUND) << label;
  wxCommandEvent chosen(wxEVT_MENU, id);
  // For a menu command this number says whether the item is now checked, which the click would
  // have set.
  chosen.SetInt(checked ? 1 : 0);
  list.ProcessWindowEvent(chosen);
}

}  // namespace

// A window the size of a 1920 x 1080 screen's work area shows twenty tasks
// and more in compact rows, which are kept for the next start.
TEST_F(MainWindowTest, CompactRowsShowTwentyTasksOnAFullHdScreen) {
  AddClips(30, {});
  ASSERT_NE(Open(), nullptr);
  // A screen of 1920 x 1080 less 40 for a bar of the desktop.
  const wxSize fullHd(1920, 1040);
  frame_->SetSize(wxRect(wxPoint(0, 0), fullHd));
  ASSERT_TRUE(WaitFor("the window grown",
                      [this, fullHd] { return frame_->GetSize() == fullHd; }));
  Settle();
  SelectWindowDOWNLOAD* list = frame_->GetList();
  // In rows of 50 even the full height of 1040 would hold only 20, and the title and the toolbar
  // take their share, so fewer are expected.
  const int roomy = RowsShown(*list);
  EXPECT_LT(roomy, 20);
  ChooseHeaderItem(*list, "Compact rows", true);
  Settle();
  EXPECT_TRUE(list->CompactRows());
  EXPECT_GE(RowsShown(*list), 20);
  EXPECT_GT(RowsShown(*list), roomy);

  CloseProgram();
  EXPECT_TRUE(LoadWindowLayout(AppUtil::GetWindowLayoutPath()).compactRows);
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(frame_->GetList()->CompactRows());
  EXPECT_GE(RowsShown(*frame_->GetList()), 20);
  ChooseHeaderItem(*frame_->GetList(), "Compact rows", false);
  // The window came back at the same size, so the roomy rows give the same number as before the
  // restart.
  EXPECT_EQ(RowsShown(*frame_->GetList()), roomy);
}

// Sleep chosen from the list's menu shows in the status line; once the
// download is done the countdown window shows without the focus, and Now
// acts once; Hibernate, which the system refuses, is greyed with why.
TEST_F(MainWindowTest, WhenDoneIsChosenFromTheMenuCountsDownAndActsNow) {
  // Entered before the menu is built, which shows the reason behind the item's name.
  power_.refusals[PowerAction::kHibernate] = "Hibernation is off.";
  ASSERT_NE(Open(), nullptr);
  SelectWindowDOWNLOAD* list = frame_->GetList();
  std::unique_ptr<wxMenu> menu(list->NewPopupMenu());
  // The ids of these items follow the order of the enumeration, starting from the first one's id.
  wxMenuItem* hibernate = menu->FindItem(
      UnattendedItem::kFirstWhenDone + static_cast<int>(WhenDone::kHibernate));
  ASSERT_NE(hibernate, nullptr);
  EXPECT_FALSE(hibernate->IsEnabled());
  EXPECT_EQ(hibernate->GetItemLabelText(), "Hibernate (Hibernation is off.)");

  wxCommandEvent sleep(wxEVT_MENU, UnattendedItem::kFirstWhenDone +
                                       static_cast<int>(WhenDone::kSleep));
  sleep.SetInt(1);
  // Sent as the menu would send it, without opening the menu, which would hold the test.
  list->ProcessWindowEvent(sleep);
  EXPECT_NE(list->StatusLine()->GetLabel().Find("then sleep"), wxNOT_FOUND);
  const ZlTitleLabel* mark = frame_->GetTitleText()->GetWhenDoneMark();
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->IsShown());
  EXPECT_EQ(mark->GetText(), "then sleep");
  // The mark stands to the right of the product's name and does not cover it.
  EXPECT_GT(mark->GetPosition().x,
            frame_->GetTitleText()->GetProductLabel()->GetRect().GetRight());
  // The choice alone starts nothing; a download that runs and ends is what brings up the
  // countdown.
  AddTask();
  WhenDoneCountdownWindow* countdown = frame_->GetCountdown();
  ASSERT_TRUE(WaitFor("the countdown", [this, countdown] {
    // Called by hand at each poll, so the test does not depend on when the program's own clock
    // looks again.
    unattended_->Tick();
    return countdown->IsShown();
  }));
  EXPECT_TRUE(
      countdown->Sentence()->GetLabel().StartsWith("The computer sleeps in "));
  EXPECT_FALSE(countdown->Failures()->IsShown());
  // The button for acting now does not have the focus, so a key typed at that moment cannot set it
  // off.
  EXPECT_NE(wxWindow::FindFocus(),
            countdown->FindWindow(WhenDoneCountdownWindow::kNowId));
  // While the countdown is showing, nothing has been done to the computer yet.
  EXPECT_TRUE(power_.done.empty());

  wxCommandEvent now(wxEVT_BUTTON, WhenDoneCountdownWindow::kNowId);
  countdown->ProcessWindowEvent(now);
  // Exactly one action in the record, carried out while the event was handled.
  EXPECT_EQ(power_.done, std::vector<PowerAction>{PowerAction::kSleep});
  EXPECT_FALSE(countdown->IsShown());
  EXPECT_EQ(list->StatusLine()->GetLabel().Find("then sleep"), wxNOT_FOUND);
  EXPECT_FALSE(mark->IsShown());
  // The choice is used up by acting once; the status line and the mark are cleared with it, so the
  // next finished download does not send the computer to sleep again.
  EXPECT_EQ(unattended_->Chosen(), WhenDone::kNothing);
}

// A choice kept from the last run shows in the title bar from the start.
TEST_F(MainWindowTest, AChoiceKeptFromTheLastRunIsMarkedInTheTitleBar) {
  {
    // Written and released before Open makes the settings of the new run, which then read the
    // stored choice.
    ProgramSettings lastRun;
    UnattendedSettings kept = lastRun.Unattended();
    kept.whenDone = WhenDone::kShutDown;
    lastRun.SetUnattended(kept);
  }
  ASSERT_NE(Open(), nullptr);
  const ZlTitleLabel* mark = frame_->GetTitleText()->GetWhenDoneMark();
  ASSERT_NE(mark, nullptr);
  // The cast is needed only because the helper takes a window that is not const; the label is not
  // changed.
  EXPECT_TRUE(guitest::ShownOnScreen(const_cast<ZlTitleLabel*>(mark)));
  EXPECT_EQ(mark->GetText(), "then shut down");
}

// The toolbar's Slow Mode switches slow mode on and off: the button shows
// it, the downloads keep to its speed and the status line says it.
TEST_F(MainWindowTest, TheToolbarsSlowModeButtonSwitchesSlowMode) {
  ASSERT_NE(Open(), nullptr);
  auto* slow = dynamic_cast<DhBitmapButton*>(Find(ZqToolBar::kSlowModeId));
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->GetAccessibleRole(), AccessibleRole::kToggleButton);
  EXPECT_FALSE(slow->IsSelected());
  Click(slow);
  ASSERT_TRUE(WaitFor("slow mode on", [slow] { return slow->IsSelected(); }));
  EXPECT_TRUE(settings_->Unattended().slow.on);
  // The speed of slow mode when nothing else was set: 256 KiB, or 262,144 bytes a second.
  EXPECT_EQ(tasks_->LimitsThatHold().totalBytesPerSecond, 256 * 1024);
  EXPECT_NE(frame_->GetList()->StatusLine()->GetLabel().Find("slow mode"),
            wxNOT_FOUND);
  Click(slow);
  ASSERT_TRUE(WaitFor("slow mode off", [slow] { return !slow->IsSelected(); }));
  EXPECT_FALSE(settings_->Unattended().slow.on);
  // Switching off brings back the limit from the settings, so slow mode has covered it for a time
  // and not overwritten it.
  EXPECT_EQ(tasks_->LimitsThatHold().totalBytesPerSecond,
            settings_->Limits().totalBytesPerSecond);
}
