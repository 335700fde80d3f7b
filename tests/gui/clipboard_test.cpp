// Clipboard watching on the real desktop clipboard (Xvfb): texts copied by
// xclip and by a program that offers a password manager's hint beside its
// text, offers shown by the desktop's notification service (the test's
// own), and the offer's action.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/clipboard_watch.h"
#include "dialogs/clipboard_offer_notice.h"
#include "gui_test_support.h"
#include "home_test.h"
#include "intake/clipboard_watching.h"
#include "notification_recorder.h"
#include "temp_dir.h"
#include "wait_for.h"

namespace {

using Notice = guitest::NotificationRecorder::Notice;
using testsupport::WaitFor;

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class ClipboardWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v xclip > /dev/null"), 0)
        << "xclip is not installed";
    ASSERT_TRUE(notices_.Ready());
    UnattendedSettings settings = settings_.Unattended();
    settings.watchClipboard = true;
    settings_.SetUnattended(settings);
    ASSERT_TRUE(watching_.Watching());
  }
  void CopyWithXclip(const std::string& text) {
    const std::string path = (dir_.Path() / "copied.txt").string();
    std::ofstream(path, std::ios::binary) << text;
    // xclip stays to serve the copy: it must not hold the test's output.
    ASSERT_EQ(std::system(
                  ("xclip -selection clipboard -i " + path + " >/dev/null 2>&1")
                      .c_str()),
              0);
  }

  // Another program owns the clipboard: its log says what it was asked.
  std::string CopyWithOwner(const std::string& text, bool secret) {
    const std::string log =
        (dir_.Path() / ("owner" + std::to_string(++owners_) + ".log")).string();
    const std::string command =
        std::string(CLIP_CLIPBOARD_OWNER) + " '" + text + "' " + log +
        (secret ? " --secret" : "") + " >/dev/null 2>&1 &";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The watch may have asked it already.
    EXPECT_TRUE(WaitFor("the owner owns the clipboard",
                        [&] { return ReadAll(log).rfind("owned\n", 0) == 0; }));
    return log;
  }

  bool WaitForNotice(std::size_t count) {
    return WaitFor("notice " + std::to_string(count),
                   [&] { return notices_.Notices().size() >= count; });
  }
  Notice Last() const { return notices_.Notices().back(); }

  guitest::ClipboardEmptiedAfter emptied_;
  guitest::NotificationRecorder notices_;
  testsupport::TempHome home_;
  testsupport::TempDir dir_;
  ProgramSettings settings_;
  std::vector<std::string> taken_;
  ClipboardOfferNotice notice_{
      [this](const std::string& address) { taken_.push_back(address); }};
  ClipboardWatching watching_{
      settings_, WatchSystemClipboard,
      [this](const ClipboardOffer& offer) { notice_.Show(offer); }};
  int owners_ = 0;
};

TEST_F(ClipboardWatchTest, ACopiedVideoLinkIsOfferedAndItsActionTakesIt) {
  const std::string media = "https://media.example.com/films/harbour.mp4";
  CopyWithXclip(media);
  ASSERT_TRUE(WaitForNotice(1));
  EXPECT_EQ(Last().summary, "Download harbour.mp4?");
  EXPECT_EQ(Last().body, media);
  // A second choice of the same offer takes nothing more.
  notices_.InvokeAction(Last(), "Download");
  notices_.InvokeAction(Last(), "Download");
  ASSERT_TRUE(WaitFor("taken", [&] { return !taken_.empty(); }));

  CopyWithXclip("https://www.youtube.com/watch?v=dQw4w9WgXcQ\n");
  ASSERT_TRUE(WaitForNotice(2));
  EXPECT_EQ(Last().summary, "Download the video from youtube.com?");
  EXPECT_EQ(Last().body, "https://www.youtube.com/watch?v=dQw4w9WgXcQ");
  EXPECT_EQ(taken_, std::vector<std::string>{media});
}

// Copies are told in turn: a link offered after the others shows that
// they brought nothing.
TEST_F(ClipboardWatchTest, NothingElseCopiedIsOffered) {
  const std::string media = "https://media.example.com/films/harbour.mp4";
  CopyWithXclip(media);
  ASSERT_TRUE(WaitForNotice(1));
  for (const std::string& text :
       {media, std::string("please download this later"),
        std::string("http://127.0.0.1:8080/clip.mp4"),
        std::string("http://192.168.1.5/clip.mp4"),
        std::string("https://media.example.com/a.mp4\n"
                    "https://media.example.com/b.mp4")}) {
    CopyWithXclip(text);
  }
  CopyWithXclip("https://media.example.com/after.webm");
  ASSERT_TRUE(WaitForNotice(2));
  EXPECT_EQ(Last().summary, "Download after.webm?");

  // The owner's text is read when it offers it alone...
  const std::string plain =
      CopyWithOwner("https://media.example.com/plain.mp4", false);
  ASSERT_TRUE(WaitForNotice(3));
  EXPECT_EQ(Last().summary, "Download plain.mp4?");
  const std::string asked = ReadAll(plain);
  EXPECT_EQ(asked.rfind("owned\nTARGETS\n", 0), 0u) << asked;
  EXPECT_NE(asked, "owned\nTARGETS\n");

  // ...and never asked for beside a password manager's hint: once its
  // targets were asked, the next copy comes.
  const std::string secret =
      CopyWithOwner("https://media.example.com/secret.mp4", true);
  ASSERT_TRUE(WaitFor("the targets asked",
                      [&] { return ReadAll(secret) != "owned\n"; }));
  CopyWithXclip("https://media.example.com/last.webm");
  ASSERT_TRUE(WaitForNotice(4));
  EXPECT_EQ(Last().summary, "Download last.webm?");
  EXPECT_EQ(ReadAll(secret), "owned\nTARGETS\n");
  EXPECT_EQ(notices_.Notices().size(), 4u);
}

}  // namespace
