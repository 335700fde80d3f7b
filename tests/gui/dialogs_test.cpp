// The New Task and proxy dialogs, the skinned dialog base, the About
// dialog and the toolbar, driven with real mouse input where a user would
// click.
#include <wx/animate.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/mstream.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "about_dialog.h"
#include "browser/browser_registration.h"
#include "core/app_util.h"
#include "core/domain_option.h"
#include "core/version.h"
#include "core/window_ids.h"
#include "dialogs/setting_dialog.h"
#include "dialogs/setting_proxy.h"
#include "dialogs/zq_tool_bar.h"
#include "download_options_dialog.h"
#include "fixture_server.h"
#include "gui_test_support.h"
#include "intake/video_info_event.h"
#include "playlist_dialog.h"
#include "playlist_entry_list.h"
#include "recorders.h"
#include "rss_feed.h"
#include "subscription_dialog.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/download_limits.h"
#include "tasks/look_choice.h"
#include "tasks/program_settings.h"
#include "tasks/tool_check.h"
#include "tasks/tool_settings.h"
#include "tasks/ytdlp_runner.h"
#include "temp_dir.h"
#include "tool_update_dialog.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/image_util.h"
#include "window/base/my_static_text.h"
#include "window/base/theme_palette.h"
#include "window/base/zl_button.h"
#include "window/base/zl_decoration_button.h"

namespace {

namespace fs = std::filesystem;

using guitest::Mouse;
using guitest::WaitFor;

// The product name that the dialogs' message boxes carry as their caption; the tests compare the
// recorded caption with it.
const char kProduct[] = "Brisko Clip Fetcher";

// Plays the user in the dialog of that class that opens next, modally,
// over a dialog of the test: a timer of the toolkit's loop looks for it.
template <typename Dialog>
class NextModal : public wxTimer {
 public:
  // The timer starts on construction, so a test builds this object before the click or call that
  // opens the dialog. Patience is counted in ticks of 20 ms: the default of 500 gives about 10
  // seconds, and the 3000 used for a yt-dlp analysis about a minute.
  explicit NextModal(std::function<void(Dialog&)> act, int patienceTicks = 500)
      : act_(std::move(act)), patience_(patienceTicks) {
    Start(20);
  }

  // Runs inside whichever event loop is dispatching, including the nested loop of the modal dialog
  // it looks for. That is what lets a test act on a dialog while the call that opened it has yet
  // to return.
  void Notify() override {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<Dialog*>(window);
      // A dialog that exists but is not yet in its modal loop is passed over until a later tick,
      // because ending it before ShowModal runs would have no modal loop to end.
      if (dialog != nullptr && dialog->IsModal()) {
        // Stopped before act_ runs: act_ dispatches events of its own, and a further tick there
        // would find the same dialog and play the user twice. IsRunning() turning false also tells
        // a waiting test that the dialog was found.
        Stop();
        guitest::ShownOnScreen(dialog);
        // Leaves the loop at once, since act_ may close the dialog and so change the window list
        // being walked.
        return act_(*dialog);
      }
    }
    // Ticks are counted while no matching dialog is there. At the limit the timer stops, so the
    // failure is reported once and the test goes on instead of hanging here.
    if (++ticks_ == patience_) {
      Stop();
      ADD_FAILURE() << "no such dialog opened";
    }
  }

 private:
  // Gets the live dialog by reference. Whatever a test wants to know afterwards must be copied out
  // inside this call, since the dialog may be gone once it has ended.
  std::function<void(Dialog&)> act_;
  const int patience_;
  int ticks_ = 0;
};
using NextOptionsDialog = NextModal<DownloadOptionsDialog>;

// A temporary home with its task store, as the program has at run time.
class StoreTest : public guitest::FrameTest {
 protected:
  // The picture is checked here because the derived fixtures and their tests dereference
  // background_ without asking again. ASSERT leaves this function alone, so a derived SetUp still
  // carries on after it.
  void SetUp() override {
    FrameTest::SetUp();
    background_.reset(ImageUtil::NewBitmap("image/base/settingdialog.png",
                                           wxBITMAP_TYPE_PNG));
    ASSERT_NE(background_, nullptr);
  }
  // The frame and its child windows go first and the store after them, while home_ still stands.
  // Derived fixtures delete their own dialog before they call this.
  void TearDown() override {
    FrameTest::TearDown();
    config_.reset();
  }

  // Declared first so that it is built before the members that ask AppUtil for paths and is
  // destroyed after them. Moving it below config_ would have the list's path asked for before the
  // temporary home is in place.
  testsupport::TempHome home_;
  SessionProxy proxy_;
  ProgramSettings settings_;
  // Built from settings_, so it has to stay declared after it.
  ToolCheck tools_{settings_};
  std::unique_ptr<DomainConfig> config_ =
      std::make_unique<DomainConfig>(AppUtil::GetTaskListPath());
  // Each dialog gets a new wxBitmap made from this one, which stays here for the tests to measure
  // positions and sizes against.
  std::unique_ptr<wxBitmap> background_;
  // Records message boxes in place of a user: statements land in told, questions in asked, and a
  // question is answered with the value that a test puts in answer.
  testsupport::RecordedMessages messages_;
  Mouse mouse_;
};

// The control focused once a modal dialog shows, and what the dialog ends
// with when Escape is pressed there; runModal shows it and runs act.
std::pair<wxWindow*, int> FocusThenEscape(
    const std::function<int(std::function<void()>)>& runModal) {
  // The callback writes to this local by reference, which works because runModal returns only
  // after the dialog has ended.
  wxWindow* focused = nullptr;
  const int result = runModal([&focused] {
    // Read before the key is sent: Escape closes the dialog, and the focus then moves elsewhere.
    // The pointer is meant to be compared with a control of the dialog, nothing more.
    focused = wxWindow::FindFocus();
    wxUIActionSimulator().Char(WXK_ESCAPE);
  });
  return {focused, result};
}

// Gives each test a New Task dialog that is created but not yet shown, and a local server with one
// video of two streams. A test then runs it modally through RunModal, shows it plainly when
// nothing should end it, or calls its handlers directly.
class SettingDialogTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Sends thumbnail requests to the local server rather than the network. It is process-wide, so
    // TearDown takes it back for the tests that follow.
    setenv("CLIPCORE_THUMBNAIL_HOST",
           ("127.0.0.1:" + std::to_string(server_.Port())).c_str(), 1);
    fixture::Video video;
    video.id = "vid1";
    video.title = "Lake: at dawn";
    // The order of the streams is the order of the quality list: index 0 is the mp4 with tag 18,
    // index 1 the flv with tag 5. The download test picks index 1 and looks for "itag=5" in the
    // task, so the two must keep their places.
    video.streams = {{18, "medium", "mp4", Content(4000, 1)},
                     {5, "small", "x-flv", Content(3000, 2)}};
    server_.AddVideo(video);
    server_.AddFile("/silent.html", "<html></html>", "text/html");
    // The drag test depends on this number: a press at y 30 moves the dialog and one at y 31 does
    // not.
    dialog_.SetDragHeight(30);
    ASSERT_TRUE(dialog_.Create(new wxBitmap(*background_), frame_,
                               WindowId::kTaskDialog, "New Task"));
  }
  void TearDown() override {
    unsetenv("CLIPCORE_THUMBNAIL_HOST");
    // An analysis still running at the end of a test gets up to 10 seconds to finish while its
    // dialog and the server still exist; deleting the dialog comes after.
    WaitFor(
        "!dialog_.IsAnalysing()", [this] { return !dialog_.IsAnalysing(); },
        std::chrono::milliseconds(10000));
    owned_.reset();
    StoreTest::TearDown();
  }

  // The same size and seed are meant to name the same bytes; the two streams use different seeds
  // so that their contents can be told apart.
  static std::shared_ptr<const std::string> Content(size_t size,
                                                    unsigned seed) {
    return std::make_shared<const std::string>(
        fixture::MakeContent(size, seed));
  }

  // Runs the dialog modally while act plays the user.
  int RunModal(std::function<void()> act) {
    // The callback is queued here and runs when the loop inside ShowModal dispatches it, so act
    // works on a dialog that is already modal. act has to end the dialog, by a button, a key or
    // EndModal, or ShowModal does not return. It is captured by value as the call happens later.
    dialog_.CallAfter([this, act] {
      guitest::ShownOnScreen(&dialog_);
      act();
    });
    return dialog_.ShowModal();
  }
  void Click(wxWindow* button) { mouse_.ClickCentre(button); }
  // The end of the analysis alone is not enough: its result reaches the controls through the event
  // loop. So this also waits until the button is enabled again and the quality list has entries.
  // An analysis that finds nothing leaves the list empty, and this then returns false after 10
  // seconds.
  bool AnalysisShown() {
    return WaitFor(
        "!dialog_.IsAnalysing() && dialog_.GetGetVideoButton()->IsEnabled() && "
        "dialog_.GetQualityChoice()->GetCount() > 0",
        [this] {
          return !dialog_.IsAnalysing() &&
                 dialog_.GetGetVideoButton()->IsEnabled() &&
                 dialog_.GetQualityChoice()->GetCount() > 0;
        },
        std::chrono::milliseconds(10000));
  }
  // Just the texts, in the order shown, so that one comparison checks both what was said and that
  // nothing else was. Questions are not among them; those are in messages_.asked.
  std::vector<wxString> Told() const {
    std::vector<wxString> texts;
    for (const auto& shown : messages_.told) texts.push_back(shown.text);
    return texts;
  }

  // Declared before the dialog, so it is destroyed after it and can still answer while TearDown
  // waits for an analysis.
  fixture::Server server_;
  // Goes before the frame, its parent, would take it.
  std::unique_ptr<SettingDialog> owned_ = std::make_unique<SettingDialog>(
      *config_, proxy_, tools_, settings_.DefaultOptions());
  // Refers to the object that owned_ holds and is valid until TearDown resets owned_.
  SettingDialog& dialog_ = *owned_;
};

// The record is what yt-dlp's own --download-archive writes: a feed whose
// episodes yt-dlp downloaded so opens, analysed anew, with all of them
// marked downloaded, unchecked and hidden.
TEST_F(SettingDialogTest, AFeedInYtdlpsOwnArchiveOpensDownloaded) {
  // The test needs the real program to write the record, so it is skipped, not failed, on a
  // machine without it.
  const std::string ytdlp = YtdlpProgram();
  if (ytdlp.empty()) GTEST_SKIP() << "no yt-dlp";
  std::vector<fixture::FeedItem> items;
  for (int n = 1; n <= 3; ++n) {
    const std::string path = "/media/ep" + std::to_string(n) + ".mp3";
    server_.AddFile(path, fixture::MakeContent(5000, n), "audio/mpeg");
    items.push_back({"Episode " + std::to_string(n), "ep " + std::to_string(n),
                     server_.BaseUrl() + path});
  }
  server_.AddFile("/feed.xml",
                  fixture::RssFeed("Harbour Podcast", server_.BaseUrl(), items),
                  "application/rss+xml");
  const std::string feed = server_.BaseUrl() + "/feed.xml";
  const fs::path archivePath = home_.Path() / "yt-dlp-archive.txt";
  // Paths and the address stand in single quotes so that the shell passes them on unchanged; the
  // %(id)s part is a template that yt-dlp fills in itself.
  const std::string command = "'" + ytdlp + "' -q --no-warnings -o '" +
                              (home_.Path() / "%(id)s.%(ext)s").string() +
                              "' --download-archive '" + archivePath.string() +
                              "' '" + feed + "' >/dev/null 2>&1";
  // This thread is blocked until yt-dlp ends, so the fixture server has to answer the feed and the
  // three media files meanwhile. A non-zero exit status means that something was not downloaded
  // and the record cannot be relied on below.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const DownloadArchive archive(wxString::FromUTF8(archivePath.string()));
  // Checks the precondition before the dialog comes in: three episodes give three keys. Otherwise
  // a failure further down could not be told from a record that was never written.
  ASSERT_EQ(archive.Keys().size(), 3u);
  // Must come before the analysis, whose playlist dialog compares its entries with this record.
  dialog_.KnowDownloaded(archive);
  std::size_t downloaded = 0, shown = 0, checked = 0;
  // Armed before the analysis starts, because the playlist opens modally from inside the event
  // loop. The counts go into locals since the playlist is gone when they are checked.
  NextModal<PlaylistDialog> look(
      [&](PlaylistDialog& playlist) {
        downloaded = playlist.GetEntryList()->DownloadedCount();
        shown = playlist.GetEntryList()->GetItemCount();
        checked = playlist.GetEntryList()->CheckedCount();
        playlist.OnCloseButton();
      },
      3000);
  dialog_.AnalyseAddress(wxString::FromUTF8(feed));
  // Waits as long as the timer's own patience: 3000 ticks of 20 ms are 60000 ms. The timer stops
  // both on finding the dialog and on giving up, so the counts below decide which it was.
  EXPECT_TRUE(WaitFor(
      "the playlist looked at", [&] { return !look.IsRunning(); },
      std::chrono::milliseconds(60000)));
  // The count that proves the playlist was looked at: all three start at 0, so the two zeros
  // expected next would hold even if no dialog had opened.
  EXPECT_EQ(downloaded, 3u);
  EXPECT_EQ(shown, 0u);
  EXPECT_EQ(checked, 0u);
}

