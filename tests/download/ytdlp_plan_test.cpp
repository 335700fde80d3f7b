// yt-dlp's resolved answers as files for the engine: which are plain
// files, where each goes, and what it brings.
#include "ytdlp_plan.h"

#include <gtest/gtest.h>

namespace {

// One plain http file: address, headers and target path stand directly in the download entry.
const char* const kSingle = R"({"requested_downloads": [{
  "url": "http://v.test/media/clip.mp4", "protocol": "http", "ext": "mp4",
  "format_id": "0", "_filename": "/out/Harbour [0].mp4",
  "http_headers": {"User-Agent": "UA/1", "Referer": "http://v.test/page"}}]})";

// A merge has its addresses one level down, in requested_formats. The sound has neither headers
// nor cookies, which shows that both may be absent.
const char* const kMerged = R"({"requested_downloads": [{
  "_filename": "/out/X.mp4", "format_id": "v+a", "requested_formats": [
    {"format_id": "v", "ext": "mp4", "protocol": "https",
     "url": "https://cdn.test/v.mp4", "http_headers": {},
     "cookies": "sid=abc; Domain=.cdn.test; Path=/; Secure"},
    {"format_id": "a", "ext": "m4a", "protocol": "https",
     "url": "https://cdn.test/a.m4a"}]}]})";

TEST(PlainFilesPlan, OneFileOrTheFormatsOfAMerge) {
  const auto single = PlainFilesPlan(kSingle);
  ASSERT_TRUE(single);
  EXPECT_EQ(single->finalPath, "/out/Harbour [0].mp4");
  ASSERT_EQ(single->parts.size(), 1u);
  EXPECT_EQ(single->parts[0].url, "http://v.test/media/clip.mp4");
  EXPECT_EQ(single->parts[0].path, "/out/Harbour [0].mp4");
  // The headers are expected sorted by name: Referer comes first although the JSON gives
  // User-Agent first.
  EXPECT_EQ(single->parts[0].headers,
            (std::vector<std::string>{"Referer: http://v.test/page",
                                      "User-Agent: UA/1"}));
  EXPECT_EQ(single->parts[0].cookies, "");
  EXPECT_TRUE(single->whole);
  // Adding a container of "m4a_dash" leaves a valid plan but clears whole, the flag that a merge
  // has cleared too.
  std::string dash = kSingle;
  dash.insert(dash.find("\"format_id\""), "\"container\": \"m4a_dash\", ");
  ASSERT_TRUE(PlainFilesPlan(dash));
  EXPECT_FALSE(PlainFilesPlan(dash)->whole);

  const auto merged = PlainFilesPlan(kMerged);
  ASSERT_TRUE(merged);
  ASSERT_EQ(merged->parts.size(), 2u);
  // The parts get names of their own beside the final path, built as MergePartPath does:
  // "/out/X.mp4" with format v becomes "/out/X.fv.mp4".
  EXPECT_EQ(merged->parts[0].path, "/out/X.fv.mp4");
  EXPECT_EQ(merged->parts[1].path, "/out/X.fa.m4a");
  EXPECT_EQ(merged->parts[0].cookies,
            ".cdn.test\tTRUE\t/\tFALSE\t0\tsid\tabc\n");
  EXPECT_FALSE(merged->whole);
}

// Without a plain http address and a file name there is no plan. In the last answer one m3u8 part
// voids the whole merge, although its other part is a plain file.
TEST(PlainFilesPlan, FragmentsAndOddAnswersAreNoPlan) {
  const char* const answers[] = {
      "",
      "not json",
      R"({"requested_downloads": []})",
      R"({"requested_downloads": [{"url": "http://v.test/x.m3u8",
        "protocol": "m3u8_native", "_filename": "/out/x.mp4"}]})",
      R"({"requested_downloads": [{"url": "http://v.test/x.mpd",
        "protocol": "http_dash_segments", "_filename": "/out/x.mp4"}]})",
      R"({"requested_downloads": [{"url": "file:///etc/passwd",
        "protocol": "http", "_filename": "/out/x.mp4"}]})",
      R"({"requested_downloads": [{"url": "http://v.test/x.mp4",
        "protocol": "http"}]})",
      R"({"requested_downloads": [{"_filename": "/out/x.mp4",
        "requested_formats": [{"format_id": "v", "ext": "mp4",
        "protocol": "https", "url": "https://v.test/v"}, {"format_id": "a",
        "ext": "m4a", "protocol": "m3u8", "url": "https://v.test/a"}]}]})",
  };
  for (const char* answer : answers) {
    EXPECT_FALSE(PlainFilesPlan(answer)) << answer;
  }
}

// A cookie without a Domain belongs to the host given and has FALSE in the second column; one with
// a leading dot covers subdomains and has TRUE. Tabs separate the columns, so a value containing a
// tab would shift them, and that cookie is dropped.
TEST(NetscapeCookies, CookiesOfTheHostOrTheirDomain) {
  const struct {
    const char* cookies;
    const char* lines;
  } cases[] = {
      {"", ""},
      {"a=1; b=2",
       "v.test\tFALSE\t/\tFALSE\t0\ta\t1\nv.test\tFALSE\t/\tFALSE\t0\tb\t2\n"},
      {"sid=x; Domain=.v.test; Path=/; Expires=Fri, 01 Jan 2100 00:00:00 GMT; "
       "Secure; HttpOnly",
       ".v.test\tTRUE\t/\tFALSE\t0\tsid\tx\n"},
      {"bad=a\tb", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NetscapeCookies(c.cookies, "v.test"), c.lines) << c.cookies;
  }
}

// The dot in the folder "a.b" must not be taken for the start of an extension; X has none, so the
// part's name is simply appended.
TEST(MergePartPath, TheFormatBeforeItsExtension) {
  EXPECT_EQ(MergePartPath("/out/X.mp4", "137", "mp4"), "/out/X.f137.mp4");
  EXPECT_EQ(MergePartPath("/out/a.b/X", "140", "m4a"), "/out/a.b/X.f140.m4a");
}

}  // namespace
