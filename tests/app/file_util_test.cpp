/*
 * Checks the names and paths under which the program stores things: file names made from clip
 * titles, the thumbnail folder and the daily logs. The log's names and lines are first tested as
 * text for fixed moments, then WriteLogAt is tested through the files it leaves in the data
 * folder. The tests that touch the disk use TempHomeTest, so the data folder lies in a temporary
 * home.
 */
#include "core/file_util.h"

#include <wx/filefn.h>

#include "core/app_util.h"
#include "core/string_util.h"
#include "home_test.h"

namespace {

using testsupport::TempHomeTest;

// Forbidden characters are replaced one for one, so "a/:?b" keeps its five characters as "a___b".
// The entities for quotes count as one character each, while "&amp;" stays as it is. Control
// characters become blanks: "\r\n" gives two.
TEST(CleanFileName, Table) {
  const struct {
    wxString title, name;
  } cases[] = {
      {"a/:?b", "a___b"},
      {"It&#39;s here", "It_s here"},
      {"&quot;Quoted&quot;", "_Quoted_"},
      {"Tom &amp; Jerry", "Tom &amp; Jerry"},
      {"back\\slash*star\"quote<less>more|bar",
       "back_slash_star_quote_less_more_bar"},
      {"  keeps blanks  ", "  keeps blanks  "},
      {"tab\there", "tab here"},
      {"\nnew\r\nline\x7f", " new  line "},
      {wxString::FromUTF8("\xE7\x8C\xAB: caf\xC3\xA9?"),
       wxString::FromUTF8("\xE7\x8C\xAB_ caf\xC3\xA9_")},
      {"", ""},
      // Never hidden, never a folder, never nothing.
      {"..", "download"},
      {".", "download"},
      {".bashrc", "bashrc"},
      {"..hidden.mp4", "hidden.mp4"},
      {"  ", "download"},
      {wxString("\0", 1), "download"},
      {"a.", "a."},
      // Windows' device names, with any extension.
      {"CON", "_CON"},
      {"nul", "_nul"},
      {"Com1.backup", "_Com1.backup"},
      {"LPT9 ", "_LPT9 "},
      {"CONSOLE", "CONSOLE"},
      {"COM10", "COM10"},
      {"my CON", "my CON"},
  };
  // Leading dots are dropped, and a name with nothing but blanks left becomes "download". A device
  // name is matched whole, in any case and up to its extension or trailing blank: "Com1.backup"
  // gets an underscore, "COM10" and "my CON" do not.
  for (const auto& c : cases) {
    EXPECT_EQ(StringUtil::CleanFileName(c.title), c.name) << c.title;
  }
}

// Asking for the path creates the folder, so a caller can write the image at once. Asking again
// with the folder in place gives the same path.
TEST_F(TempHomeTest, ThumbnailPathCreatesItsFolder) {
  const wxString path = FileUtil::GetThumbnailPath("abc");
  EXPECT_EQ(path, AppUtil::GetDataDir() + "/TempJpg/abc.jpeg");
  EXPECT_TRUE(wxDirExists(AppUtil::GetDataDir() + "/TempJpg"));
  EXPECT_EQ(FileUtil::GetThumbnailPath("abc"), path);
}

TEST_F(TempHomeTest, ExistenceTests) {
  const wxString data = AppUtil::GetDataDir();
  testsupport::WriteFile((data + "/f.txt").utf8_string(), "x");
  EXPECT_TRUE(FileUtil::FileExists(data + "/f.txt"));
  // A folder is no file: FileExists refuses it where PathExists accepts both.
  EXPECT_FALSE(FileUtil::FileExists(data));
  EXPECT_TRUE(FileUtil::PathExists(data));
  EXPECT_TRUE(FileUtil::PathExists(data + "/f.txt"));
  EXPECT_FALSE(FileUtil::PathExists(data + "/missing"));
}

TEST(LogFormat, NamesAndLines) {
  const wxDateTime moment(16, wxDateTime::Dec, 2026, 13, 5, 9);
  EXPECT_EQ(FileUtil::LogFileNameAt(moment), "20261216.log");
  EXPECT_EQ(FileUtil::LogFileNameAt(wxDateTime(1, wxDateTime::Jan, 2027)),
            "20270101.log");
  EXPECT_EQ(FileUtil::LogLineAt(moment, "Finished x\n"),
            "# 13:05:09 Finished x\n");
  EXPECT_EQ(FileUtil::LogLineAt(moment, "no line feed"),
            "# 13:05:09 no line feed\n");
  // An entry has to stay on one line. Each inner line break becomes one blank, with "\r\n" counted
  // as one break, and those at the end give way to a single line feed.
  EXPECT_EQ(FileUtil::LogLineAt(moment, "yt-dlp: ERROR: one\r\ntwo\nthree\r\n"),
            "# 13:05:09 yt-dlp: ERROR: one two three\n");
  // An empty message gives a separator of 45 dots without a time.
  EXPECT_EQ(FileUtil::LogLineAt(moment, ""), "# " + wxString('.', 45) + "\n");
}

// The two moments lie three seconds apart across midnight. The file is chosen by the moment passed
// in, so the night's entry starts a file of its own, while the evening's second entry is added
// below the first.
TEST_F(TempHomeTest, DailyLogFiles) {
  const wxDateTime evening(16, wxDateTime::Dec, 2026, 23, 59, 58);
  const wxDateTime night(17, wxDateTime::Dec, 2026, 0, 0, 1);
  FileUtil::WriteLogAt(evening, "");
  FileUtil::WriteLogAt(evening, wxString::FromUTF8("Finished caf\xC3\xA9\n"));
  FileUtil::WriteLogAt(night, "Fail x\n");
  const std::string logs = (AppUtil::GetDataDir() + "/Log/").utf8_string();
  EXPECT_EQ(
      testsupport::ReadFile(logs + "20261216.log"),
      "# " + std::string(45, '.') + "\n# 23:59:58 Finished caf\xC3\xA9\n");
  EXPECT_EQ(testsupport::ReadFile(logs + "20261217.log"),
            "# 00:00:01 Fail x\n");
  EXPECT_EQ(FileUtil::GetLogPath(),
            AppUtil::GetDataDir() + "/Log/" +
                FileUtil::LogFileNameAt(wxDateTime::Now()));
}

}  // namespace
