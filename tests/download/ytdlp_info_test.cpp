// What the New Task dialog offers for real yt-dlp dumps (saved by other
// projects, see data/ytdlp/SOURCES.md), and for answers that are not one.
#include "tasks/ytdlp_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

// Found by GoogleTest through the argument's namespace, so not in the
// anonymous one.
static void PrintTo(const YtdlpChoice& choice, std::ostream* out) {
  *out << choice.label << " | " << choice.extension << " | " << choice.format;
}

namespace {

// Reads a saved dump whole and in binary, so the bytes reach the reader exactly as they were
// saved. A name that cannot be opened throws nothing and gives an empty string; ReadYtdlpInfo
// answers that with "yt-dlp gave no readable answer.", so a mistyped name shows up as a failed
// title and problem.
std::string Dump(const std::string& name) {
  std::ifstream file(std::string(CLIP_YTDLP_DATA_DIR) + "/" + name,
                     std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Builds the format selector expected for a choice that joins picture and sound. Merge("137+140",
// 1080) gives "137+140/bestvideo[height<=1080]+bestaudio/best[height<=1080]". yt-dlp tries the
// alternatives between slashes from left to right, so the exact ids come first, and the limit
// stands in both fallbacks to keep them from exceeding the height the user picked.
std::string Merge(const std::string& ids, int height) {
  const std::string limit = "[height<=" + std::to_string(height) + "]";
  return ids + "/bestvideo" + limit + "+bestaudio/best" + limit;
}

// The selector expected for a format that already holds picture and sound: Single("18", 360) gives
// "18/best[height<=360]". Its fallback has no plus sign, so a choice that needs no ffmpeg does not
// come to need it when the id is gone.
std::string Single(const std::string& id, int height) {
  return id + "/best[height<=" + std::to_string(height) + "]";
}

// One dump read under one ffmpeg setting. The choices are compared as a whole vector, so their
// order is part of the expectation as well as their content.
struct Case {
  std::string file;
  bool ffmpeg;
  std::string title;
  std::string thumbnail;
  std::vector<YtdlpChoice> choices;
};

// Checks title, thumbnail and the full list of choices against hand-written expectations. In these
// a height appears once, the tallest first, and a sound-only choice comes last.
TEST(ReadYtdlpInfo, RealDumps) {
  // The first dump is listed twice to show what ffmpeg changes: with it there are seven choices,
  // without it just format 18, which needs no joining. The last two dumps expect a bare extension
  // as label and "0/best" without a height limit, and the podcast expects an empty thumbnail, not
  // a problem.
  const Case cases[] = {
      {"youtube-2020-infojson-merged-no-requested.json",
       true,
       "Smash Mouth - All Star",
       "https://i.ytimg.com/vi/L_jWHffIx5E/hqdefault.jpg?sqp=-"
       "oaymwEZCNACELwBSFXyq4qpAwsIARUAAIhCGAFwAQ==&rs="
       "AOn4CLC2FgxHjd2CqZDtYIA9bv1FegnMYA",
       {{"1920x1080 mp4 (merged)", ".mp4", Merge("137+140", 1080)},
        {"1280x720 mp4 (merged)", ".mp4", Merge("136+140", 720)},
        {"854x480 mp4 (merged)", ".mp4", Merge("135+140", 480)},
        {"640x360 mp4", ".mp4", Single("18", 360)},
        {"426x240 mp4 (merged)", ".mp4", Merge("133+140", 240)},
        {"256x144 mp4 (merged)", ".mp4", Merge("160+140", 144)},
        {"audio webm", ".webm", "251/bestaudio"}}},
      {"youtube-2020-infojson-merged-no-requested.json",
       false,
       "Smash Mouth - All Star",
       "https://i.ytimg.com/vi/L_jWHffIx5E/hqdefault.jpg?sqp=-"
       "oaymwEZCNACELwBSFXyq4qpAwsIARUAAIhCGAFwAQ==&rs="
       "AOn4CLC2FgxHjd2CqZDtYIA9bv1FegnMYA",
       {{"640x360 mp4", ".mp4", Single("18", 360)}}},
      {"youtube-2023-requested-formats-hls.json",
       true,
       "This is Why Nintendo Shutdown the Miiverse",
       "https://i.ytimg.com/vi/JjQDik3yNhA/maxresdefault.jpg",
       {{"1920x1080 mp4 (merged)", ".mp4", Merge("137+140", 1080)},
        {"1280x720 mp4", ".mp4", Single("22", 720)},
        {"854x480 mp4 (merged)", ".mp4", Merge("397+140", 480)},
        {"640x360 mp4", ".mp4", Single("18", 360)},
        {"426x240 webm (merged)", ".webm", Merge("242+251", 240)},
        {"176x144 3gp", ".3gp", Single("17", 144)},
        {"audio m4a", ".m4a", "140/bestaudio"}}},
      {"youtube-2023-was-live-archive.json",
       true,
       "\xE3\x80\x90\xE3\x83\x8D\xE3\x82\xBF\xE3\x83\x90\xE3\x83\xAC\xE6\xB3"
       "\xA8\xE6\x84\x8F\xE3\x80\x91\xE5\x90\x8D\xE5\x8F\x96\xE3\x81\xA8\xE8"
       "\xA1\x8C\xE3\x81\x8F\xEF\xBC\x81\xE6\x8E\xA2\xE5\x81\xB5\xE3\x83\xBB"
       "\xE7\x99\xB8\xE7\x94\x9F\xE5\xB7\x9D\xE5\x87\x8C\xE4\xBB\x8B\xE4\xBA"
       "\x8B\xE4\xBB\xB6\xE8\xAD\x9A Vol.2\xE3\x80\x8C\xE6\xB5\xB7\xE6\xA5"
       "\xBC\xE9\xA4\xA8\xE6\xAE\xBA\xE4\xBA\xBA\xE4\xBA\x8B\xE4\xBB\xB6\xE3"
       "\x80\x8D\xE5\xBE\x8C\xE7\xB7\xA8",
       "https://i.ytimg.com/vi/-2r-zfEIvpU/maxresdefault.jpg",
       {{"1920x1080 mp4 (merged)", ".mp4", Merge("299+140", 1080)},
        {"1280x720 mp4", ".mp4", Single("22", 720)},
        {"854x480 mp4 (merged)", ".mp4", Merge("135+140", 480)},
        {"640x360 mp4", ".mp4", Single("18", 360)},
        {"426x240 mp4 (merged)", ".mp4", Merge("133+140", 240)},
        {"176x144 3gp", ".3gp", Single("17", 144)},
        {"audio m4a", ".m4a", "140/bestaudio"}}},
      {"generic-2025-direct-mp4-referer.json",
       true,
       "Dem Senator: Gary Cohn Faked a Bad Connection to Get Off Phone With "
       "Trump",
       "https://content.jwplatform.com/thumbs/O0c5JcKT-720.jpg",
       {{"mp4", ".mp4", "0/best"}}},
      {"acast-2023-podcast-no-formats-list.json",
       true,
       "What have we learned from Matt Hancock\xE2\x80\x99s WhatsApp "
       "messages?",
       "",
       {{"mp3", ".mp3", "0/best"}}},
  };
  for (const Case& c : cases) {
    // One file name occurs in two rows, so the trace adds the ffmpeg setting; without it a failure
    // could not be matched to its row.
    SCOPED_TRACE(c.file + (c.ffmpeg ? " with ffmpeg" : " without ffmpeg"));
    const YtdlpInfo info =
        ReadYtdlpInfo(Dump(c.file), "https://page.test/v", c.ffmpeg);
    EXPECT_EQ(info.title, c.title);
    EXPECT_EQ(info.thumbnailUrl, c.thumbnail);
    // For a single video the address passed in comes back as the page, whatever the dump holds.
    // The playlist test below expects the opposite.
    EXPECT_EQ(info.pageUrl, "https://page.test/v");
    EXPECT_EQ(info.choices, c.choices);
    // A result that offers choices carries an empty problem; the two are alternatives, as
    // AnswersThatOfferNothing checks from the other side.
    EXPECT_EQ(info.problem, "");
  }
}

// Given a whole list, ReadYtdlpInfo answers for the first entry: title, page and choices must all
// be that video's and not the list's.
TEST(ReadYtdlpInfo, APlaylistOffersItsFirstVideoByItsOwnAddress) {
  const YtdlpInfo info = ReadYtdlpInfo(
      Dump("youtube-2020-ytsearch-playlist.json"), "ytsearch4:x", true);
  EXPECT_EQ(info.title,
            "Bruno Mars - That\xE2\x80\x99s What I Like (Official Video)");
  // The search term "ytsearch4:x" must not come back here. Kept as the page, it would stand for
  // the whole search and not for the video whose choices are shown.
  EXPECT_EQ(info.pageUrl, "https://www.youtube.com/watch?v=PMivT7MJ41M");
  // Stops the test here if there are no choices, because back() on an empty vector is undefined.
  ASSERT_FALSE(info.choices.empty());
  // rfind with position 0 can match only at the start, so this tests for the prefix "audio "
  // without scanning the rest of the label.
  EXPECT_EQ(info.choices.back().label.rfind("audio ", 0), 0u);
}

// A flat analysis of a feed lists its videos unresolved; a page with two
// videos gives them resolved, on the page they share; a search gives
// full entries with pages of their own.
TEST(ReadYtdlpPlaylist, FeedsPagesAndSearches) {
  // Unresolved entries have no formats and no page of their own, so the address has to come from
  // "url". The second duration is null on purpose.
  const std::string feed =
      R"json({"_type": "playlist", "title": "Harbour Podcast",
      "webpage_url": "http://h.test/feed.xml", "entries": [
      {"_type": "url_transparent", "url": "http://h.test/a.mp4#smuggled",
       "title": "Episode one", "duration": 61.0},
      {"_type": "url_transparent", "url": "http://h.test/b.mp4",
       "title": "Episode two", "duration": null}]})json";
  const std::optional<YtdlpPlaylist> fromFeed = ReadYtdlpPlaylist(feed);
  // Ends the test on an empty optional, since the lines below dereference it.
  ASSERT_TRUE(fromFeed);
  EXPECT_EQ(fromFeed->title, "Harbour Podcast");
  ASSERT_EQ(fromFeed->entries.size(), 2u);
  EXPECT_EQ(fromFeed->entries[0].title, "Episode one");
  // The part after the # is kept: the entry's address is handed on exactly as yt-dlp wrote it.
  EXPECT_EQ(fromFeed->entries[0].address, "http://h.test/a.mp4#smuggled");
  EXPECT_EQ(fromFeed->entries[0].duration, 61.0);
  // A null duration reads as 0.0 and does not cost the entry its place in the list.
  EXPECT_EQ(fromFeed->entries[1].duration, 0.0);

  // The raw string needs its json delimiter: the title "Two clips (1)" contains a bracket followed
  // by a quote, which would end a plain raw literal. All three entries name the list's own page,
  // so webpage_url cannot tell them apart and "url" has to.
  const std::string page = R"json({"_type": "playlist", "title": "Two clips",
      "webpage_url": "http://h.test/two.html", "entries": [
      {"title": "Two clips (1)", "url": "http://h.test/media/a.mp4",
       "webpage_url": "http://h.test/two.html", "formats": []},
      {"url": "http://h.test/media/b.mp4", "id": "two-2",
       "webpage_url": "http://h.test/two.html", "formats": []},
      {"webpage_url": "http://h.test/two.html", "formats": []}]})json";
  const std::optional<YtdlpPlaylist> fromPage = ReadYtdlpPlaylist(page);
  ASSERT_TRUE(fromPage);
  ASSERT_EQ(fromPage->entries.size(), 2u);  // the third has no address
  EXPECT_EQ(fromPage->entries[0].address, "http://h.test/media/a.mp4");
  // Without a title the entry falls back to its id.
  EXPECT_EQ(fromPage->entries[1].title, "two-2");

