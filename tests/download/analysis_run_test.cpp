// The analysis thread against the fixture service: events in the order
// 0, 1, 2, the video's own picture, the failure message and cancelling.
#include "intake/analysis_run.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "core/file_util.h"
#include "core/user_messages.h"
#include "fixture_server.h"
#include "intake/video_info_event.h"
#include "recorders.h"
#include "scoped_env.h"
#include "tasks/program_settings.h"
#include "tasks/tool_check.h"
#include "temp_dir.h"
#include "wait_for.h"

namespace {

using testsupport::WaitFor;

using Clock = std::chrono::steady_clock;

TEST(ThumbnailNameFor, Table) {
  // The name is the value of v wherever it stands in the query. Characters that could form a path
  // are replaced one for one: in "a/../b" the four characters "/../" become four underscores.
  const struct {
    wxString url, name;
  } cases[] = {
      {"http://w.test/watch?v=abc-_9&feature=x", "abc-_9"},
      {"http://w.test/watch?v=a/../b", "a____b"},
      {"http://w.test/watch?x=1&v=id7", "id7"},
  };
  for (const auto& c : cases) EXPECT_EQ(ThumbnailNameFor(c.url), c.name);
  // An address without v still needs a steady name: the same address gives the same one, and
  // another address gives a different one.
  const wxString hashed = ThumbnailNameFor("http://w.test/other");
  EXPECT_TRUE(hashed.StartsWith("clip-"));
  EXPECT_EQ(hashed, ThumbnailNameFor("http://w.test/other"));
  EXPECT_NE(hashed, ThumbnailNameFor("http://w.test/another"));
}

// Stands where the analysis reports to. It keeps the states in the order they arrive, so a test
// can compare the whole course of a run, and it keeps the one event that carries the result.
class Dialog : public wxEvtHandler {
 public:
  Dialog() { Bind(EVT_VIDEO_INFO, &Dialog::OnInfo, this); }
  std::vector<int> states;
  std::unique_ptr<CjxGetVideoInfoCommandEvent> result;

 private:
  void OnInfo(CjxGetVideoInfoCommandEvent& event) {
    states.push_back(event.state);
    if (event.state == CjxGetVideoInfoCommandEvent::kResult) {
      // The event belongs to the caller and may not last beyond this handler, so a clone is kept,
      // owned by result. Clone returns a wxEvent pointer, hence the cast.
      result.reset(static_cast<CjxGetVideoInfoCommandEvent*>(event.Clone()));
    }
  }
};

// Members are built in the order they are declared and destroyed in reverse. The run comes last
// because it is given the dialog, the proxy and the tools, and must be gone before them.
class AnalysisRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable sends requests for pictures to the fixture server. It is set here through an
    // optional, once the server has its port.
    thumbnailHost_.emplace("CLIPCORE_THUMBNAIL_HOST",
                           "127.0.0.1:" + std::to_string(server_.Port()));
    video_.id = "vid42";
    // The title holds a letter outside ASCII and three characters unfit for file names. The letter
    // must survive, and the colon, slash and question mark each become an underscore.
    video_.title = "Caf\xC3\xA9: a/b?";
    video_.thumbnail = fixture::MakeContent(2500, 4);
    video_.streams = {
        {18, "medium", "mp4",
         std::make_shared<const std::string>(fixture::MakeContent(1000, 1))},
        {43, "medium", "webm",
         std::make_shared<const std::string>(fixture::MakeContent(1000, 2))}};
    server_.AddVideo(video_);
  }
  // Runs one analysis to its end and returns false if that takes too long. The thread having
  // stopped is not enough, since its last event may still be waiting for the dialog; both
  // conditions must hold.
  bool Analyse(const wxString& url) {
    EXPECT_TRUE(run_.Start(url));
    return WaitFor(
        "!run_.IsRunning() && !dialog_.states.empty() && "
        "dialog_.states.back() == CjxGetVideoInfoCommandEvent::kEnded",
        [this] {
          return !run_.IsRunning() && !dialog_.states.empty() &&
                 dialog_.states.back() == CjxGetVideoInfoCommandEvent::kEnded;
        });
  }

  testsupport::TempHome home_;
  fixture::Server server_;
  std::optional<testsupport::ScopedEnv> thumbnailHost_;
  fixture::Video video_;
  testsupport::RecordedMessages messages_;
  Dialog dialog_;
  // Ends its thread before the dialog goes.
  SessionProxy proxy_;
  ProgramSettings settings_;
  ToolCheck tools_{settings_};
  AnalysisRun run_{&dialog_, proxy_, tools_};
};