// While yt-dlp walks a playlist the hint says how far it has come; the
// hint is back once the analysis has ended.
TEST_F(SettingDialogTest, APlaylistBeingReadShowsHowFar) {
  // Kept before the first event, as the text to which the hint has to return.
  const wxString hint = dialog_.GetHintCaption()->GetText();
  // Two reports in a row, so the later count must replace the earlier one. 1234 also shows that
  // the number is written without a thousands separator.
  for (const std::size_t listed : {std::size_t{1}, std::size_t{1234}}) {
    CjxGetVideoInfoCommandEvent listing(EVT_VIDEO_INFO);
    listing.state = CjxGetVideoInfoCommandEvent::kListing;
    listing.listed = listed;
    // Handled synchronously, so the caption can be read right after the loop without waiting.
    dialog_.ProcessWindowEvent(listing);
  }
  EXPECT_EQ(dialog_.GetHintCaption()->GetText(),
            "Reading the playlist: 1234 videos so far");
  // The end of the listing arrives as the same event type with another state; no real analysis
  // runs in this test.
  CjxGetVideoInfoCommandEvent ended(EVT_VIDEO_INFO);
  ended.state = CjxGetVideoInfoCommandEvent::kEnded;
  dialog_.ProcessWindowEvent(ended);
  EXPECT_EQ(dialog_.GetHintCaption()->GetText(), hint);
}

TEST_F(SettingDialogTest, ControlsSitWhereTheLayoutPutsThem) {
  // The two buttons are placed from the right edge. With a picture 500 wide and a button 80 wide,
  // Download is at 500 - 60 - 160 = 280 and Cancel at 500 - 40 - 80 = 380, which leaves 20 between
  // them and 40 to the edge. Measuring the pictures keeps the test true when they are replaced.
  const int width = background_->GetWidth();
  const int w =
      ImageUtil::LoadBitmap("image/base/download-normal.png", wxBITMAP_TYPE_PNG)
          .GetWidth();
  EXPECT_EQ(dialog_.GetSize(), background_->GetSize());
  EXPECT_EQ(dialog_.GetUrlField()->GetPosition(), wxPoint(30, 55));
  EXPECT_EQ(dialog_.GetGetVideoButton()->GetPosition(), wxPoint(335, 55));
  EXPECT_EQ(dialog_.GetNameField()->GetPosition(), wxPoint(200, 120));
  EXPECT_EQ(dialog_.GetQualityChoice()->GetPosition(), wxPoint(200, 142));
  EXPECT_EQ(dialog_.GetFolderField()->GetPosition(), wxPoint(30, 207));
  EXPECT_TRUE(dialog_.GetFolderField()->HasFlag(wxTE_READONLY));
  EXPECT_EQ(dialog_.GetFolderField()->GetValue(), config_->GetLastOutputDir());
  EXPECT_EQ(dialog_.GetDownloadButton()->GetPosition(),
            wxPoint(width - 60 - 2 * w, 247));
  EXPECT_EQ(wxWindow::FindWindowById(SettingDialog::kCancelId, &dialog_)
                ->GetPosition(),
            wxPoint(width - 40 - w, 247));
  // The animation stays hidden until an analysis has begun; other tests use its appearance as the
  // sign that one is running.
  EXPECT_FALSE(dialog_.GetAnimation()->IsShown());
}

// A web address on the clipboard fills the address field, selected so
// that typing replaces it; other text is left alone.
TEST_F(SettingDialogTest, AnAddressOnTheClipboardIsOfferedSelected) {
  const struct {
    wxString clipboard;
    wxString field;
  } cases[] = {
      {"  https://v.test/watch?v=1\n", "https://v.test/watch?v=1"},
      {"just some words", ""},
  };
  for (const auto& c : cases) {
    {
      // The locker opens the clipboard and closes it at the end of this inner block. The block
      // must end before the dialog is built, or the dialog could not open the clipboard to look at
      // it.
      wxClipboardLocker locker;
      ASSERT_TRUE(!!locker);
      // The clipboard takes ownership of the data object, so it is not deleted here.
      wxTheClipboard->SetData(new wxTextDataObject(c.clipboard));
    }
    // A dialog of its own for each case: the fixture's was created in SetUp, before the clipboard
    // held these texts.
    SettingDialog dialog(*config_, proxy_, tools_, settings_.DefaultOptions());
    ASSERT_TRUE(dialog.Create(new wxBitmap(*background_), frame_, wxID_ANY,
                              "New Task"));
    EXPECT_EQ(dialog.GetUrlField()->GetValue(), c.field) << c.clipboard;
    long from = 0, to = 0;
    dialog.GetUrlField()->GetSelection(&from, &to);
    // A selection as long as the text is the whole text: 24 characters for the address, whose
    // blanks and line end were trimmed. For the words that are no address the field is empty and
    // the length 0.
    EXPECT_EQ(to - from, static_cast<long>(c.field.length())) << c.clipboard;
  }
  wxClipboardLocker locker;
  // Emptied so that a New Task dialog of a later test does not find this text.
  wxTheClipboard->Clear();
}

TEST_F(SettingDialogTest, DownloadOnAFreshDialogAsksForTheAddressOnly) {
  // The refused Download leaves the dialog open, which is why the second click can still reach
  // Cancel and the result is 0 rather than kDownloadId.
  const int result = RunModal([this] {
    Click(dialog_.GetDownloadButton());
    Click(wxWindow::FindWindowById(SettingDialog::kCancelId, &dialog_));
  });
  EXPECT_EQ(result, 0);
  // Comparing the whole list also shows that one message was given, not a second one about the
  // missing analysis.
  ASSERT_EQ(Told(), std::vector<wxString>{"Please enter YouTobe video URL!"});
  EXPECT_EQ(messages_.told[0].caption, kProduct);
  EXPECT_EQ(messages_.told[0].style, wxOK | wxICON_INFORMATION);
  EXPECT_EQ(messages_.told[0].parent, nullptr);
  EXPECT_TRUE(dialog_.ConfirmedTasks().empty());
}

TEST_F(SettingDialogTest, AnAddressWithoutAnalysisIsRefused) {
  // Filling in the field starts nothing by itself. OnDownload can be called without a modal loop
  // here because a refusal does not end the dialog.
  dialog_.GetUrlField()->SetValue(server_.WatchUrl("vid1"));
  dialog_.OnDownload();
  EXPECT_EQ(Told(), std::vector<wxString>{"Please make sure the URL is "
                                          "available and click GetVideo "
                                          "button!"});
}

TEST_F(SettingDialogTest, DownloadHandsTheChosenStreamOfTheAnalysis) {
  const std::string watch = server_.WatchUrl("vid1");
  const int result = RunModal([&] {
    dialog_.GetUrlField()->SetValue(watch);
    Click(dialog_.GetGetVideoButton());
    ASSERT_TRUE(AnalysisShown());
    // The first stream is chosen without the user's help, so picking index 1 below is a real
    // change.
    EXPECT_EQ(dialog_.GetQualityChoice()->GetSelection(), 0);
    // When the analysis has ended the animation stays visible but stands still.
    EXPECT_TRUE(dialog_.GetAnimation()->IsShown());
    EXPECT_FALSE(dialog_.GetAnimation()->IsPlaying());
    // The task keeps the analysed address whatever the field says now.
    dialog_.GetUrlField()->SetValue("http://127.0.0.1:1/elsewhere");
    // SetSelection sends no event, so the dialog has to read the choice at the moment of Download.
    dialog_.GetQualityChoice()->SetSelection(1);
    Click(dialog_.GetDownloadButton());
  });
  EXPECT_EQ(result, SettingDialog::kDownloadId);
  EXPECT_TRUE(Told().empty());
  ASSERT_EQ(dialog_.ConfirmedTasks().size(), 1u);
  const TaskInfo& task = dialog_.ConfirmedTasks()[0];
  EXPECT_EQ(task.name, dialog_.GetNameField()->GetValue());
  // The title "Lake: at dawn" comes out with its colon replaced, since the name becomes a file
  // name.
  EXPECT_EQ(task.name, "Lake_ at dawn");
  // Index 1 is the stream with tag 5, and address, suffix and size must come from that same
  // stream: "itag=5", ".flv" and " [320x240]". The space that leads the type is part of the value.
  EXPECT_NE(task.url.Find("itag=5"), wxNOT_FOUND) << task.url;
  EXPECT_EQ(task.suffix, ".flv");
  EXPECT_EQ(dialog_.GetQualityChoice()->GetString(1), "320x240 flv");
  EXPECT_EQ(task.type, " [320x240]");
  EXPECT_EQ(task.output, config_->GetLastOutputDir());
  EXPECT_TRUE(task.process.empty());
  // The task holds the video's id here, not the address of a picture.
  EXPECT_EQ(task.thumbnail, "vid1");
}

TEST_F(SettingDialogTest, ATypedNameIsMadeSafeForAFileName) {
  const int result = RunModal([this] {
    dialog_.GetUrlField()->SetValue(server_.WatchUrl("vid1"));
    dialog_.OnGetVideo();
    ASSERT_TRUE(AnalysisShown());
    // The slashes, the colon and the question mark each become an underscore, which gives
    // ".._.._up_and_away_"; then the dots at the start are dropped and "_.._up_and_away_" is left.
    // The dots further in do no harm without a slash beside them, so they stay.
    dialog_.GetNameField()->SetValue("../../up/and:away?");
    dialog_.OnDownload();
  });
  EXPECT_EQ(result, SettingDialog::kDownloadId);
  ASSERT_EQ(dialog_.ConfirmedTasks().size(), 1u);
  // Neither a folder nor a hidden file: the leading dots go too.
  EXPECT_EQ(dialog_.ConfirmedTasks()[0].name, "_.._up_and_away_");
}

TEST_F(SettingDialogTest, AClearedNameIsRefused) {
  // Shown without a modal loop: the refusal expected here does not end the dialog, so there is no
  // result to wait for.
  dialog_.Show();
  dialog_.GetUrlField()->SetValue(server_.WatchUrl("vid1"));
  dialog_.OnGetVideo();
  ASSERT_TRUE(AnalysisShown());
  // The analysis has succeeded and a quality is chosen, yet an empty name is enough for a refusal,
  // with the same message as when no analysis ran.
  dialog_.GetNameField()->Clear();
  dialog_.OnDownload();
  EXPECT_EQ(Told(), std::vector<wxString>{"Please make sure the URL is "
                                          "available and click GetVideo "
                                          "button!"});
  EXPECT_TRUE(dialog_.ConfirmedTasks().empty());
}