  // Full entries with different pages: here the address expected is the video's own page, not a
  // media file.
  const std::optional<YtdlpPlaylist> search =
      ReadYtdlpPlaylist(Dump("youtube-2020-ytsearch-playlist.json"));
  ASSERT_TRUE(search);
  ASSERT_EQ(search->entries.size(), 4u);
  EXPECT_EQ(search->entries[0].address,
            "https://www.youtube.com/watch?v=PMivT7MJ41M");
  // Durations are in seconds, so 211.0 is 3:31.
  EXPECT_EQ(search->entries[0].duration, 211.0);
  // The list's picture is a small one, never the webp it cannot read.
  EXPECT_EQ(
      search->entries[3].picture.rfind(
          "https://i.ytimg.com/vi/QgG4ICPnwGg/hqdefault.jpg?sqp=-oaymwEYCKgB",
          0),
      0u)
      << search->entries[3].picture;
  // An entry that names no picture gives an empty string.
  EXPECT_EQ(fromFeed->entries[0].picture, "");
}

// One video, however it comes, is no playlist.
TEST(ReadYtdlpPlaylist, OneVideoIsNone) {
  // A lone video, a list whose one entry is already resolved, text that is not JSON, and entries
  // of the wrong type. The last two must end in an empty optional and not in an exception.
  const char* const answers[] = {
      R"json({"title": "x", "formats": []})json",
      R"json({"_type": "playlist", "entries": [{"title": "Harbour (1)",
          "url": "http://h.test/a.mp4", "formats": []}]})json",
      "not json",
      R"json({"_type": "playlist", "entries": "none"})json",
  };
  for (const char* json : answers) {
    EXPECT_FALSE(ReadYtdlpPlaylist(json)) << json;
  }
  // A list of one is still a list when its entry is an unresolved link; the lone entry above had
  // formats and was taken as the video itself. With no titles anywhere, the list is named by its
  // id and the entry by that name and its position: "list7" and "list7 (1)".
  const std::optional<YtdlpPlaylist> untitled = ReadYtdlpPlaylist(
      R"json({"_type": "playlist", "id": "list7", "entries": [
          {"_type": "url", "url": "http://h.test/w?v=1"}]})json");
  ASSERT_TRUE(untitled);
  EXPECT_EQ(untitled->title, "list7");
  ASSERT_EQ(untitled->entries.size(), 1u);
  EXPECT_EQ(untitled->entries[0].title, "list7 (1)");
}