TEST_F(AnalysisRunTest, ResultAndTheVideosOwnPicture) {
  const wxString url = server_.WatchUrl("vid42");
  ASSERT_TRUE(Analyse(url));
  EXPECT_EQ(dialog_.states, (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(dialog_.result);
  EXPECT_EQ(dialog_.result->title, wxString::FromUTF8("Caf\xC3\xA9_ a_b_"));
  ASSERT_EQ(dialog_.result->choices.size(), 2u);
  EXPECT_EQ(dialog_.result->choices[0].label, "640x360 mp4");
  EXPECT_EQ(dialog_.result->choices[0].type, " [640x360]");
  EXPECT_EQ(dialog_.result->choices[0].page, url);
  EXPECT_EQ(dialog_.result->choices[1].extension, ".webm");
  EXPECT_EQ(dialog_.result->choices[1].format, "");
  // The stream's address is complete only with the signature from the page appended to it.
  EXPECT_EQ(dialog_.result->choices[1].address,
            server_.StreamUrl("vid42", 43) + "&signature=SIG0123");
  // The event carries the picture's name, taken from v in the address; the file itself is found
  // through GetThumbnailPath and must hold the served bytes unchanged.
  EXPECT_EQ(dialog_.result->thumbnail, "vid42");
  EXPECT_EQ(
      testsupport::ReadFile(FileUtil::GetThumbnailPath("vid42").utf8_string()),
      video_.thumbnail);
  EXPECT_TRUE(messages_.told.empty());
}

// What a server names a file, by Content-Disposition or by the address's
// last part, becomes a name that is visible and plain.
TEST_F(AnalysisRunTest, AServersNameForAFileIsVisibleAndPlain) {
  const std::string longName = std::string(300, 'n') + ".mp4";
  // The expected file is title and extension together. An empty name falls back to the address, so
  // /f/3 gives "3.mp4", and a name with nothing left before its extension becomes "download". In
  // the ninth row the tab and the control character each turn into a blank, and a name of 300
  // letters is not shortened.
  const struct {
    const char* path;
    std::string disposition;  // "" for none: the address names the file
    wxString file;
  } cases[] = {
      {"/f/1", "attachment; filename=\".bash_login\"", "bash_login.mp4"},
      {"/f/2", "attachment; filename=\".mp4\"", "download.mp4"},
      {"/f/3", "attachment; filename=\"\"", "3.mp4"},
      {"/f/4", "attachment; filename*=UTF-8''%00", "download.mp4"},
      {"/f/5", "attachment; filename=\".\"", "download.mp4"},
      {"/f/6", "attachment; filename=\"..\"", "download.mp4"},
      {"/f/7", "attachment; filename=\"CON.mp4\"", "_CON.mp4"},
      {"/f/8", "attachment; filename=\"nul\"", "_nul.mp4"},
      {"/f/9", "attachment; filename=\"a\tb\x01.mp4\"", "a b .mp4"},
      {"/f/10", "attachment; filename=\"" + longName + "\"",
       wxString(longName)},
      {"/f/.profile", "", "profile.mp4"},
      {"/f/.mp4", "", "download.mp4"},
      {"/f/CON.mp4", "", "_CON.mp4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    server_.AddFile(c.path, fixture::MakeContent(1000, 9), "video/mp4");
    if (!c.disposition.empty()) {
      server_.SetFileHeader(c.path, "Content-Disposition", c.disposition);
    }
    // Cleared so that the result of the row before cannot stand in for one that did not come.
    dialog_.result.reset();
    ASSERT_TRUE(Analyse(server_.BaseUrl() + c.path));
    ASSERT_TRUE(dialog_.result);
    ASSERT_EQ(dialog_.result->choices.size(), 1u);
    EXPECT_EQ(dialog_.result->title + dialog_.result->choices[0].extension,
              c.file);
  }
}

TEST_F(AnalysisRunTest, NoStreamsWithoutYtdlpGivesTheMessage) {
  {
    // The path leads nowhere, so yt-dlp is not found even on a computer that has it. The block
    // limits the setting to this analysis.
    const testsupport::ScopedEnv noYtdlp("CLIP_YTDLP", "/nonexistent/yt-dlp");
    const wxString url = server_.WatchUrl("unknown");
    ASSERT_TRUE(Analyse(url));
  }
  // Without a result the middle state is missing, but the end is still reported.
  EXPECT_EQ(dialog_.states, (std::vector<int>{0, 2}));
  // The message is waited for separately, since Analyse waits for the thread and the events and
  // not for messages.
  ASSERT_TRUE(WaitFor("!messages_.told.empty()",
                      [this] { return !messages_.told.empty(); }));
  EXPECT_EQ(messages_.told[0].text,
            "Please make sure the network is connected and the URL is "
            "available!\nyt-dlp, which reads the pages of today's video "
            "sites, was not found.");
  EXPECT_EQ(messages_.told[0].caption, "Brisko Clip Fetcher");
  EXPECT_EQ(messages_.told[0].style, wxOK | wxICON_INFORMATION);
}

TEST_F(AnalysisRunTest, CancelDropsTheResultAndThePicture) {
  // The same page is served at a slowed address, which keeps the analysis busy long enough to be
  // cancelled. The address carries v=vid42, so the picture would have the name that is checked
  // below.
  server_.AddFile("/slowwatch", server_.PageFor(video_), "text/html");
  wxString url = server_.BaseUrl() + "/slowwatch?rate=400&v=vid42";
  ASSERT_TRUE(run_.Start(url));
  // Gives the run time to get under way, so that the cancel meets it in the middle of its work.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // One analysis at a time.
  EXPECT_FALSE(run_.Start(server_.WatchUrl("vid42")));
  // Returns after the thread has ended, which is why IsRunning can be checked at once, without
  // waiting.
  run_.CancelAndWait();
  EXPECT_FALSE(run_.IsRunning());
  // The closing event may still be on its way after the thread's end. The outcome of the wait is
  // not used, because the comparison below fails anyway and shows the states.
  WaitFor("dialog_.states.size() >= 2",
          [this] { return dialog_.states.size() >= 2; });
  // A cancelled run still reports its end, so the dialog is not left waiting, but sends no result.
  EXPECT_EQ(dialog_.states, (std::vector<int>{0, 2}));
  EXPECT_FALSE(wxFileExists(FileUtil::GetThumbnailPath("vid42")));
  EXPECT_TRUE(messages_.told.empty());

  // The next analysis of the same run is not cancelled by the last one.
  dialog_.states.clear();
  // The states had to be emptied first: the cancelled run left kEnded as the last one, which is
  // what Analyse waits for.
  ASSERT_TRUE(Analyse(server_.WatchUrl("vid42")));
  EXPECT_EQ(dialog_.states, (std::vector<int>{0, 1, 2}));
}

}  // namespace