// (The analysis of an empty address may end before OnGetVideo returns: its
// message is what shows that it ran.)
TEST_F(SettingDialogTest, AnEmptyAddressStillRunsAnAnalysisThatFindsNothing) {
  dialog_.Show();
  dialog_.OnGetVideo();
  ASSERT_TRUE(WaitFor(
      "!dialog_.IsAnalysing()", [this] { return !dialog_.IsAnalysing(); },
      std::chrono::milliseconds(10000)));
  // A second wait, because the end of the analysis and the handling of its result are separate
  // moments: the button and the message follow through the event loop.
  ASSERT_TRUE(WaitFor(
      "dialog_.GetGetVideoButton()->IsEnabled() && !messages_.told.empty()",
      [this] {
        return dialog_.GetGetVideoButton()->IsEnabled() &&
               !messages_.told.empty();
      }));
  // One message exactly, and the name and quality controls below stay empty, so a failed analysis
  // leaves nothing that Download could take.
  EXPECT_EQ(Told(), std::vector<wxString>{"Please make sure the network is "
                                          "connected and the URL is "
                                          "available!"});
  EXPECT_TRUE(dialog_.GetNameField()->IsEmpty());
  EXPECT_EQ(dialog_.GetQualityChoice()->GetCount(), 0u);
}

TEST_F(SettingDialogTest, CancelDuringAnAnalysisWaitsForItsEnd) {
  const int result = RunModal([&] {
    // The query asks the server to stall, so that the analysis is still running when Cancel is
    // clicked.
    dialog_.GetUrlField()->SetValue(server_.BaseUrl() + "/silent.html?stall=1");
    dialog_.OnGetVideo();
    // Cancelling before the analysis has begun would test something else; the animation's
    // appearance marks that it runs.
    ASSERT_TRUE(WaitFor("dialog_.GetAnimation()->IsShown()",
                        [this] { return dialog_.GetAnimation()->IsShown(); }));
    Click(wxWindow::FindWindowById(SettingDialog::kCancelId, &dialog_));
  });
  EXPECT_EQ(result, 0);
  // Checked directly after ShowModal returns, with no wait in between: the dialog may end only
  // when the analysis has.
  EXPECT_FALSE(dialog_.IsAnalysing());
  EXPECT_TRUE(dialog_.ConfirmedTasks().empty());
  // Gives events that the cancelled analysis may have left in the queue the chance to arrive. They
  // must neither fill in the name nor show a message.
  guitest::Settle();
  EXPECT_TRUE(dialog_.GetNameField()->IsEmpty());
  EXPECT_TRUE(Told().empty());
}

// The field takes any video page, playlist or file address.
TEST_F(SettingDialogTest, TheAddressFieldAsksForAVideoAddress) {
  std::vector<wxString> captions;
  // Captions are MyStaticText children of the dialog; edit fields and buttons fail the cast and
  // are passed by.
  for (wxWindow* child : dialog_.GetChildren()) {
    if (auto* caption = dynamic_cast<MyStaticText*>(child)) {
      captions.push_back(caption->GetText());
    }
  }
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Video address"), 1);
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "YouTube URL"), 0);
}

TEST_F(SettingDialogTest, ASystemCloseTakesTheCancelPath) {
  // Close() takes the route of a window manager's close request rather than that of the dialog's
  // own button, and has to end in the same result of 0.
  const int result = RunModal([this] { dialog_.Close(); });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(dialog_.IsAnalysing());
  EXPECT_TRUE(dialog_.ConfirmedTasks().empty());
}

TEST_F(SettingDialogTest, ACloseButtonClickEndsWithZero) {
  const int result = RunModal([this] { Click(dialog_.GetCloseButton()); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(dialog_.ConfirmedTasks().empty());
}

// By keyboard: the dialog opens in its address field, and Escape takes
// the cancel path.
TEST_F(SettingDialogTest, OpensInTheAddressFieldAndEscapeCancels) {
  // RunModal is a member, so a lambda hands it over in the form that FocusThenEscape takes.
  const auto [focused, result] =
      FocusThenEscape([this](auto act) { return RunModal(act); });
  EXPECT_EQ(focused, dialog_.GetUrlField());
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(dialog_.ConfirmedTasks().empty());
}

TEST_F(SettingDialogTest, AChosenFolderIsShownAndStoredWithSlashes) {
  testsupport::TempDir out;
  wxString chosen = wxString::FromUTF8(out.Path().string());
  // A path such as /tmp/x is handed in as \tmp\x; both the field and the store must hold it with
  // slashes again.
  chosen.Replace("/", "\\");
  dialog_.TakeFolder(chosen);
  EXPECT_EQ(dialog_.GetFolderField()->GetValue(),
            wxString::FromUTF8(out.Path().string()));
  EXPECT_EQ(config_->GetLastOutputDir(),
            wxString::FromUTF8(out.Path().string()));

  // A folder that does not exist is refused with a message, and the field keeps the one accepted
  // before.
  dialog_.TakeFolder(wxString::FromUTF8(out.Path().string()) + "/missing");
  EXPECT_EQ(Told(),
            std::vector<wxString>{
                "The folder is unwritable, please choose another one!"});
  EXPECT_EQ(dialog_.GetFolderField()->GetValue(),
            wxString::FromUTF8(out.Path().string()));
}

TEST_F(SettingDialogTest, TheTopBandDragsTheDialog) {
  dialog_.Move(300, 200);
  dialog_.Show();
  ASSERT_TRUE(WaitFor("dialog_.IsShownOnScreen()",
                      [this] { return dialog_.IsShownOnScreen(); }));
  // The window manager may still be placing the window after it shows; the positions compared
  // below need it at rest.
  guitest::Settle(300);
  const struct {
    int y;
    bool moves;
  } cases[] = {{30, true}, {31, false}};
  for (const auto& c : cases) {
    const wxPoint before = dialog_.GetPosition();
    // Worked out anew in each pass, since the first case has moved the dialog.
    const wxPoint press = dialog_.ClientToScreen(wxPoint(200, c.y));
    mouse_.MoveToScreen(press);
    mouse_.Press();
    // The pointer travels in two steps, as a hand would move it. The dialog must end up moved by
    // the total of (30, 10), not by the sum of both offsets from the press.
    mouse_.MoveToScreen(press + wxPoint(15, 5));
    mouse_.MoveToScreen(press + wxPoint(30, 10));
    mouse_.Release();
    guitest::Settle(200);
    EXPECT_EQ(dialog_.GetPosition() - before,
              c.moves ? wxPoint(30, 10) : wxPoint(0, 0))
        << "press at y " << c.y;
  }
}

// Opens the settings window over a stored proxy and a record of downloads. The dialog object
// exists from the fixture's construction on, but its controls come with Create in SetUp, so what
// they are to show has to be stored before that call.
class SettingProxyTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // User and password are set too, so that a test can show that the dialog leaves those two
    // fields empty instead of filling them in.
    proxy_.Set({"proxy.test", "3128", "bob", "pw"});
    // Replaces the picture loaded by the base fixture with this window's own; the layout tests
    // measure against it.
    background_.reset(
        ImageUtil::NewBitmap(SettingProxy::kPicture, wxBITMAP_TYPE_PNG));
    ASSERT_NE(background_, nullptr);
    dialog_.SetDragHeight(30);
    dialog_.ForgetDownloadsIn(archive_);
    ASSERT_TRUE(dialog_.Create(new wxBitmap(*background_), frame_,
                               WindowId::kTaskDialog, "Proxy Settings"));
  }
  // Works as its namesake in the New Task fixture does: act is queued first, runs in the modal
  // loop and must end the dialog.
  int RunModal(std::function<void()> act) {
    dialog_.CallAfter([this, act] {
      guitest::ShownOnScreen(&dialog_);
      act();
    });
    return dialog_.ShowModal();
  }
  void TearDown() override {
    owned_.reset();
    StoreTest::TearDown();
  }
  // Searches this dialog alone, as other windows of the program may use the same id.
  wxWindow* Button(int id) { return wxWindow::FindWindowById(id, &dialog_); }

  // Declared before the dialog that is handed a reference to it, so it outlives the dialog. The
  // path is asked for after the base class has set up the temporary home.
  DownloadArchive archive_{AppUtil::GetDownloadArchivePath()};
  std::unique_ptr<SettingProxy> owned_ =
      std::make_unique<SettingProxy>(proxy_, tools_, settings_);
  SettingProxy& dialog_ = *owned_;
};

// Forget downloaded videos asks first, and empties the record at once
// only when the user says yes.
TEST_F(SettingProxyTest, TheRecordOfDownloadsIsForgottenOnceConfirmed) {
  ASSERT_TRUE(archive_.Record("generic ep1"));
  ASSERT_TRUE(archive_.Record("youtube abc"));
  RunModal([&] {
    dialog_.ShowPage(SettingProxy::Page::kRecord);
    // No comes first: had Yes been first, the record would already be empty and No could not show
    // that it keeps the keys.
    for (const int answer : {wxID_NO, wxID_YES}) {
      messages_.answer = answer;
      mouse_.ClickCentre(Button(SettingProxy::kForgetDownloadsId));
      guitest::Settle();
      // Read from the same archive object that the dialog was given, after each answer: both keys
      // are still there after No and gone after Yes.
      EXPECT_EQ(archive_.Keys().empty(), answer == wxID_YES);
    }
    mouse_.ClickCentre(Button(SettingProxy::kCancelId));
  });
  // Two questions for two clicks, and the first names the number of keys recorded above.
  ASSERT_EQ(messages_.asked.size(), 2u);
  EXPECT_TRUE(
      messages_.asked[0].text.StartsWith("Forget the 2 downloaded videos?"))
      << messages_.asked[0].text;
}

TEST_F(SettingProxyTest, ShowsTheStoredHostAndPortOnly) {
  EXPECT_EQ(dialog_.GetAddressField()->GetValue(), "proxy.test");
  EXPECT_EQ(dialog_.GetPortField()->GetValue(), "3128");
  // The proxy was stored with a user and a password; both fields stay empty, so the dialog does
  // not give them back.
  EXPECT_TRUE(dialog_.GetUserField()->IsEmpty());
  EXPECT_TRUE(dialog_.GetPasswordField()->IsEmpty());
  EXPECT_TRUE(dialog_.GetPasswordField()->HasFlag(wxTE_PASSWORD));
  ASSERT_EQ(dialog_.GetTypeChoice()->GetCount(), 1u);
  EXPECT_EQ(dialog_.GetTypeChoice()->GetString(0), "HTTP");
  EXPECT_EQ(dialog_.GetTypeChoice()->GetSelection(), 0);
  const wxSize ok =
      ImageUtil::LoadBitmap("image/about/ok-normal.png", wxBITMAP_TYPE_PNG)
          .GetSize();
  // The buttons are placed from the lower right corner: 16 below them, 20 to the right of Cancel
  // and 20 between the two. With a picture 600 wide and a button 70 wide, OK is at 600 - 40 - 140
  // = 420 and Cancel at 600 - 20 - 70 = 510.
  const int y = background_->GetHeight() - ok.y - 16;
  EXPECT_EQ(Button(SettingProxy::kOkId)->GetPosition(),
            wxPoint(background_->GetWidth() - 40 - 2 * ok.x, y));
  EXPECT_EQ(Button(SettingProxy::kCancelId)->GetPosition(),
            wxPoint(background_->GetWidth() - 20 - ok.x, y));
  // The proxy's fields are the Proxy page's, under its heading.
  EXPECT_TRUE(
      dialog_.IsOnPage(dialog_.GetAddressField(), SettingProxy::Page::kProxy));
  bool heading = false;
  for (wxWindow* child : dialog_.GetChildren()) {
    auto* caption = dynamic_cast<MyStaticText*>(child);
    // Both must hold for one and the same caption, its text and its page, as the text alone might
    // stand on another page.
    heading = heading ||
              (caption != nullptr && caption->GetText() == "Proxy Settings" &&
               dialog_.IsOnPage(caption, SettingProxy::Page::kProxy));
  }
  EXPECT_TRUE(heading);
  // Everything lies inside the dialog's picture.
  for (wxWindow* child : dialog_.GetChildren()) {
    // Goes over the children of hidden pages as well, since those are children of the dialog too.
    EXPECT_TRUE(wxRect(background_->GetSize()).Contains(child->GetRect()))
        << child->GetName() << " " << child->GetRect().y;
  }
}