// yt-dlp's -j lines, as it prints them while it walks a list, read as
// the document -J would give.
TEST(ReadYtdlpPlaylistLines, AListsLinesAreItsEntries) {
  // There is no enclosing document here, so the list's title has to be gathered from the playlist
  // fields that the lines repeat. The warning stands between the two entries to show that a line
  // that is not JSON is passed over.
  const std::vector<std::string> feed = {
      R"json({"_type": "url_transparent", "url": "http://h.test/a.mp4",
          "title": "Episode one", "playlist": "Harbour Podcast",
          "playlist_title": "Harbour Podcast",
          "playlist_id": "http://h.test/feed.xml"})json",
      "WARNING: not a line of JSON",
      R"json({"_type": "url_transparent", "url": "http://h.test/b.mp4",
          "title": "Episode two", "playlist": "Harbour Podcast",
          "playlist_title": "Harbour Podcast"})json"};
  const std::optional<YtdlpPlaylist> fromFeed = ReadYtdlpPlaylistLines(feed);
  ASSERT_TRUE(fromFeed);
  EXPECT_EQ(fromFeed->title, "Harbour Podcast");
  ASSERT_EQ(fromFeed->entries.size(), 2u);
  // Index 1 is the second JSON line, so the skipped warning leaves no gap in the entries.
  EXPECT_EQ(fromFeed->entries[1].address, "http://h.test/b.mp4");

  // The videos of one page share it: each is given by its file.
  const std::vector<std::string> page = {
      R"json({"title": "Two (1)", "url": "http://h.test/0.mp4",
          "webpage_url": "http://h.test/two", "playlist": "Two",
          "playlist_title": "Two", "formats": []})json",
      R"json({"title": "Two (2)", "url": "http://h.test/1.mp4",
          "webpage_url": "http://h.test/two", "playlist": "Two",
          "playlist_title": "Two", "formats": []})json"};
  // These lines carry formats and no _type, unlike the feed's, and are still read as one list of
  // two.
  const std::optional<YtdlpPlaylist> fromPage = ReadYtdlpPlaylistLines(page);
  ASSERT_TRUE(fromPage);
  ASSERT_EQ(fromPage->entries.size(), 2u);
  EXPECT_EQ(fromPage->entries[0].address, "http://h.test/0.mp4");
  EXPECT_EQ(fromPage->entries[1].address, "http://h.test/1.mp4");
}

