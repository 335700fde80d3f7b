// A playlist's folder, its videos' tasks, and their durations as listed.
#include "tasks/playlist_tasks.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <filesystem>
#include <fstream>

#include "file_naming.h"
#include "temp_dir.h"

namespace {

TEST(DurationText, Table) {
  // Fractions are dropped, and what is left below one second gives no text, as a negative or
  // absurdly large value does. 245.4 becomes 245 = 4 * 60 + 5, so "4:05"; 3723 = 3600 + 2 * 60 + 3
  // gives "1:02:03", where the minutes are padded because hours stand before them.
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, ""},         {-5, ""},          {0.4, ""},
               {1, "0:01"},     {61, "1:01"},      {245.4, "4:05"},
               {3599, "59:59"}, {3723, "1:02:03"}, {1e12, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
  }
}

TEST(PlaylistTasks, OneTaskPerEntryWithTheQualitysSelection) {
  const std::vector<YtdlpEntry> entries = {
      {"Episode: one", "http://h.test/1.mp4", 61},
      {"Episode two", "http://h.test/2.mp4", 0}};
  const std::vector<TaskInfo> tasks =
      PlaylistTasks(entries, Quality::kAudio, true, "/out/Harbour");
  ASSERT_EQ(tasks.size(), 2u);
  // The name becomes a file name, so the colon is replaced.
  EXPECT_EQ(tasks[0].name, "Episode_ one");
  EXPECT_EQ(tasks[0].page, "http://h.test/1.mp4");
  // The listing knows just the video's page, so it serves as both addresses, and the format tells
  // yt-dlp which stream to take.
  EXPECT_EQ(tasks[0].url, tasks[0].page);
  EXPECT_EQ(tasks[0].format, "ba/b");
  EXPECT_EQ(tasks[0].suffix, "");
  EXPECT_EQ(tasks[0].type, "");
  EXPECT_EQ(tasks[1].output, "/out/Harbour");
  EXPECT_TRUE(tasks[1].IsYtdlpTask());
  // Tasks made in one call still need ids of their own.
  EXPECT_NE(tasks[0].id, tasks[1].id);
  // The entries above were given no record key, so there is none to carry.
  EXPECT_EQ(tasks[0].archive, "");
}

// What the record holds is left out; what cannot be told apart is taken;
// a task carries its video's line.
TEST(PlaylistTasks, TheRecordLeavesDownloadedVideosOut) {
  const std::vector<YtdlpEntry> entries = {
      {"one", "http://h.test/1.mp4", 0, "", "generic ep1"},
      {"two", "http://h.test/2.mp4", 0, "", "generic ep2"},
      {"unknown", "http://h.test/3.mp4", 0, "", ""},
      {"four", "http://h.test/4.mp4", 0, "", "youtube ep1"}};
  // Keys are compared whole: "generic ep1 " with its trailing space does not match "generic ep1",
  // so "one" stays, while "two" and "four" match and go. "unknown" has an empty key and stays.
  const std::vector<YtdlpEntry> taken =
      NotDownloaded(entries, {"generic ep2", "generic ep1 ", "youtube ep1"});
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].title, "one");
  EXPECT_EQ(taken[1].title, "unknown");
  EXPECT_EQ(PlaylistTasks(taken, Quality::kBest, true, "/o")[0].archive,
            "generic ep1");
}

TEST(MakePlaylistFolder, NamedSafelyAndShortEnough) {
  const testsupport::TempDir parent;
  // The generic form has forward slashes on Windows too, which the comparison below and
  // AfterLast('/') rely on.
  const wxString where = wxString::FromUTF8(parent.Path().generic_string());
  const wxString folder = MakePlaylistFolder(where, "Harbour/Podcast");
  EXPECT_EQ(folder, where + "/Harbour_Podcast");
  EXPECT_TRUE(wxDirExists(folder));
  // Made again: the same folder.
  EXPECT_EQ(MakePlaylistFolder(where, "Harbour/Podcast"), folder);

  // One such character is three bytes in UTF-8 but a single UTF-16 unit, so the title is too long
  // for a 255-byte limit and not for one of 255 units.
  const wxString longTitle(wxUniChar(0x5C71), 100);  // 300 bytes in UTF-8
  const wxString shortened = MakePlaylistFolder(where, longTitle);
  ASSERT_FALSE(shortened.empty());
  EXPECT_TRUE(wxDirExists(shortened));
  const FileNameLimits limits = FileNameLimits::ForThisSystem();
  // The length is counted in the unit this system's limit is given in.
  EXPECT_LE(UnitsOf(shortened.AfterLast('/'), limits.utf16), limits.nameUnits);

  // A parent that is a file cannot hold the folder.
  std::ofstream(parent.Path() / "file") << "x";
  EXPECT_EQ(MakePlaylistFolder(where + "/file", "x"), "");
}

}  // namespace