// The limits section shows the stored limits (none at first); OK writes
// them to their file, where the next dialog finds them.
TEST_F(SettingProxyTest, OkStoresTheDownloadLimits) {
  EXPECT_EQ(dialog_.GetRunningField()->GetValue(), "0");
  EXPECT_EQ(dialog_.GetSpeedField()->GetValue(), "0");
  EXPECT_EQ(dialog_.GetConnectionsField()->GetValue(), "4");
  const int result = RunModal([this] {
    dialog_.GetRunningField()->SetValue("2");
    dialog_.GetSpeedField()->SetValue("512");
    // Above the most allowed, to show that the value is brought down to the limit instead of being
    // refused.
    dialog_.GetConnectionsField()->SetValue("40");
    mouse_.ClickCentre(Button(SettingProxy::kOkId));
  });
  EXPECT_EQ(result, SettingProxy::kOkResult);
  // The speed field counts in units of 1024 bytes: 512 is stored as 512 * 1024 = 524288 bytes per
  // second. The 40 connections become CONNECTIONS_PER_FILE_MOST, which the next dialog shows as
  // 16.
  const DownloadLimits expected{2, 512 * 1024, CONNECTIONS_PER_FILE_MOST};
  EXPECT_EQ(dialog_.GetLimits(), expected);
  // Read back from the file rather than from settings_, so it proves that OK wrote it.
  EXPECT_EQ(LoadDownloadLimits(AppUtil::GetLimitsPath()), expected);
  SettingProxy next(proxy_, tools_, settings_);
  ASSERT_TRUE(
      next.Create(new wxBitmap(*background_), frame_, wxID_ANY, "Proxy"));
  EXPECT_EQ(next.GetRunningField()->GetValue(), "2");
  EXPECT_EQ(next.GetSpeedField()->GetValue(), "512");
  EXPECT_EQ(next.GetConnectionsField()->GetValue(), "16");
}

// The yt-dlp section names the yt-dlp in use once it has answered, the
// Deno (none here), and stores whether yt-dlp is kept current and from
// which channel.
TEST_F(SettingProxyTest, TheYtdlpSectionNamesWhatRunsAndStoresItsChoices) {
  // Declared before the environment override so that the override is taken back first, while the
  // folder with the script still exists.
  const testsupport::TempDir bin;
  const fs::path ytdlp = bin / "yt-dlp";
  // Stands in for yt-dlp: a shell script that answers whatever it is asked with one version line.
  // It needs the execute permission set below.
  testsupport::WriteFile(ytdlp, "#!/bin/sh\necho 2026.12.01\n");
  fs::permissions(ytdlp, fs::perms::owner_all);
  const testsupport::ScopedEnv chosen("CLIP_YTDLP", ytdlp.string());
  // The dialog was created before the override was in place, so it has to look for the tools
  // again.
  dialog_.RefreshToolsInUse();
  EXPECT_TRUE(WaitFor(
      "the yt-dlp line",
      [this, &ytdlp] {
        // The answer arrives through the event loop, so the loop is given 20 ms before each look
        // at the line.
        guitest::Settle(20);
        return dialog_.GetYtdlpLine()->GetText() ==
               "2026.12.01 in " + ytdlp.string();
      },
      std::chrono::milliseconds(10000)))
      << dialog_.GetYtdlpLine()->GetText();
  EXPECT_EQ(dialog_.GetDenoLine()->GetText(), "not found");
  EXPECT_TRUE(dialog_.GetKeepCurrentBox()->GetValue());
  EXPECT_EQ(dialog_.GetChannelChoice()->GetStringSelection(), "stable");

  const int result = RunModal([this] {
    dialog_.GetKeepCurrentBox()->SetValue(false);
    // Index 1 of the channel list is the nightly one, as the stored value below confirms.
    dialog_.GetChannelChoice()->SetSelection(1);
    mouse_.ClickCentre(Button(SettingProxy::kOkId));
  });
  EXPECT_EQ(result, SettingProxy::kOkResult);
  // Loaded from the file, past the dialog and settings_.
  const ToolSettings stored = LoadToolSettings(AppUtil::GetToolSettingsPath());
  EXPECT_FALSE(stored.keepCurrent);
  EXPECT_EQ(stored.channel, YtdlpChannel::kNightly);
}

// The look row offers the desktop's choice, standard and high contrast,
// named for readers; OK stores the choice.
TEST_F(SettingProxyTest, TheLookChosenIsStoredOnOk) {
  // Index 0 is the desktop's choice and preselected, index 2 the high contrast that the test
  // picks; the stored value must follow this order of the list.
  wxChoice* look = dialog_.GetLookChoice();
  ASSERT_NE(look, nullptr);
  ASSERT_EQ(look->GetCount(), 3u);
  EXPECT_EQ(look->GetSelection(), 0);
  EXPECT_EQ(look->GetString(2), "High contrast");
  const int result = RunModal([this, look] {
    look->SetSelection(2);
    mouse_.ClickCentre(Button(SettingProxy::kOkId));
  });
  EXPECT_EQ(result, SettingProxy::kOkResult);
  EXPECT_EQ(LoadLookChoice(AppUtil::GetLookChoicePath()),
            LookChoice::kHighContrast);
}

// In the high-contrast look the dialog's captions and the toolkit's own
// labels on its picture take the look's ink, not the desktop's text colour.
TEST_F(SettingProxyTest, ItsTextTakesTheInkOfTheLook) {
  // The palette is global to the program. It is switched before the dialog is built so that the
  // controls are made in that look, and switched back below before anything is compared, so that a
  // failure does not leave it changed.
  palette::Use(palette::kHighContrast);
  SettingProxy dialog(proxy_, tools_, settings_);
  ASSERT_TRUE(dialog.Create(new wxBitmap(*background_), frame_, wxID_ANY,
                            "Proxy Settings"));
  // The window is really shown once, then ended: a desktop theme could still replace the colours
  // when a window appears.
  dialog.CallAfter([&dialog] {
    guitest::ShownOnScreen(&dialog);
    dialog.EndModal(0);
  });
  dialog.ShowModal();
  palette::Use(palette::kStandard);
  int captions = 0;
  for (wxWindow* child : dialog.GetChildren()) {
    if (dynamic_cast<MyStaticText*>(child) != nullptr) {
      ++captions;
      EXPECT_EQ(child->GetForegroundColour(), palette::kHighContrast.ink);
    }
  }
  // Keeps the loop from passing without having compared anything, as it would if no child were a
  // MyStaticText.
  EXPECT_GT(captions, 5);
  EXPECT_EQ(dialog.GetKeepCurrentBox()->GetForegroundColour(),
            palette::kHighContrast.ink);
}

// Connect browsers writes this user's manifest for each installed browser,
// naming the host beside the program, and the line says what came of it.
TEST_F(SettingProxyTest, ConnectBrowsersWritesTheManifestsAndSaysWhich) {
  // The temporary home holds no browser's folder yet, so the line starts with this text.
  EXPECT_EQ(dialog_.GetBrowsersLine()->GetText(), "No browser found.");
  // A profile folder in the home is what makes Firefox count as installed; no browser has to be
  // there.
  fs::create_directories(home_ / ".mozilla/firefox");
  RunModal([this] {
    dialog_.ShowPage(SettingProxy::Page::kBrowsers);
    mouse_.ClickCentre(Button(SettingProxy::kConnectBrowsersId));
    guitest::Settle(100);
    dialog_.EndModal(0);
  });
  const std::string manifest = testsupport::ReadFile(
      home_ / ".mozilla/native-messaging-hosts/com.brisko.clip_fetcher.json");
  // The manifest is written even though no such program lies at that path; the line in the dialog
  // is what tells the user that nothing is connected.
  EXPECT_NE(manifest.find("\"path\": \"" +
                          nativehost::SiblingProgram("clipdesk-host") + "\""),
            std::string::npos)
      << manifest;
  // No host lies beside the tests' program: the manifest connects nothing.
  EXPECT_EQ(dialog_.GetBrowsersLine()->GetText(), "Not connected: Firefox.");
  ASSERT_EQ(messages_.told.size(), 1u);
  EXPECT_EQ(messages_.told[0].text, "Not connected: Firefox.");
}

// The update's dialog shows what is received, turns Cancel into a request
// to the update, and ends only when the update says it is done.
using guitest::FrameTest;

// The test plays the update itself: it fills in the progress, waits for the cancel flag and sets
// done, while the dialog just displays the one and watches the other.
TEST_F(FrameTest, TheToolUpdateDialogShowsProgressAndWaitsForTheUpdate) {
  ToolUpdateProgress progress;
  progress.tool = KeptTool::kDeno;
  // 5 of 20 MiB is a quarter, which the gauge shows as 250.
  progress.received = 5 << 20;
  progress.total = 20 << 20;
  // Atomic because an update that runs on another thread would set it while the dialog reads it.
  std::atomic<bool> done{false};
  ToolUpdateDialog dialog(frame_, progress, done);
  guitest::Mouse mouse;
  bool endedEarly = false;
  dialog.CallAfter([&] {
    guitest::ShownOnScreen(&dialog);
    guitest::Settle(300);
    EXPECT_EQ(dialog.GetGauge()->GetValue(), 250);
    EXPECT_TRUE(dialog.GetStatusLine()->GetLabel().StartsWith("Getting Deno"));
    EXPECT_NE(dialog.GetStatusLine()->GetLabel().Find("of"), wxNOT_FOUND);
    mouse.ClickCentre(dialog.FindWindow(wxID_CANCEL));
    guitest::Settle(300);
    // Cancel reaches the update as a flag. The dialog must still be modal after it, which
    // endedEarly records on the next line, because the update needs time to stop.
    EXPECT_TRUE(progress.cancel.load());
    endedEarly = !dialog.IsModal();
    // The only thing that ends the dialog here. It then returns wxID_OK even though Cancel was
    // clicked, so a caller has to learn of the cancelling from the progress.
    done = true;
  });
  EXPECT_EQ(dialog.ShowModal(), wxID_OK);
  EXPECT_FALSE(endedEarly);
}

// By keyboard: the window opens in its page list, and Escape leaves
// without storing.
TEST_F(SettingProxyTest, OpensInThePageListAndEscapeCancels) {
  const auto [focused, result] =
      FocusThenEscape([this](auto act) { return RunModal(act); });
  // The pointer is compared while the dialog still exists, as the fixture deletes it in TearDown.
  EXPECT_EQ(focused, dialog_.GetPageList());
  EXPECT_NE(result, SettingProxy::kOkResult);
}

// Tab goes through every field of the dialog, captions passed by. (GTK's
// drop-down takes the focus in an inner button that the toolkit does not
// name, so the type choice is not among what FindFocus reports.)
// On each page Tab goes through its fields and never to another page's.
TEST_F(SettingProxyTest, TabReachesEveryFieldOfThePageShown) {
  using Page = SettingProxy::Page;
  // Starting point and expected stops of each page; the first field is where the focus is put
  // before the tabbing.
  const struct {
    Page page;
    std::vector<wxWindow*> fields;
  } pages[] = {
      {Page::kProxy,
       {dialog_.GetAddressField(), dialog_.GetPortField(),
        dialog_.GetUserField(), dialog_.GetPasswordField()}},
      {Page::kDownloads,
       {dialog_.GetRunningField(), dialog_.GetSpeedField(),
        dialog_.GetConnectionsField()}},
  };
  for (const auto& page : pages) {
    std::set<wxWindow*> reached;
    RunModal([this, &page, &reached] {
      dialog_.ShowPage(page.page);
      // The focus is put on the page's own first field, so the walk does not depend on where the
      // window opened.
      page.fields.front()->SetFocus();
      guitest::Settle();
      wxUIActionSimulator keys;
      // Fourteen steps are well above the four and three fields listed, so the focus passes
      // buttons and the page list as well and comes round. The set takes repeats without harm.
      for (int i = 0; i < 14; ++i) {
        // Noted before the key is sent, so the field where the walk begins counts as reached.
        reached.insert(wxWindow::FindFocus());
        keys.Char(WXK_TAB);
        guitest::Settle(50);
      }
      dialog_.EndModal(0);
    });
    for (wxWindow* field : page.fields) {
      EXPECT_EQ(reached.count(field), 1u) << field->GetName();
    }
    for (wxWindow* window : reached) {
      EXPECT_EQ(dynamic_cast<MyStaticText*>(window), nullptr);
      // Page numbers run from 0 to kPageCount - 1. Controls that belong to no page, such as the OK
      // button, give false for each of them and so pass.
      for (int other = 0; other < SettingProxy::kPageCount; ++other) {
        if (static_cast<Page>(other) == page.page) continue;
        EXPECT_FALSE(dialog_.IsOnPage(window, static_cast<Page>(other)))
            << window->GetName();
      }
    }
  }
}