// The two readers of -j lines must agree: where ReadYtdlpPlaylistLines finds no list,
// SingleVideoDocument gives a text that ReadYtdlpInfo can turn into choices or a message.
TEST(ReadYtdlpPlaylistLines, OneVideoIsItsOwnLineAndNothingAnEmptyList) {
  const std::string video =
      R"json({"title": "One", "playlist": null, "formats": [
          {"format_id": "0", "url": "http://h.test/0.mp4", "ext": "mp4",
           "protocol": "http",
           "vcodec": "h264", "acodec": "aac", "height": 360}]})json";
  // The null playlist marks a video that belongs to no list, so one such line is not a list of
  // one.
  EXPECT_FALSE(ReadYtdlpPlaylistLines({video}));
  // The same line goes through the single-video path, with a warning before it that has to be
  // skipped for the title to be found.
  const YtdlpInfo info = ReadYtdlpInfo(
      SingleVideoDocument({"WARNING: x", video}), "http://h.test/one", true);
  EXPECT_EQ(info.title, "One");
  EXPECT_EQ(info.choices.size(), 1u);
  EXPECT_FALSE(ReadYtdlpPlaylistLines({}));
  // No lines at all still give a document that can be read: the message says that no video was
  // found, not that the answer was unreadable.
  const YtdlpInfo none = ReadYtdlpInfo(SingleVideoDocument({}), "x", true);
  EXPECT_EQ(none.problem, "yt-dlp found no video at this address.");
}

