// Followed sources: which listed videos a check takes, when checks are
// due, and their file (read back, older and damaged ones, attributes of
// a later version kept).
#include "tasks/subscription.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/filefn.h>

#include <cstring>
#include <fstream>

#include "home_test.h"
#include "intake/intake_request.h"
#include "tasks/subscription_store.h"

namespace {

using testsupport::TempHomeTest;

// The address follows from the name, so an entry without a key can still be known by its address.
YtdlpEntry Entry(const std::string& name, const std::string& key) {
  return {name, "http://h.test/" + name + ".mp3", 0, "", key};
}

// Reduces entries to their titles, in order, so that a comparison checks the sequence as well.
std::vector<std::string> Titles(const std::vector<YtdlpEntry>& entries) {
  std::vector<std::string> titles;
  for (const YtdlpEntry& entry : entries) titles.push_back(entry.title);
  return titles;
}

using Titled = std::vector<std::string>;

TEST(TakeNewEntries, TakesEachNewVideoOnceAndNothingDownloaded) {
  // "nokey" has no record key, and "a-again" repeats the key of "a" under another title and
  // address, so it has to count as the same video.
  const std::vector<YtdlpEntry> listed = {
      Entry("a", "generic a"), Entry("b", "generic b"), Entry("c", "generic c"),
      Entry("nokey", ""), Entry("a-again", "generic a")};
  // The rows, traced: a first check from now on takes nothing. One for everything leaves out b as
  // downloaded and "a-again" as a repeat. The later check knows a and nokey, which leaves b and c.
  // In the last row a is known, b downloaded and c in the list, so nokey remains.
  const struct {
    const char* what;
    bool checkedBefore;
    bool backCatalogue;
    std::set<std::string> known;
    ArchiveKeys downloaded;
    std::set<std::string> inTheList;
    Titled taken;
  } cases[] = {
      {"first check, from now on", false, false, {}, {}, {}, {}},
      {"first check, everything",
       false,
       true,
       {},
       {"generic b"},
       {},
       {"a", "c", "nokey"}},
      {"later check",
       true,
       false,
       {"generic a", "url http://h.test/nokey.mp3"},
       {},
       {},
       {"b", "c"}},
      {"downloaded elsewhere or listed",
       true,
       false,
       {"generic a"},
       {"generic b"},
       {"generic c"},
       {"nokey"}},
  };
  for (const auto& c : cases) {
    Subscription s;
    // This flag stands for an earlier check. Once it is set, unknown videos are taken even with
    // backCatalogue false, as the third row shows.
    s.listedBefore = c.checkedBefore;
    s.known = c.known;
    EXPECT_EQ(Titles(TakeNewEntries(s, listed, c.downloaded, c.inTheList,
                                    c.backCatalogue)),
              c.taken)
        << c.what;
    // Whatever was listed is now known, whether taken or not; otherwise a first check from now on
    // would hand over the old videos the next time. Five entries give four keys, and the one
    // without a key is noted as "url " and its address.
    EXPECT_EQ(s.known,
              (std::set<std::string>{"generic a", "generic b", "generic c",
                                     "url http://h.test/nokey.mp3"}))
        << c.what;
    // Checked again at once: nothing is new.
    EXPECT_FALSE(s.NeverListed()) << c.what;
    // Nothing is given as downloaded or listed and the back catalogue is asked for, so the known
    // set alone holds the videos back.
    EXPECT_TRUE(TakeNewEntries(s, listed, {}, {}, true).empty()) << c.what;
  }
}

TEST(CheckInterval, HoursAreClampedAndDueFromTheLastCheck) {
  // Zero and negative hours are raised to 1, and too large a number is cut to kMaxCheckHours.
  EXPECT_EQ(ClampedCheckHours(0), 1);
  EXPECT_EQ(ClampedCheckHours(-3), 1);
  EXPECT_EQ(ClampedCheckHours(6), 6);
  EXPECT_EQ(ClampedCheckHours(100000), kMaxCheckHours);
  const std::int64_t at = 1'800'000'000;
  // A check is due once the full interval has passed: for 6 hours that is 21600 seconds, and one
  // second less is too early. A time before the last check is due as well, since waiting for the
  // clock to catch up could hold checks off for long.
  const struct {
    std::int64_t last, now;
    int hours;
    bool due;
  } cases[] = {{0, at, 6, true},
               {at, at, 6, false},
               {at, at + 6 * 3600 - 1, 6, false},
               {at, at + 6 * 3600, 6, true},
               {at, at + 3600, 0, true},  // at least an hour
               {at, at - 10, 6, true}};   // the clock went back
  for (const auto& c : cases) {
    EXPECT_EQ(IsCheckDue(c.last, c.now, c.hours), c.due)
        << c.last << " " << c.now << " " << c.hours;
  }
  EXPECT_EQ(NewVideosText(0), "nothing new");
  EXPECT_EQ(NewVideosText(3), "3 new");
}

// What the page, the notice and the command line make of a subscription.
TEST(SubscriptionTexts, ColumnsNoticeAndCommandLine) {
  // With no title, the address stands in for it in the first column and in the notice.
  Subscription s;
  s.address = "http://h.test/feed.xml";
  // The columns are name, state, number of videos, last check, quality, folder and address.
  EXPECT_EQ(SubscriptionColumns(s, 0),
            (std::vector<wxString>{"http://h.test/feed.xml", "not checked yet",
                                   "0", "never", "Best", "(named after it)",
                                   "http://h.test/feed.xml"}));
  EXPECT_EQ(NewVideosNotice(1, s), "1 new video from http://h.test/feed.xml");
  s.title = "Harbour";
  s.paused = true;
  s.lastCheck = 1'800'000'000;
  s.result = "2 new";
  s.folder = "/out/Harbour";
  const std::vector<wxString> columns = SubscriptionColumns(s, 7);
  EXPECT_EQ(columns[0], "Harbour");
  // The pause is put in front of the last result and does not replace it.
  EXPECT_EQ(columns[1], "paused: 2 new");
  EXPECT_EQ(columns[2], "7");
  // The expected text is made from the same moment in local time, so the test holds in whatever
  // time zone it runs.
  EXPECT_EQ(
      columns[3],
      wxDateTime(static_cast<time_t>(s.lastCheck)).Format("%Y-%m-%d %H:%M"));
  EXPECT_EQ(columns[5], "/out/Harbour");
  EXPECT_EQ(NewVideosNotice(3, s), "3 new videos from Harbour");
  // A check under way takes the place of both the pause and the last result, although the
  // subscription is still marked as paused.
  EXPECT_EQ(SubscriptionColumns(s, 7, CheckStage::kWaiting)[1],
            "waiting for its check");
  EXPECT_EQ(SubscriptionColumns(s, 7, CheckStage::kListing)[1], "checking");

  DownloadOptions options;
  options.embedChapters = true;
  // The second argument decides the start: true takes the back catalogue, false begins from now.
  // Folder, quality and options are carried over as given.
  const Subscription all = SubscriptionFor(
      {"http://h.test/f", "/out", Quality::k720p}, true, options);
  EXPECT_EQ(all.start, BackCatalogue::kAll);
  EXPECT_EQ(all.folder, "/out");
  EXPECT_EQ(all.quality, Quality::k720p);
  EXPECT_EQ(all.options, options);
  EXPECT_EQ(
      SubscriptionFor({"http://h.test/f", "", Quality::kBest}, false, options)
          .start,
      BackCatalogue::kFromNow);
}

TEST_F(TempHomeTest, SubscriptionsAreStoredAndReadBack) {
  const wxString path = Home() + "/subscriptions.xml";
  // A missing file is an empty list, not an error.
  EXPECT_TRUE(LoadSubscriptions(path).subscriptions.empty());
  SubscriptionFile file;
  file.checkHours = 12;
  Subscription s;
  // Quotes, ampersands and angle brackets have a meaning in XML, so this address, the title and
  // the known keys come back whole only if they are escaped.
  s.address = "http://h.test/feed.xml?a=1&b=\"2\"";
  s.title = "Harbour <Podcast> \xe5\xb1\xb1";
  s.folder = "/out/Harbour";
  s.quality = Quality::kAudio;
  s.options.embedMetadata = true;
  s.paused = true;
  s.start = BackCatalogue::kAsk;
  s.lastCheck = 1'800'000'000;
  s.listedBefore = true;
  s.result = "The address answered 404 Not Found.";
  s.failed = true;
  s.known = {"generic ep 1/\xc3\xa4#&<", "youtube abc"};
  // An attribute this program does not know has to be written back, or saving would lose it.
  s.otherAttributes = {{"later-field", "kept"}};
  // The second subscription has just an address; its defaults show that nothing of the first
  // spills over when read.
  file.subscriptions = {s, Subscription{}};
  file.subscriptions[1].address = "http://h.test/other";
  ASSERT_TRUE(SaveSubscriptions(path, file));
  const SubscriptionFile read = LoadSubscriptions(path);
  EXPECT_EQ(read.checkHours, 12);
  ASSERT_EQ(read.subscriptions.size(), 2u);
  const Subscription& back = read.subscriptions[0];
  EXPECT_EQ(back.id, s.id);
  EXPECT_EQ(back.address, s.address);
  EXPECT_EQ(back.title, s.title);
  EXPECT_EQ(back.folder, s.folder);
  EXPECT_EQ(back.quality, Quality::kAudio);
  EXPECT_EQ(back.options, s.options);
  EXPECT_TRUE(back.paused);
  EXPECT_EQ(back.start, BackCatalogue::kAsk);
  EXPECT_EQ(back.lastCheck, s.lastCheck);
  EXPECT_FALSE(back.NeverListed());
  EXPECT_EQ(back.result, s.result);
  EXPECT_TRUE(back.failed);
  EXPECT_EQ(back.known, s.known);
  EXPECT_EQ(back.otherAttributes, s.otherAttributes);
  EXPECT_TRUE(read.subscriptions[1].NeverListed());
  EXPECT_FALSE(read.subscriptions[1].paused);
}

// A file cut part-way gives back the subscriptions before the cut, and is
// replaced by them; the cut file is kept aside.
TEST_F(TempHomeTest, ASubscriptionFileCutPartWayKeepsWhatWasWhole) {
  const wxString path = Home() + "/subscriptions.xml";
  SubscriptionFile saved;
  // The ids are set by hand so that the saved text can be searched for them below.
  for (const char* id : {"s1", "s2", "s3"}) {
    Subscription s;
    s.id = id;
    s.address = wxString("http://h.test/") + id;
    s.known = {std::string("generic ") + id};
    saved.subscriptions.push_back(s);
  }
  ASSERT_TRUE(SaveSubscriptions(path, saved));
  const std::string whole = testsupport::ReadFile(path.utf8_string());
  // The inner search finds s2 and the outer one the first closing tag after it, so this is the
  // offset just behind the second subscription.
  const std::size_t afterS2 =
      whole.find("</subscription>", whole.find("id=\"s2\"")) +
      std::strlen("</subscription>");
  // The cuts fall right after s2, twelve bytes further on, and inside the known key of s3. s3 is
  // incomplete in all three, so two subscriptions are expected.
  for (const std::size_t cut :
       {afterS2, afterS2 + 12, whole.find("generic s3") + 3}) {
    SCOPED_TRACE(cut);
    testsupport::WriteFile(path.utf8_string(), whole.substr(0, cut));
    const SubscriptionFile loaded = LoadSubscriptions(path);
    ASSERT_EQ(loaded.subscriptions.size(), 2u);
    EXPECT_EQ(loaded.subscriptions[1].id, "s2");
    EXPECT_EQ(loaded.subscriptions[1].known,
              std::set<std::string>{"generic s2"});
    EXPECT_NE(loaded.damagedKeptAs, "");
    // The copy kept aside holds the cut text byte for byte, so what could not be read is still
    // there.
    EXPECT_TRUE(testsupport::ReadFile(loaded.damagedKeptAs.utf8_string()) ==
                whole.substr(0, cut));
    wxRemoveFile(loaded.damagedKeptAs);
    // The first load has already written the two whole subscriptions back, so loading again finds
    // them in an undamaged file and keeps nothing aside.
    EXPECT_EQ(LoadSubscriptions(path).subscriptions.size(), 2u);
    EXPECT_EQ(LoadSubscriptions(path).damagedKeptAs, "");
  }
}

TEST_F(TempHomeTest, OlderAndDamagedSubscriptionFiles) {
  const wxString path = Home() + "/subscriptions.xml";
  // Written before most fields existed; one element without an address.
  std::ofstream(path.utf8_string())
      << "<subscriptions><subscription id=\"s1\" address=\"http://h.test/f\">"
         "<known>generic a</known><other/></subscription>"
         "<subscription id=\"s2\"/></subscriptions>";
  const SubscriptionFile older = LoadSubscriptions(path);
  // Fields absent from the file take their defaults, the unknown element is passed over, and s2 is
  // dropped because it has no address to check.
  EXPECT_EQ(older.checkHours, kDefaultCheckHours);
  ASSERT_EQ(older.subscriptions.size(), 1u);
  EXPECT_EQ(older.subscriptions[0].quality, Quality::kBest);
  EXPECT_EQ(older.subscriptions[0].start, BackCatalogue::kFromNow);
  EXPECT_EQ(older.subscriptions[0].known, std::set<std::string>{"generic a"});
  // Cut inside the first subscription's tag, a foreign root, and bytes that are no XML. Unlike in
  // the test above there is nothing whole to save, so no new file takes the place of the one moved
  // aside.
  for (const char* text :
       {"<subscriptions><subscription", "<tasks/>", "\xff\xfe"}) {
    std::ofstream(path.utf8_string()) << text;
    EXPECT_TRUE(LoadSubscriptions(path).subscriptions.empty()) << text;
    EXPECT_FALSE(wxFileExists(path)) << text;
    const wxString kept = wxFindFirstFile(path + ".damaged-*");
    EXPECT_NE(kept, "") << text;
    // Removed so that the next round's search has to find its own copy.
    wxRemoveFile(kept);
  }
}

}  // namespace