// Writes the program's address file into a temporary folder and loads it, so that the About dialog
// gets its support link the way the program reads it.
class AboutDialogTest : public guitest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before Load reads it. The third element, c, is the one that comes back as the
    // support page.
    std::ofstream((dir_.Path() / "option.cfg").string())
        << "<?xml version=\"1.0\"?><o><v><a>http://help.test/</a><b/>"
           "<c>http://support.test/</c><d/><e>http://update.test/x</e>"
           "<f>http://download.test/</f></v></o>";
    option_ = std::make_unique<DomainOption>(
        wxString::FromUTF8((dir_.Path() / "option.cfg").string()));
    option_->Load();
  }
  // Makes a new bitmap for each call, so no two dialogs share one.
  static wxBitmap* Picture(const char* name) {
    return ImageUtil::NewBitmap(name, wxBITMAP_TYPE_PNG);
  }

  testsupport::TempDir dir_;
  std::unique_ptr<DomainOption> option_;
};

TEST_F(AboutDialogTest, ShowsNameVersionNoticeAndTheSupportLink) {
  AboutDialog dialog(Picture("image/base/background.png"),
                     Picture("image/base/close-normal.png"),
                     Picture("image/base/close-current.png"),
                     Picture("image/base/close-pressed.png"), nullptr,
                     WindowId::kAboutDialog, "About",
                     option_->GetSupportPageUrl());
  const int width = dialog.GetBackground()->GetWidth();
  EXPECT_EQ(dialog.GetVersionLine()->GetLabel(),
            "Brisko Clip Fetcher " CLIP_VERSION);
  // Centred by its own width: on a picture 400 wide a line of 160 starts at (400 - 160) / 2 = 120.
  // The width is measured because it changes with the font and the version text.
  EXPECT_EQ(dialog.GetVersionLine()->GetPosition(),
            wxPoint((width - dialog.GetVersionLine()->GetSize().x) / 2, 120));
  EXPECT_NE(dialog.GetNoticeLine()->GetLabel().Find("Brisko"), wxNOT_FOUND);
  EXPECT_NE(dialog.GetNoticeLine()->GetLabel().Find("2026"), wxNOT_FOUND);
  EXPECT_EQ(dialog.GetNoticeLine()->GetPosition().y, 140);
  EXPECT_EQ(dialog.GetSupportLink()->GetURL(), "http://support.test/");
  EXPECT_EQ(dialog.GetSupportLink()->GetLabel(), "Product Support Page");
  EXPECT_EQ(dialog.GetSupportLink()->GetPosition().y, 160);
  EXPECT_EQ(dialog.GetOkButton()->GetParent(), dialog.GetPanel());
  EXPECT_EQ(dialog.GetOkButton()->GetPosition(), wxPoint(340, 240));
  EXPECT_EQ(dialog.GetPanel()->GetSize(), dialog.GetBackground()->GetSize());
}

TEST_F(AboutDialogTest, NamesTheYtdlpInUseOrItsAbsence) {
  // Builds a new dialog for each call, since the line is made from the yt-dlp found at that time.
  // The label is returned by value, as the dialog ends with the lambda.
  auto open = [this] {
    AboutDialog dialog(Picture("image/base/background.png"),
                       Picture("image/base/close-normal.png"),
                       Picture("image/base/close-current.png"),
                       Picture("image/base/close-pressed.png"), nullptr,
                       WindowId::kAboutDialog, "About",
                       option_->GetSupportPageUrl());
    const wxStaticText* line = dialog.GetExtractorLine();
    // The line's length depends on a version that the test does not choose, so it must fit the
    // picture's width and end above the OK button in either case.
    EXPECT_LE(line->GetRect().GetRight(), dialog.GetBackground()->GetWidth());
    EXPECT_LT(line->GetRect().GetBottom(),
              dialog.GetOkButton()->GetPosition().y);
    return line->GetLabel();
  };
  const wxString found = open();
  // The start of the version is all that is compared, so the test holds for whichever release is
  // installed; it does need one to be there.
  EXPECT_TRUE(found.StartsWith("Video sites are read by yt-dlp 20")) << found;
  // A path that leads nowhere stands for a missing yt-dlp: the override is taken at its word and
  // the installed one is not used instead. It is removed below so that later tests find the real
  // program.
  setenv("CLIP_YTDLP", "/nonexistent/yt-dlp", 1);
  EXPECT_EQ(open(), "yt-dlp was not found: video sites are not read");
  unsetenv("CLIP_YTDLP");
}

TEST_F(AboutDialogTest, OkEndsTheDialogAsTheCloseButtonDoes) {
  // Both buttons must give the same result, the close button's id, so a caller need not tell them
  // apart.
  for (const int id : {AboutDialog::kOkId, ZqRoundDialog::kCloseButtonId}) {
    AboutDialog dialog(Picture("image/base/background.png"),
                       Picture("image/base/close-normal.png"),
                       Picture("image/base/close-current.png"),
                       Picture("image/base/close-pressed.png"), nullptr,
                       WindowId::kAboutDialog, "About",
                       option_->GetSupportPageUrl());
    Mouse mouse;
    dialog.CallAfter([&] {
      guitest::ShownOnScreen(&dialog);
      // Looked up inside the running dialog, since each pass of the loop has a dialog of its own.
      wxWindow* button = wxWindow::FindWindowById(id, &dialog);
      ASSERT_NE(button, nullptr);
      mouse.ClickCentre(button);
    });
    EXPECT_EQ(dialog.ShowModal(), ZqRoundDialog::kCloseButtonId) << id;
  }
}

TEST_F(AboutDialogTest, EscapeEndsItAsTheCloseButtonDoes) {
  AboutDialog dialog(Picture("image/base/background.png"),
                     Picture("image/base/close-normal.png"),
                     Picture("image/base/close-current.png"),
                     Picture("image/base/close-pressed.png"), nullptr,
                     WindowId::kAboutDialog, "About",
                     option_->GetSupportPageUrl());
  dialog.CallAfter([&] {
    guitest::ShownOnScreen(&dialog);
    wxUIActionSimulator().Char(WXK_ESCAPE);
  });
  // The round dialog turns Escape into the close button's result, not wxID_CANCEL.
  EXPECT_EQ(dialog.ShowModal(), ZqRoundDialog::kCloseButtonId);
}

// Stands in for the download list (window 2005).
class CommandRecorder : public wxWindow {
 public:
  // Takes the list's id and sits below the toolbar, out of the way of the mouse clicks.
  explicit CommandRecorder(wxWindow* parent)
      : wxWindow(parent, WindowId::kDownloadList, wxPoint(0, 300),
                 wxSize(10, 10)) {
    // Bound without an id, so it catches menu commands whatever their number, including one that a
    // button should not have sent.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { ids.push_back(e.GetId()); });
  }
  std::vector<int> ids;
};

class ToolBarTest : public guitest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    wxBitmap* face =
        ImageUtil::NewBitmap("image/screen1.png", wxBITMAP_TYPE_PNG);
    ASSERT_NE(face, nullptr);
    // The face's toolbar.
    const wxRect rect(10, 50, 640, 66);
    // The frame owns the bar as its child, so the fixture keeps a plain pointer and does not
    // delete it. The same goes for the recorder.
    bar_ = new ZqToolBar(
        ImageUtil::NewSubBitmap(*face, rect.x, rect.y, rect.width, rect.height),
        frame_, WindowId::kToolBar, wxPoint(0, 0), rect.GetSize());
    // The bar received a bitmap of its own cut from the face, so the whole picture can go.
    delete face;
    recorder_ = new CommandRecorder(frame_);
    bar_->SetCommandTarget(recorder_);
    guitest::Settle();
  }
  ZqToolBar* bar_ = nullptr;
  CommandRecorder* recorder_ = nullptr;
};

TEST_F(ToolBarTest, EachButtonQueuesItsCommandToTheList) {
  const int expected[] = {ListCommand::kNewTask, ListCommand::kDownload,
                          ListCommand::kPause, ListCommand::kDelete,
                          ListCommand::kClearAll};
  // The buttons stand side by side from x 2 on without gaps: each one's place is the sum of the
  // widths before it.
  int x = 2;
  for (int i = 0; i < 5; ++i) {
    wxWindow* button = bar_->GetButton(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetPosition(), wxPoint(x, 18));
    x += button->GetSize().x;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    // The click is handled synchronously, yet the recorder must still be empty afterwards: the bar
    // queues the command instead of calling the list. ProcessPendingEvents then delivers it.
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(recorder_->ids.empty())
        << "the click waited for command " << expected[i];
    recorder_->GetEventHandler()->ProcessPendingEvents();
    ASSERT_EQ(recorder_->ids.size(), 1u);
    EXPECT_EQ(recorder_->ids[0], expected[i]);
    // Emptied so that the next button is again expected to leave exactly one id.
    recorder_->ids.clear();
  }
  // Slow mode's button switches slow mode; it asks the list nothing.
  wxCommandEvent slow(wxEVT_BUTTON, ZqToolBar::kSlowModeId);
  // Button 5 follows the five list commands. The recorder is given time to receive something
  // before it is found empty.
  bar_->GetButton(5)->GetEventHandler()->ProcessEvent(slow);
  guitest::Settle();
  EXPECT_TRUE(recorder_->ids.empty());
  Mouse mouse;
  // The same route with a real click: index 2 is Pause, and the command now comes through the
  // running event loop.
  mouse.ClickCentre(bar_->GetButton(2));
  ASSERT_TRUE(WaitFor("!recorder_->ids.empty()",
                      [this] { return !recorder_->ids.empty(); }));
  EXPECT_EQ(recorder_->ids, std::vector<int>{ListCommand::kPause});
}

TEST_F(ToolBarTest, DraggingTheFreeAreaMovesTheWindow) {
  const wxPoint before = frame_->GetPosition();
  // A point of the bar beyond its buttons and near its top; a press on a button would click it
  // rather than drag.
  const wxPoint press = bar_->ClientToScreen(wxPoint(470, 5));
  Mouse mouse;
  mouse.MoveToScreen(press);
  mouse.Press();
  mouse.MoveToScreen(press + wxPoint(10, 5));
  mouse.MoveToScreen(press + wxPoint(25, 15));
  mouse.Release();
  guitest::Settle(200);
  // The frame moves, not the bar inside it, and by the full way of the pointer, (25, 15).
  EXPECT_EQ(frame_->GetPosition() - before, wxPoint(25, 15));
  frame_->Move(before);
}

// A dialog on the tall dialog picture, run modally while a test plays the
// user.
template <typename Dialog>
class TallDialogTest : public StoreTest {
 protected:
  // Loads the picture but opens nothing: dialog_ stays empty until the derived fixture's Open,
  // which a test calls with the data it wants shown.
  void SetUp() override {
    StoreTest::SetUp();
    tall_.reset(ImageUtil::NewBitmap(kTallDialogPicture, wxBITMAP_TYPE_PNG));
    ASSERT_NE(tall_, nullptr);
  }
  // The dialog goes before the frame, its parent, would take it.
  void TearDown() override {
    dialog_.reset();
    StoreTest::TearDown();
  }
  // Needs an open dialog. act is queued for the modal loop and has to end it, as in the other
  // fixtures.
  int RunModal(std::function<void()> act) {
    dialog_->CallAfter([this, act] {
      guitest::ShownOnScreen(dialog_.get());
      act();
    });
    return dialog_->ShowModal();
  }
  wxWindow* Button(int id) const {
    return wxWindow::FindWindowById(id, dialog_.get());
  }