// Whatever is wrong with an answer, the result must have no choices and a message for the user.
// Text that is not JSON, JSON without a video, a stream still live and a video without usable
// formats are told apart.
TEST(ReadYtdlpInfo, AnswersThatOfferNothing) {
  // "[1, 2]" is valid JSON but no object, so it counts as no video. The row with a numeric title
  // and "none" for formats checks that fields of the wrong type are read as absent. The one with
  // 1e300 uses sizes far beyond an int, which must end in the ordinary message.
  const struct {
    std::string json, problem;
  } cases[] = {
      {"not json", "yt-dlp gave no readable answer."},
      {"", "yt-dlp gave no readable answer."},
      {"[1, 2]", "yt-dlp found no video at this address."},
      {R"({"_type": "playlist", "entries": []})",
       "yt-dlp found no video at this address."},
      {R"({"title": "x", "is_live": true, "formats": []})",
       "This is a live stream: it can be downloaded once it has ended."},
      {R"({"title": "x", "formats": [{"format_id": "sb0", "ext": "mhtml",
           "protocol": "mhtml", "vcodec": "none", "acodec": "none"}]})",
       "yt-dlp found no format that can be downloaded."},
      {R"({"title": 5, "formats": "none", "thumbnails": 3})",
       "yt-dlp found no format that can be downloaded."},
      {R"({"title": "x", "formats": [{"format_id": "1", "ext": "mp4",
           "protocol": "m3u8", "height": 1e300, "width": -1e300}]})",
       "yt-dlp found no format that can be downloaded."},
  };
  for (const auto& c : cases) {
    // ffmpeg is given as present, so no row can fail merely for lack of it; that case has its own
    // check below.
    const YtdlpInfo info = ReadYtdlpInfo(c.json, "http://a.test/", true);
    EXPECT_TRUE(info.choices.empty()) << c.json;
    EXPECT_EQ(info.problem, c.problem) << c.json;
  }
  // The one format has picture but no sound. Without ffmpeg it cannot be joined to any, and the
  // message has to name ffmpeg, since installing it would help.
  const YtdlpInfo videoOnly = ReadYtdlpInfo(
      R"({"title": "x", "formats": [{"format_id": "137", "ext": "mp4",
          "protocol": "https", "height": 1080, "vcodec": "avc1",
          "acodec": "none"}]})",
      "http://a.test/", false);
  EXPECT_EQ(videoOnly.problem,
            "yt-dlp found only formats that need ffmpeg to be joined, and "
            "ffmpeg was not found.");
}

}  // namespace
