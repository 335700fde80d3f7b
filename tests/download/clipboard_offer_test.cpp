// Which copied texts become an offer to download, and the watching that
// follows its setting, with a clipboard of the test's own.
#include "intake/clipboard_offer.h"

#include <gtest/gtest.h>

#include <vector>

#include "home_test.h"
#include "intake/clipboard_watching.h"

namespace {

using Kind = ClipboardOffer::Kind;

TEST(OfferIn, Table) {
  const struct {
    std::string text;
    std::optional<Kind> kind;
  } cases[] = {
      {"https://media.example.com/films/clip.mp4", Kind::kMediaFile},
      {"  http://media.example.com/a/Song.FLAC?token=1\n", Kind::kMediaFile},
      {"https://cdn.example.net/live/index.m3u8", Kind::kMediaFile},
      {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", Kind::kVideoPage},
      {"https://m.youtube.com/watch?feature=share&v=dQw4w9WgXcQ",
       Kind::kVideoPage},
      {"https://www.youtube.com/playlist?list=PL590L5WQmH8fJ54F",
       Kind::kVideoPage},
      {"https://youtu.be/dQw4w9WgXcQ?t=42", Kind::kVideoPage},
      {"https://vimeo.com/76979871", Kind::kVideoPage},
      {"https://www.twitch.tv/videos/1234567", Kind::kVideoPage},
      {"https://x.com/someone/status/1790000000000000000", Kind::kVideoPage},
      {"https://artist.bandcamp.com/album/first-light", Kind::kVideoPage},
      // Pages that are no video: a site's front page, a channel's search.
      {"https://www.youtube.com/", std::nullopt},
      {"https://www.youtube.com/results?search_query=cats", std::nullopt},
      {"https://vimeo.com/about", std::nullopt},
      {"https://notyoutube.com/watch?v=dQw4w9WgXcQ", std::nullopt},
      {"https://news.example.com/article/clip.html", std::nullopt},
      // Not one address on one line.
      {"look at https://media.example.com/clip.mp4", std::nullopt},
      {"https://media.example.com/a.mp4\nhttps://media.example.com/b.mp4",
       std::nullopt},
      {"https://media.example.com/a.mp4\r\nsecond line", std::nullopt},
      {"correct horse battery staple", std::nullopt},
      {"hunter2", std::nullopt},
      {"", std::nullopt},
      {"media.example.com/clip.mp4", std::nullopt},
      {"ftp://media.example.com/clip.mp4", std::nullopt},
      {"file:///home/me/clip.mp4", std::nullopt},
      // This computer and the local network.
      {"http://127.0.0.1:8080/clip.mp4", std::nullopt},
      {"http://localhost/watch.mp4", std::nullopt},
      {"http://192.168.1.5/clip.mp4", std::nullopt},
      {"http://[::1]/clip.mp4", std::nullopt},
      {"http://nas.local/clip.mp4", std::nullopt},
      // A password in the address.
      {"https://me:secret@media.example.com/clip.mp4", std::nullopt},
      {"https://media.example.com/" + std::string(3000, 'a') + ".mp4",
       std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<ClipboardOffer> offer = OfferIn(c.text);
    EXPECT_EQ(offer.has_value(), c.kind.has_value()) << c.text;
    if (offer && c.kind) {
      EXPECT_EQ(offer->kind, *c.kind) << c.text;
    }
  }
}

TEST(OfferIn, HandsOverTheAddressWrittenOut) {
  const auto offer = OfferIn(" HTTPS://Media.Example.com/a%20b/clip.webm \n");
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->address, "https://media.example.com/a%20b/clip.webm");
}

TEST(OfferQuestion, NamesTheFileOrTheSite) {
  const struct {
    std::string text;
    wxString question;
  } cases[] = {
      {"https://media.example.com/films/clip.mp4?x=1", "Download clip.mp4?"},
      {"https://www.youtube.com/watch?v=dQw4w9WgXcQ",
       "Download the video from youtube.com?"},
      {"https://vimeo.com/76979871", "Download the video from vimeo.com?"},
  };
  for (const auto& c : cases) {
    const auto offer = OfferIn(c.text);
    ASSERT_TRUE(offer) << c.text;
    EXPECT_EQ(OfferQuestion(*offer), c.question);
  }
  const auto longOne =
      OfferIn("https://media.example.com/" + std::string(300, 'b') + ".mp4");
  ASSERT_TRUE(longOne);
  EXPECT_EQ(OfferBody(*longOne).length(), 120u);
  EXPECT_TRUE(OfferBody(*longOne).StartsWith("https://media.example.com/bbb"));
}

TEST(ClipboardOffers, OffersEachAddressOnceARun) {
  ClipboardOffers offers;
  EXPECT_TRUE(offers.Take("https://media.example.com/clip.mp4"));
  EXPECT_FALSE(offers.Take("https://media.example.com/clip.mp4"));
  EXPECT_FALSE(offers.Take("HTTPS://MEDIA.example.com/clip.mp4\n"));
  EXPECT_TRUE(offers.Take("https://media.example.com/other.mp4"));
  EXPECT_FALSE(offers.Take("a sentence someone copied"));
}

// A clipboard the test copies to; it tells whether it is watched.
struct TestClipboard {
  struct Watch : ClipboardWatch {
    Watch(TestClipboard& board, Copied copied) : board_(board) {
      board_.copied = std::move(copied);
    }
    ~Watch() override { board_.copied = nullptr; }
    TestClipboard& board_;
  };
  void Copy(const wxString& text) const {
    if (copied) copied(text);
  }
  ClipboardWatch::Copied copied;
  int watches = 0;
};

class ClipboardWatchingTest : public testsupport::TempHomeTest {
 protected:
  void SetWatched(bool on) {
    UnattendedSettings settings = settings_.Unattended();
    settings.watchClipboard = on;
    settings_.SetUnattended(settings);
  }

  TestClipboard board_;
  ProgramSettings settings_;
  std::vector<ClipboardOffer> shown_;
  ClipboardWatching watching_{
      settings_,
      [this](ClipboardWatch::Copied copied) {
        ++board_.watches;
        return std::make_unique<TestClipboard::Watch>(board_, copied);
      },
      [this](const ClipboardOffer& offer) { shown_.push_back(offer); }};
};

TEST_F(ClipboardWatchingTest, WatchesOnlyWhileItsSettingIsOn) {
  EXPECT_FALSE(watching_.Watching());
  board_.Copy("https://media.example.com/clip.mp4");
  EXPECT_TRUE(shown_.empty());

  SetWatched(true);
  EXPECT_TRUE(watching_.Watching());
  board_.Copy("https://media.example.com/clip.mp4");
  board_.Copy("https://media.example.com/clip.mp4");
  board_.Copy("not a link");
  board_.Copy("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].address, "https://media.example.com/clip.mp4");
  EXPECT_EQ(shown_[1].address, "https://www.youtube.com/watch?v=dQw4w9WgXcQ");

  // Another setting changed keeps the one watch.
  UnattendedSettings other = settings_.Unattended();
  other.keepAwake = !other.keepAwake;
  settings_.SetUnattended(other);
  EXPECT_EQ(board_.watches, 1);

  SetWatched(false);
  EXPECT_FALSE(watching_.Watching());
  EXPECT_FALSE(board_.copied);
  // Once a run, across a pause of the watch too.
  SetWatched(true);
  board_.Copy("https://media.example.com/clip.mp4");
  EXPECT_EQ(shown_.size(), 2u);
}

TEST_F(ClipboardWatchingTest, TheSettingIsKeptForTheNextRun) {
  SetWatched(true);
  ProgramSettings again;
  EXPECT_TRUE(again.Unattended().watchClipboard);
}

}  // namespace