  std::unique_ptr<wxBitmap> tall_;
  // Opening again replaces the former dialog. After a modal run it stays alive, hidden, so that a
  // test can still read its controls and results.
  std::unique_ptr<Dialog> dialog_;
};

class SubscriptionDialogTest : public TallDialogTest<SubscriptionDialog> {
 protected:
  // An ASSERT in a helper leaves the helper alone, so the tests wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop when Create fails.
  void Open(const Subscription& subscription, bool isNew) {
    dialog_ = std::make_unique<SubscriptionDialog>(
        subscription, wxString::FromUTF8(home_.Path().string()), isNew);
    ASSERT_TRUE(
        dialog_->Create(new wxBitmap(*tall_), frame_, wxID_ANY, "Follow"));
  }
};

// A new one: OK refuses what is no web address or a folder that cannot be
// written, then takes the address with its scheme, the folder and the
// quality. An edited one shows its address, not to be changed.
TEST_F(SubscriptionDialogTest,
       FollowChecksWhatItIsGivenAndEditKeepsTheAddress) {
  Subscription fresh;
  fresh.start = BackCatalogue::kAsk;
  ASSERT_NO_FATAL_FAILURE(Open(fresh, true));
  const wxString folder = wxString::FromUTF8(home_.Path().string());
  const int result = RunModal([&] {
    // Three tries in one modal run: the first fails on its address, the second on its folder, the
    // third ends the dialog. The two messages counted below show that each refusal left it open.
    for (const auto& [address, where] :
         std::vector<std::pair<wxString, wxString>>{
             {"file:///etc/passwd", ""},
             {"h.test/feed.xml", folder + "/missing"},
             {"h.test/feed.xml", folder}}) {
      // ChangeValue puts the text in without a text event, so the checks have to happen on OK.
      dialog_->GetAddressField()->ChangeValue(address);
      dialog_->GetFolderField()->ChangeValue(where);
      mouse_.ClickCentre(Button(SubscriptionDialog::kOkId));
      guitest::Settle();
    }
  });
  EXPECT_EQ(result, SubscriptionDialog::kOkId);
  ASSERT_EQ(messages_.told.size(), 2u);
  EXPECT_TRUE(messages_.told[0].text.StartsWith("\"file:///etc/passwd\""));
  EXPECT_TRUE(messages_.told[1].text.StartsWith("The folder is unwritable"));
  // Set after the dialog has ended: Shown() reads the controls as they are now, and the object is
  // still there.
  dialog_->GetQualityChoice()->SetSelection(4);
  const Subscription shown = dialog_->Shown();
  EXPECT_EQ(shown.address, "http://h.test/feed.xml");
  EXPECT_EQ(shown.folder, folder);
  EXPECT_EQ(shown.quality, AllQualities()[4]);
  EXPECT_EQ(shown.start, BackCatalogue::kAsk);

  // Opened a second time as an existing subscription: its address can be read but not edited, and
  // the id must survive so that the change applies to the same one.
  Subscription followed = shown;
  followed.title = "Harbour";
  ASSERT_NO_FATAL_FAILURE(Open(followed, false));
  EXPECT_EQ(dialog_->GetAddressField()->GetValue(), "http://h.test/feed.xml");
  EXPECT_FALSE(dialog_->GetAddressField()->IsEditable());
  EXPECT_EQ(dialog_->Shown().id, followed.id);
}

class PlaylistDialogTest : public TallDialogTest<PlaylistDialog> {
 protected:
  void SetUp() override {
    TallDialogTest::SetUp();
    // The output folder exists beforehand, while the playlist's own folder below it does not; the
    // dialog has to create that.
    std::filesystem::create_directories(home_.Path() / "out");
  }

  // A feed of count episodes, the nth n minutes and n seconds long.
  static YtdlpPlaylist Feed(int count) {
    // Each entry gets a length of 61 * n seconds, so minutes and seconds are both n: the second
    // lasts 122 seconds and is listed as "2:02". The key "generic epN" is what a record of
    // downloads is compared with.
    YtdlpPlaylist feed{"Harbour Podcast", {}};
    for (int n = 1; n <= count; ++n) {
      feed.entries.push_back({"Episode " + std::to_string(n),
                              "http://h.test/" + std::to_string(n) + ".mp4",
                              61.0 * n, "", "generic ep" + std::to_string(n)});
    }
    return feed;
  }
  wxString Out() const {
    return wxString::FromUTF8((home_.Path() / "out").string());
  }
  // Reads options_ and proxy_ at the time of the call, so a test that wants other options changes
  // them before it opens the dialog.
  void Open(const YtdlpPlaylist& playlist,
            const ArchiveKeys& downloaded = ArchiveKeys()) {
    dialog_ = std::make_unique<PlaylistDialog>(
        "Harbour Podcast", playlist, Out(), options_, proxy_.Get(), downloaded,
        "http://h.test/feed.xml");
    ASSERT_TRUE(
        dialog_->Create(new wxBitmap(*tall_), frame_, wxID_ANY, "Playlist"));
  }

  DownloadOptions options_;
};

// Every video listed and checked; Download makes a task of each one still
// checked, in a folder named after the playlist, with the chosen quality.
TEST_F(PlaylistDialogTest, DownloadMakesATaskOfEachCheckedVideo) {
  ASSERT_NO_FATAL_FAILURE(Open(Feed(3)));
  PlaylistEntryList* list = dialog_->GetEntryList();
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemText(1, 0), "Episode 2");
  EXPECT_EQ(list->GetItemText(1, 1), "2:02");
  EXPECT_EQ(list->CheckedCount(), 3u);
  EXPECT_EQ(dialog_->GetQualityChoice()->GetString(0), "Best");
  const int result = RunModal([&] {
    // Row 1 is the second episode; rows count from 0, the titles from 1.
    list->CheckItem(1, false);
    dialog_->GetQualityChoice()->SetSelection(4);  // 720p
    mouse_.ClickCentre(Button(PlaylistDialog::kDownloadId));
  });
  EXPECT_EQ(result, PlaylistDialog::kDownloadId);
  const std::vector<TaskInfo>& tasks = dialog_->ConfirmedTasks();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].name, "Episode 1");
  EXPECT_EQ(tasks[1].name, "Episode 3");
  EXPECT_EQ(tasks[1].page, "http://h.test/3.mp4");
  // The playlist's title becomes a folder below the chosen one, and it exists on disk by the time
  // the tasks are handed over.
  EXPECT_EQ(tasks[1].output, Out() + "/Harbour Podcast");
  EXPECT_TRUE(wxDirExists(tasks[1].output));
  // Unlike a single analysed stream, the file type is not known yet: the task carries the page and
  // a format expression, which limits the height for 720p.
  EXPECT_EQ(tasks[1].suffix, "");
  EXPECT_NE(tasks[1].format.Find("height<=720"), wxNOT_FOUND)
      << tasks[1].format;
}

// Videos downloaded before are hidden and unchecked until "Show
// downloaded", then marked; Select all and Download take only what shows.
TEST_F(PlaylistDialogTest, VideosDownloadedBeforeAreMarkedAndLeftOut) {
  // Episodes 2 and 4 are in the record, so two rows are left and row 1 is episode 3. With the
  // downloaded ones shown, row 1 is episode 2. Row numbers thus follow what is visible, not the
  // playlist.
  ASSERT_NO_FATAL_FAILURE(Open(Feed(4), {"generic ep2", "generic ep4"}));
  PlaylistEntryList* list = dialog_->GetEntryList();
  EXPECT_EQ(list->DownloadedCount(), 2u);
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(1, 0), "Episode 3");
  EXPECT_EQ(list->GetItemText(1, 2), "");
  auto* show =
      dynamic_cast<wxCheckBox*>(Button(PlaylistDialog::kShowDownloadedId));
  ASSERT_NE(show, nullptr);
  const int result = RunModal([&] {
    mouse_.ClickCentre(show);
    guitest::Settle();
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(1, 0), "Episode 2");
    EXPECT_EQ(list->GetItemText(1, 2), "Downloaded");
    EXPECT_TRUE(list->IsDownloaded(3));
    EXPECT_FALSE(list->IsItemChecked(1));
    EXPECT_EQ(list->CheckedCount(), 2u);
    // Row 3 is episode 4, downloaded before. Checking it and then hiding it again must bring the
    // count back to 2, so a hidden video cannot be downloaded unseen.
    list->CheckItem(3, true);
    mouse_.ClickCentre(show);
    guitest::Settle();
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->CheckedCount(), 2u);
    // Run while the downloaded videos are hidden: had it checked those as well, four tasks would
    // come out instead of two.
    mouse_.ClickCentre(Button(PlaylistDialog::kSelectAllId));
    mouse_.ClickCentre(Button(PlaylistDialog::kDownloadId));
  });
  EXPECT_EQ(result, PlaylistDialog::kDownloadId);
  const std::vector<TaskInfo>& tasks = dialog_->ConfirmedTasks();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].name, "Episode 1");
  EXPECT_EQ(tasks[0].archive, "generic ep1");
  EXPECT_EQ(tasks[1].name, "Episode 3");
}

// Follow downloads the checked videos and follows the playlist, knowing
// every video listed now, into the same folder; with none checked it
// still follows.
TEST_F(PlaylistDialogTest, FollowDownloadsTheCheckedAndFollowsTheRest) {
  // Each pass opens a new dialog, so what the first followed does not reach the second.
  for (const bool noneChecked : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(Open(Feed(3)));
    PlaylistEntryList* list = dialog_->GetEntryList();
    const int result = RunModal([&] {
      if (noneChecked) {
        list->CheckAll(false);
      } else {
        list->CheckItem(0, false);
      }
      mouse_.ClickCentre(Button(PlaylistDialog::kFollowId));
    });
    EXPECT_EQ(result, PlaylistDialog::kFollowId);
    // Unchecking one of three leaves two tasks; with none checked Follow still ends the dialog,
    // where Download would ask for a choice.
    EXPECT_EQ(dialog_->ConfirmedTasks().size(), noneChecked ? 0u : 2u);
    ASSERT_TRUE(dialog_->Followed());
    const Subscription& followed = *dialog_->Followed();
    EXPECT_EQ(followed.address, "http://h.test/feed.xml");
    EXPECT_EQ(followed.title, "Harbour Podcast");
    EXPECT_EQ(followed.folder, Out() + "/Harbour Podcast");
    // The unchecked videos are known too, so a later look at the feed does not take them for new
    // ones.
    EXPECT_EQ(
        followed.known,
        (std::set<std::string>{"generic ep1", "generic ep2", "generic ep3"}));
    EXPECT_FALSE(followed.NeverListed());
    EXPECT_EQ(followed.result, noneChecked ? "nothing new" : "2 new");
    EXPECT_TRUE(messages_.told.empty());
  }
}

// Select none, then Download: the user is asked to choose; Select all
// checks them again; Cancel confirms nothing.
TEST_F(PlaylistDialogTest, NothingCheckedAsksForAChoice) {
  ASSERT_NO_FATAL_FAILURE(Open(Feed(4)));
  PlaylistEntryList* list = dialog_->GetEntryList();
  const int result = RunModal([&] {
    // Four clicks in one run: the Download with nothing checked must give a message and leave the
    // dialog open, or the clicks after it would find no window.
    mouse_.ClickCentre(Button(PlaylistDialog::kSelectNoneId));
    EXPECT_EQ(list->CheckedCount(), 0u);
    EXPECT_FALSE(list->IsItemChecked(2));
    mouse_.ClickCentre(Button(PlaylistDialog::kDownloadId));
    mouse_.ClickCentre(Button(PlaylistDialog::kSelectAllId));
    EXPECT_EQ(list->CheckedCount(), 4u);
    mouse_.ClickCentre(Button(PlaylistDialog::kCancelId));
  });
  // Cancel ends with 0, and the four videos checked again just before must not turn into tasks.
  EXPECT_EQ(result, 0);
  ASSERT_EQ(messages_.told.size(), 1u);
  EXPECT_EQ(messages_.told[0].text, "Please choose at least one video!");
  EXPECT_TRUE(dialog_->ConfirmedTasks().empty());
}

