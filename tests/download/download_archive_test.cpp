// The record of downloads: its lines as yt-dlp's --download-archive writes
// them, read past damage, appended without doubles, forgotten; and which
// line a listing's entry is.
#include "tasks/download_archive.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <fstream>

#include "home_test.h"
#include "tasks/ytdlp_info.h"

namespace {

using testsupport::TempHomeTest;

void WriteBytes(const wxString& path, const std::string& bytes) {
  std::ofstream(path.utf8_string(), std::ios::binary) << bytes;
}

TEST(ArchiveKey, IsTheLowerCasedExtractorAndTheId) {
  const struct {
    const char* extractor;
    const char* id;
    const char* key;
  } cases[] = {
      {"Youtube", "dQw4w9WgXcQ", "youtube dQw4w9WgXcQ"},
      {"Generic", "ep 1/ä#%", "generic ep 1/ä#%"},
      {"BiliBili", "BV1x-_", "bilibili BV1x-_"},
      {"", "x", ""},
      {"Generic", "", ""},
      {"Generic", " padded", ""},
      {"Generic", "two\nlines", ""},
      {"Two words", "x", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArchiveKey(c.extractor, c.id), c.key) << c.extractor << c.id;
  }
}

TEST_F(TempHomeTest, KeysAreRecordedOnceAndReadBackPastDamage) {
  const wxString path = Home() + "/archive.txt";
  DownloadArchive archive(path);
  EXPECT_TRUE(archive.Keys().empty());
  // As yt-dlp or a hand left it: CRLF ends, blanks, a line with no id,
  // bytes that are not UTF-8, and no end on the last line.
  WriteBytes(path,
             "youtube abc\r\n\n   \nbroken\ngeneric \xff\xfe\n"
             "generic ep 1/\xc3\xa4#%\ngeneric last");
  EXPECT_EQ(
      archive.Keys(),
      (ArchiveKeys{"youtube abc", "generic ep 1/\xc3\xa4#%", "generic last"}));
  EXPECT_TRUE(archive.Record("generic new"));
  EXPECT_TRUE(archive.Record("youtube abc"));
  EXPECT_FALSE(archive.Record("nospace"));
  EXPECT_FALSE(archive.Record("generic trailing "));
  EXPECT_EQ(archive.Keys().size(), 4u);
  EXPECT_EQ(archive.Keys().count("generic last"), 1u);
  EXPECT_EQ(archive.Keys().count("generic new"), 1u);
  EXPECT_TRUE(archive.Forget());
  EXPECT_FALSE(wxFileExists(path));
  EXPECT_TRUE(archive.Keys().empty());
  EXPECT_TRUE(archive.Forget());
}

TEST_F(TempHomeTest, ARecordThatCannotBeWrittenSaysSo) {
  DownloadArchive archive(Home() + "/missing-folder/archive.txt");
  EXPECT_FALSE(archive.Record("generic ep-1"));
}

// yt-dlp names a flat listing's extractor in ie_key, a resolved video's in
// extractor_key, and a feed's item only by the guid it smuggles into the
// address (URL-encoded JSON after "#__youtubedl_smuggle=").
TEST(ArchiveKeyOfAnEntry, ComesFromWhatTheListingSays) {
  const std::string listing = R"json({"_type": "playlist", "entries": [
      {"_type": "url", "ie_key": "Youtube", "id": "abc",
       "url": "https://www.youtube.com/watch?v=abc"},
      {"_type": "url_transparent", "url":
       "http://h.test/ep1.mp3#__youtubedl_smuggle=%7B%22force_videoid%22%3A+%22ep+1%2F%C3%A4%22%7D"},
      {"_type": "url_transparent", "url": "http://h.test/ep2.mp3"},
      {"url": "http://h.test/v.mp4", "id": "v", "extractor_key": "Generic",
       "webpage_url": "http://h.test/v.html"},
      {"_type": "url_transparent",
       "url": "http://h.test/ep3.mp3#__youtubedl_smuggle=%7Bbroken"}]})json";
  const std::optional<YtdlpPlaylist> playlist = ReadYtdlpPlaylist(listing);
  ASSERT_TRUE(playlist);
  ASSERT_EQ(playlist->entries.size(), 5u);
  const char* const expected[] = {"youtube abc", "generic ep 1/\xc3\xa4", "",
                                  "generic v", ""};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(playlist->entries[i].archiveKey, expected[i]) << i;
  }
  const YtdlpInfo video = ReadYtdlpInfo(
      R"json({"id": "x1", "extractor_key": "Vimeo", "title": "t",
      "formats": [{"format_id": "1", "url": "http://h.test/x.mp4",
      "ext": "mp4", "protocol": "http"}]})json",
      "http://h.test/x", true);
  EXPECT_EQ(video.archiveKey, "vimeo x1");
}

}  // namespace