// A channel of 5,000 videos is listed at once: the list asks only for the
// rows it shows.
TEST_F(PlaylistDialogTest, FiveThousandVideosAreListed) {
  ASSERT_NO_FATAL_FAILURE(Open(Feed(5000)));
  EXPECT_EQ(dialog_->GetEntryList()->GetItemCount(), 5000);
  // The last row is asked for by number without being scrolled to: index 4999 holds episode 5000.
  EXPECT_EQ(dialog_->GetEntryList()->GetItemText(4999, 0), "Episode 5000");
  EXPECT_EQ(dialog_->GetEntryList()->CheckedCount(), 5000u);
}

// Of a channel's 5,000 pictures only those of the rows shown are fetched;
// they come into their rows.
TEST_F(PlaylistDialogTest, OnlyTheRowsShownFetchTheirPictures) {
  fixture::Server server;
  wxImage picture(160, 90);
  picture.SetRGB(wxRect(0, 0, 160, 90), 200, 40, 40);
  wxMemoryOutputStream png;
  // The picture is encoded in memory and copied into a string of exactly the stream's length, so
  // the server gets the PNG's bytes and nothing more.
  ASSERT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));
  std::string bytes(png.GetLength(), '\0');
  png.CopyTo(bytes.data(), bytes.size());
  server.AddFile("/pictures/p.png", bytes, "image/png");
  YtdlpPlaylist channel = Feed(5000);
  for (std::size_t i = 0; i < channel.entries.size(); ++i) {
    // One file on the server, but a different query for each row. Every address is thus distinct,
    // and one fetch cannot serve several rows and hide how many were asked for.
    channel.entries[i].picture =
        server.BaseUrl() + "/pictures/p.png?v=" + std::to_string(i);
  }
  ASSERT_NO_FATAL_FAILURE(Open(channel));
  // Shown without a modal loop: the rows have to be drawn for their pictures to be asked for, and
  // the test waits by itself.
  dialog_->Show();
  guitest::ShownOnScreen(dialog_.get());
  PlaylistEntryList* list = dialog_->GetEntryList();
  EXPECT_TRUE(WaitFor(
      "the first rows' pictures",
      [list] {
        guitest::Settle(20);
        return list->HasPicture(0) && list->HasPicture(1);
      },
      std::chrono::milliseconds(10000)));
  EXPECT_FALSE(list->HasPicture(4999));
  EXPECT_GE(list->PicturesAsked(), 2u);
  // The exact number depends on how many rows fit, so the test sets bounds: at least the two it
  // waited for, and far below 5000. The server's own count confirms it.
  EXPECT_LT(list->PicturesAsked(), 40u);
  EXPECT_LT(server.Requests().size(), 40u);
  dialog_->Hide();
}

// Options over the playlist start from New Task's and go with every task.
TEST_F(PlaylistDialogTest, OptionsGoWithEveryVideo) {
  // Set before Open, which hands these options to the dialog as its starting point.
  options_.subtitles = "en";
  ASSERT_NO_FATAL_FAILURE(Open(Feed(2)));
  const int result = RunModal([&] {
    // Built before the click on Options: that dialog opens in a nested modal loop, and the timer
    // is what acts in there.
    NextOptionsDialog player([this](DownloadOptionsDialog& options) {
      EXPECT_EQ(options.GetSubtitleChoice()->GetSelection(),
                DownloadOptionsDialog::kMyLanguages);
      EXPECT_EQ(options.GetLanguagesField()->GetValue(), "en");
      options.GetFragmentsField()->SetValue(9);
      mouse_.ClickCentre(
          wxWindow::FindWindowById(DownloadOptionsDialog::kOkId, &options));
    });
    mouse_.ClickCentre(Button(PlaylistDialog::kOptionsId));
    // Lets the nested dialog open, be played and close before the next click goes to the playlist
    // below it.
    guitest::Settle(100);
    mouse_.ClickCentre(Button(PlaylistDialog::kDownloadId));
  });
  EXPECT_EQ(result, PlaylistDialog::kDownloadId);
  DownloadOptions expected;
  expected.subtitles = "en";
  expected.fragments = 9;
  ASSERT_EQ(dialog_->ConfirmedTasks().size(), 2u);
  for (const TaskInfo& task : dialog_->ConfirmedTasks()) {
    // Holds both the languages from New Task and the fragments changed here, so the options were
    // edited, not replaced.
    EXPECT_EQ(task.options, expected) << task.name;
  }
}

class DownloadOptionsDialogTest : public TallDialogTest<DownloadOptionsDialog> {
 protected:
  // Whether ffmpeg is there is passed in, so both cases can be tested on one machine.
  void Open(const DownloadOptions& options, bool ffmpeg) {
    dialog_ = std::make_unique<DownloadOptionsDialog>(options, ffmpeg);
    ASSERT_TRUE(
        dialog_->Create(new wxBitmap(*tall_), frame_, wxID_ANY, "Options"));
  }
  // Values that differ from the defaults in each group of controls, so that a control that is not
  // filled in or not read back shows up in a comparison.
  static DownloadOptions Chosen() {
    DownloadOptions options;
    options.subtitles = "en,de";
    options.subtitlesEmbedded = true;
    options.embedChapters = true;
    options.cookiesBrowser = "brave";
    options.cookiesProfile = "Profile 2";
    options.fragments = 8;
    return options;
  }
};

// The controls show the options; what the user changes is what OK gives.
TEST_F(DownloadOptionsDialogTest, OkGivesTheOptionsAsShown) {
  ASSERT_NO_FATAL_FAILURE(Open(Chosen(), true));
  // A round trip before anything is touched: putting the options into the controls and reading
  // them back must change nothing.
  EXPECT_EQ(dialog_->Shown(), Chosen());
  EXPECT_EQ(dialog_->GetBrowserChoice()->GetStringSelection(), "Brave");
  EXPECT_EQ(dialog_->GetProfileField()->GetValue(), "Profile 2");
  EXPECT_TRUE(dialog_->GetChaptersBox()->GetValue());
  EXPECT_EQ(dialog_->GetFragmentsField()->GetValue(), 8);
  // Everything lies inside the dialog's picture.
  for (wxWindow* child : dialog_->GetChildren()) {
    EXPECT_TRUE(wxRect(tall_->GetSize()).Contains(child->GetRect()))
        << child->GetName() << " " << child->GetRect().y;
  }
  const int result = RunModal([&] {
    dialog_->GetSubtitleChoice()->SetSelection(
        DownloadOptionsDialog::kAllSubtitles);
    // Clicks switch the boxes over, so what comes out depends on Chosen(): metadata and the own
    // downloader go on, and chapters, on at first, goes off.
    mouse_.ClickCentre(dialog_->GetMetadataBox());
    mouse_.ClickCentre(dialog_->GetChaptersBox());
    mouse_.ClickCentre(dialog_->GetOwnDownloaderBox());
    dialog_->GetBrowserChoice()->SetSelection(0);
    mouse_.ClickCentre(Button(DownloadOptionsDialog::kOkId));
  });
  EXPECT_EQ(result, DownloadOptionsDialog::kOkId);
  DownloadOptions expected = Chosen();
  expected.subtitles = "all";
  expected.embedMetadata = true;
  expected.embedChapters = false;
  expected.ownDownloader = true;
  // The first entry of the list stands for no browser. Choosing it also drops the profile,
  // although its field was not touched.
  expected.cookiesBrowser.clear();
  expected.cookiesProfile.clear();
  EXPECT_EQ(dialog_->Shown(), expected);
}

// Without ffmpeg nothing can be embedded; fields that the choices leave
// meaningless are unavailable.
TEST_F(DownloadOptionsDialogTest, WhatCannotApplyIsUnavailable) {
  ASSERT_NO_FATAL_FAILURE(Open(DownloadOptions(), false));
  EXPECT_EQ(dialog_->GetSubtitleChoice()->GetSelection(),
            DownloadOptionsDialog::kNoSubtitles);
  // The field already holds a suggestion while it is unavailable, ready for when the user's own
  // languages are chosen.
  EXPECT_EQ(dialog_->GetLanguagesField()->GetValue(), "en");
  EXPECT_FALSE(dialog_->GetLanguagesField()->IsEnabled());
  EXPECT_FALSE(dialog_->GetCaptionsBox()->IsEnabled());
  EXPECT_FALSE(dialog_->GetProfileField()->IsEnabled());
  for (wxCheckBox* box :
       {dialog_->GetEmbedSubtitlesBox(), dialog_->GetMetadataBox(),
        dialog_->GetChaptersBox(), dialog_->GetThumbnailBox()}) {
    EXPECT_FALSE(box->IsEnabled()) << box->GetLabel();
  }
  const wxWindowList& children = dialog_->GetChildren();
  // The reason for the unavailable boxes is a caption of its own, searched for by text as the
  // dialog offers no accessor for it here.
  EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](wxWindow* w) {
    auto* caption = dynamic_cast<MyStaticText*>(w);
    return caption != nullptr &&
           caption->GetText() == "Needs ffmpeg, which was not found.";
  }));
  dialog_->GetSubtitleChoice()->SetSelection(
      DownloadOptionsDialog::kMyLanguages);
  dialog_->GetBrowserChoice()->SetSelection(1);
  // SetSelection sends no event, so the choice event is made by hand. One event for the browser
  // list is enough for the subtitle controls to follow as well, so the handler goes over both
  // groups.
  wxCommandEvent choice(wxEVT_CHOICE, dialog_->GetBrowserChoice()->GetId());
  choice.SetEventObject(dialog_->GetBrowserChoice());
  dialog_->GetBrowserChoice()->ProcessWindowEvent(choice);
  EXPECT_TRUE(dialog_->GetLanguagesField()->IsEnabled());
  EXPECT_TRUE(dialog_->GetCaptionsBox()->IsEnabled());
  // The subtitle choice alone would allow embedding; without ffmpeg the box stays unavailable all
  // the same.
  EXPECT_FALSE(dialog_->GetEmbedSubtitlesBox()->IsEnabled());
  EXPECT_TRUE(dialog_->GetProfileField()->IsEnabled());
}

// Languages that yt-dlp could not read are refused with a message; the
// dialog stays open until Cancel, which gives nothing.
TEST_F(DownloadOptionsDialogTest, UnsoundLanguagesAreRefused) {
  ASSERT_NO_FATAL_FAILURE(Open(DownloadOptions(), true));
  bool stayedOpen = false;
  const int result = RunModal([&] {
    dialog_->GetSubtitleChoice()->SetSelection(
        DownloadOptionsDialog::kMyLanguages);
    // Separated by a blank, which is refused; the message shows the form expected, "en,de".
    dialog_->GetLanguagesField()->SetValue("en de");
    mouse_.ClickCentre(Button(DownloadOptionsDialog::kOkId));
    // Taken right after OK and before Cancel; afterwards the result of 0 could not tell a refusal
    // from a dialog that had closed.
    stayedOpen = dialog_->IsModal();
    mouse_.ClickCentre(Button(DownloadOptionsDialog::kCancelId));
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages_.told.size(), 1u);
  EXPECT_NE(messages_.told[0].text.Find("en,de"), wxNOT_FOUND);
}

// The settings' Download options are the defaults of new tasks: kept
// when the settings' OK stores them, found by New Task.
TEST_F(SettingProxyTest, DownloadOptionsBecomeTheDefaultsOnOk) {
  const int result = RunModal([this] {
    NextOptionsDialog player([this](DownloadOptionsDialog& options) {
      // The nested dialog starts from the defaults, as nothing has been stored yet.
      EXPECT_EQ(options.Shown(), DownloadOptions());
      options.GetSubtitleChoice()->SetSelection(
          DownloadOptionsDialog::kAllSubtitles);
      mouse_.ClickCentre(options.GetThumbnailBox());
      mouse_.ClickCentre(
          wxWindow::FindWindowById(DownloadOptionsDialog::kOkId, &options));
    });
    mouse_.ClickCentre(Button(SettingProxy::kDownloadOptionsId));
    guitest::Settle(100);
    // OK in the options dialog hands its values to the settings window alone; the file stays as it
    // was until that window's own OK.
    EXPECT_EQ(LoadDefaultOptions(AppUtil::GetDownloadOptionsPath()),
              DownloadOptions());
    mouse_.ClickCentre(Button(SettingProxy::kOkId));
  });
  EXPECT_EQ(result, SettingProxy::kOkResult);
  DownloadOptions expected;
  expected.subtitles = "all";
  // Without ffmpeg the box is unavailable and the click does nothing, so the expectation follows
  // the machine that runs the test.
  expected.embedThumbnail = FfmpegAvailable();
  EXPECT_EQ(dialog_.GetDefaultOptions(), expected);
  EXPECT_EQ(LoadDefaultOptions(AppUtil::GetDownloadOptionsPath()), expected);
  EXPECT_EQ(settings_.DefaultOptions(), expected);
  // Goes the whole way: a New Task dialog built from the settings starts with the options just
  // stored.
  EXPECT_EQ(SettingDialog(*config_, proxy_, tools_, settings_.DefaultOptions())
                .GetOptions(),
            expected);
}

}  // namespace

namespace {

// The pages whose controls are shown now.
std::vector<SettingProxy::Page> PagesShown(const SettingProxy& dialog) {
  std::vector<SettingProxy::Page> shown;
  for (int page = 0; page < SettingProxy::kPageCount; ++page) {
    const auto named = static_cast<SettingProxy::Page>(page);
    // A page counts as shown as soon as one of its controls is; the break keeps it from being
    // listed twice. Two entries in the result would mean that controls of two pages show at once.
    for (wxWindow* child : dialog.GetChildren()) {
      if (dialog.IsOnPage(child, named) && child->IsShown()) {
        shown.push_back(named);
        break;
      }
    }
  }
  return shown;
}

}  // namespace

// Every page is reached by a click in the page list, by Up and Down in it
// and by Ctrl+Tab from anywhere, one page shown at a time; the next
// window opens on the page last shown.
TEST_F(SettingProxyTest, EveryPageIsReachedByMouseAndKeysAndKept) {
  using Page = SettingProxy::Page;
  EXPECT_EQ(PagesShown(dialog_), std::vector<Page>{Page::kDownloads});
  EXPECT_EQ(dialog_.GetPageList()->GetCount(),
            static_cast<unsigned>(SettingProxy::kPageCount));
  std::vector<Page> reached;
  RunModal([&] {
    wxListBox* pages = dialog_.GetPageList();
    wxUIActionSimulator keys;
    pages->SetFocus();
    guitest::Settle(50);
    // One press fewer than there are pages, as the first page is shown already; the last press
    // ends on Unattended.
    for (int step = 1; step < SettingProxy::kPageCount; ++step) {
      keys.Char(WXK_DOWN);
      guitest::Settle(50);
      reached.push_back(dialog_.ShownPage());
    }
    dialog_.GetRunningField()->SetFocus();
    // From the last page Ctrl+Tab goes round to the first, Downloads, and with Shift back to the
    // last.
    keys.Char(WXK_TAB, wxMOD_CONTROL);
    guitest::Settle(50);
    reached.push_back(dialog_.ShownPage());
    keys.Char(WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT);
    guitest::Settle(50);
    reached.push_back(dialog_.ShownPage());
    // A click on the second row of the list.
    const wxSize list = pages->GetClientSize();
    const int row = list.y / SettingProxy::kPageCount;
    // The rows share the list's height equally: with 210 pixels and seven pages a row is 30 high,
    // and the middle of the second is at 30 + 15 = 45. That row is the Proxy page.
    mouse_.Click(pages, wxPoint(list.x / 2, row + row / 2));
    guitest::Settle(50);
    reached.push_back(dialog_.ShownPage());
    EXPECT_EQ(PagesShown(dialog_), std::vector<Page>{dialog_.ShownPage()});
    mouse_.ClickCentre(Button(SettingProxy::kCancelId));
  });
  EXPECT_EQ(reached, (std::vector<Page>{
                         Page::kProxy, Page::kTools, Page::kBrowsers,
                         Page::kLook, Page::kRecord, Page::kUnattended,
                         Page::kDownloads, Page::kUnattended, Page::kProxy}));
  // The first window is gone before the next opens, and dialog_ must not be used from here on. The
  // page was kept although the window was left by Cancel.
  owned_.reset();
  SettingProxy next(proxy_, tools_, settings_);
  ASSERT_TRUE(
      next.Create(new wxBitmap(*background_), frame_, wxID_ANY, "Settings"));
  EXPECT_EQ(next.ShownPage(), Page::kProxy);
}

// The Unattended page shows the settings as they are; OK stores its values,
// and a time that is no time keeps the window on the page, said.
TEST_F(SettingProxyTest, TheUnattendedPageStoresWhatRunsWhileNoOneWatches) {
  UnattendedSettings kept;
  // Minutes since midnight: 540 is shown as "09:00".
  kept.slow.fromMinute = 9 * 60;
  // Stored before the dialog is built, and a dialog of its own is used because the fixture's was
  // created with the earlier settings.
  settings_.SetUnattended(kept);
  SettingProxy dialog(proxy_, tools_, settings_);
  ASSERT_TRUE(
      dialog.Create(new wxBitmap(*background_), frame_, wxID_ANY, "Settings"));
  const SettingProxy::UnattendedControls& page = dialog.GetUnattendedControls();
  EXPECT_TRUE(dialog.IsOnPage(page.startAt, SettingProxy::Page::kUnattended));
  EXPECT_EQ(page.slowFrom->GetValue(), "09:00");
  EXPECT_TRUE(page.keepAwake->GetValue());
  EXPECT_EQ(page.slowSpeed->GetValue(), "256");
  EXPECT_FALSE(page.watchClipboard->GetValue());
  const int result = [&] {
    dialog.CallAfter([&] {
      guitest::ShownOnScreen(&dialog);
      // Moves away from the Unattended page, so that the refused time has to bring it back into
      // view.
      dialog.ShowPage(SettingProxy::Page::kProxy);
      page.whenDone->SetSelection(static_cast<int>(WhenDone::kSleep));
      page.keepAwake->SetValue(false);
      page.schedule->SetValue(true);
      page.startAt->SetValue("23:30");
      // The one value that is no time. OK must store nothing and stay open, which leaves the
      // second OK to end the dialog.
      page.pauseAt->SetValue("7 am");
      page.days[6]->SetValue(false);
      page.scheduleSpeed->SetValue("2000");
      page.scheduleWhenDone->SetSelection(
          static_cast<int>(WhenDone::kShutDown));
      page.slowSpeed->SetValue("100");
      // Left empty on purpose: an empty time is accepted as no time and stored as an optional
      // without a value, unlike "7 am".
      page.slowFrom->SetValue("");
      page.watchClipboard->SetValue(true);
      mouse_.ClickCentre(
          wxWindow::FindWindowById(SettingProxy::kOkId, &dialog));
      guitest::Settle(50);
      EXPECT_EQ(dialog.ShownPage(), SettingProxy::Page::kUnattended);
      page.pauseAt->SetValue("07:00");
      mouse_.ClickCentre(
          wxWindow::FindWindowById(SettingProxy::kOkId, &dialog));
    });
    return dialog.ShowModal();
  }();
  EXPECT_EQ(result, SettingProxy::kOkResult);
  ASSERT_FALSE(messages_.told.empty());
  EXPECT_TRUE(messages_.told.back().text.StartsWith("Times are written"));
  // A new ProgramSettings, not the one the dialog worked on, so the values come from what was
  // written.
  const UnattendedSettings stored = ProgramSettings().Unattended();
  EXPECT_EQ(stored.whenDone, WhenDone::kSleep);
  EXPECT_FALSE(stored.keepAwake);
  EXPECT_TRUE(stored.schedule.on);
  // Stored as minutes of the day: 23:30 is 1410 and 07:00 is 420. Speeds are typed in units of
  // 1024 bytes, so 2000 becomes 2048000 bytes per second.
  EXPECT_EQ(stored.schedule.startAt, 23 * 60 + 30);
  EXPECT_EQ(stored.schedule.pauseAt, 7 * 60);
  EXPECT_EQ(stored.schedule.days,
            (std::array<bool, 7>{true, true, true, true, true, true, false}));
  EXPECT_EQ(stored.schedule.bytesPerSecond, 2000 * 1024);
  EXPECT_EQ(stored.schedule.whenDone, WhenDone::kShutDown);
  EXPECT_EQ(stored.slow.bytesPerSecond, 100 * 1024);
  EXPECT_FALSE(stored.slow.fromMinute.has_value());
  EXPECT_TRUE(stored.watchClipboard);
}

// The download folder is the store's; OK takes only a full path, saying
// so on the Downloads page otherwise, and stores it; Cancel stores none
// of the pages' values.
TEST_F(SettingProxyTest, OkTakesTheFolderFromItsPageAndCancelNothing) {
  // Folders that exist: a list's folder that does not is not kept.
  const wxString videos = wxString::FromUTF8((home_ / "videos").string());
  const wxString other = wxString::FromUTF8((home_ / "other").string());
  fs::create_directories(home_ / "videos");
  fs::create_directories(home_ / "other");
  DomainConfig store(AppUtil::GetTaskListPath());
  // A list of one task, as a program that ran has.
  store.AddTasks(
      {TaskInfo{"Clip", "http://127.0.0.1:9/c", "", ".mp4", videos, ""}});
  store.SetLastOutputDir(videos);
  SettingProxy dialog(proxy_, tools_, settings_);
  // Comes before Create, which fills in the folder field from the store.
  dialog.KeepFolderIn(store);
  ASSERT_TRUE(
      dialog.Create(new wxBitmap(*background_), frame_, wxID_ANY, "Settings"));
  EXPECT_EQ(dialog.GetFolderField()->GetValue(), videos);
  const int canceled = [&] {
    dialog.CallAfter([&] {
      guitest::ShownOnScreen(&dialog);
      // Values from three pages are changed, so the checks after Cancel cover the folder, the
      // limits and the proxy.
      dialog.GetFolderField()->SetValue(other);
      dialog.GetRunningField()->SetValue("7");
      dialog.GetAddressField()->SetValue("elsewhere.test");
      mouse_.ClickCentre(
          wxWindow::FindWindowById(SettingProxy::kCancelId, &dialog));
    });
    return dialog.ShowModal();
  }();
  EXPECT_NE(canceled, SettingProxy::kOkResult);
  EXPECT_EQ(store.GetLastOutputDir(), videos);
  EXPECT_EQ(settings_.Limits().maxRunning, 0);
  EXPECT_EQ(proxy_.Get().host, "proxy.test");

  const int result = [&] {
    dialog.CallAfter([&] {
      guitest::ShownOnScreen(&dialog);
      // Opened on another page, so that the refusal has to switch to Downloads, where the folder
      // field is.
      dialog.ShowPage(SettingProxy::Page::kLook);
      // A relative path: it is refused for its form, whether or not such a folder exists.
      dialog.GetFolderField()->SetValue("videos here");
      mouse_.ClickCentre(
          wxWindow::FindWindowById(SettingProxy::kOkId, &dialog));
      guitest::Settle(50);
      EXPECT_EQ(dialog.ShownPage(), SettingProxy::Page::kDownloads);
      dialog.GetFolderField()->SetValue(other);
      mouse_.ClickCentre(
          wxWindow::FindWindowById(SettingProxy::kOkId, &dialog));
    });
    // The same dialog object is run a second time; ending a modal run hides it and leaves its
    // controls in place.
    return dialog.ShowModal();
  }();
  EXPECT_EQ(result, SettingProxy::kOkResult);
  ASSERT_FALSE(messages_.told.empty());
  EXPECT_TRUE(messages_.told.back().text.StartsWith(
      "The download folder must be a full path"));
  EXPECT_EQ(store.GetLastOutputDir(), other);
  // A second store on the same file shows that OK wrote the folder to disk and did not just change
  // the object in memory.
  DomainConfig reread(AppUtil::GetTaskListPath());
  reread.Load();
  EXPECT_EQ(reread.GetLastOutputDir(), other);
}
