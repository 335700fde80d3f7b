// The task New Task makes of a stream choice: the engine's streams keep
// their own address, yt-dlp's entries keep their page and format.
#include "tasks/stream_choice.h"

#include <gtest/gtest.h>

#include <set>

#include "file_naming.h"

namespace {

TEST(TaskFromChoice, EngineStreamAndYtdlpEntry) {
  const StreamChoice engine{"640x360 mp4", "http://v.test/s?itag=18", ".mp4",
                            "640x360 mp4", ""};
  const TaskInfo stream = TaskFromChoice(engine, "Clip", "/out", "vid7");
  EXPECT_EQ(stream, (TaskInfo{"Clip", "http://v.test/s?itag=18", "640x360 mp4",
                              ".mp4", "/out", "", "vid7"}));
  EXPECT_FALSE(stream.IsYtdlpTask());
  // A stream found on a watch page keeps the page for a fresh address.
  StreamChoice found = engine;
  found.page = "http://v.test/watch?v=7";
  EXPECT_EQ(TaskFromChoice(found, "Clip", "/out", "").page,
            "http://v.test/watch?v=7");
  EXPECT_FALSE(TaskFromChoice(found, "Clip", "/out", "").IsYtdlpTask());

  const StreamChoice ytdlp{"1920x1080 mp4", "http://v.test/watch?v=7", ".mp4",
                           "1920x1080 mp4", "137+140/best"};
  const TaskInfo entry = TaskFromChoice(ytdlp, "Clip", "/out", "");
  EXPECT_TRUE(entry.IsYtdlpTask());
  EXPECT_EQ(entry.page, "http://v.test/watch?v=7");
  EXPECT_EQ(entry.url, entry.page);
  EXPECT_EQ(entry.format, "137+140/best");
  EXPECT_EQ(entry.process, "");
}

TEST(TypeWithoutCounter, OnlyACountedEndGoes) {
  EXPECT_EQ(TypeWithoutCounter(" [640x360](2)"), " [640x360]");
  EXPECT_EQ(TypeWithoutCounter(" [640x360]"), " [640x360]");
  EXPECT_EQ(TypeWithoutCounter("audio (best)"), "audio (best)");
  EXPECT_EQ(TypeWithoutCounter("()"), "()");
  EXPECT_EQ(TypeWithoutCounter("(12)"), "");
}

// Labels as the engine and yt-dlp give them, and the file each new task
// writes: the title, the label in brackets, the suffix once.
TEST(TypeForLabel, ReadableFileNames) {
  const struct {
    const char* title;
    const char* label;
    const char* extension;
    const char* file;
  } cases[] = {
      {"Clip 2", "1280x720 mp4", ".mp4", "Clip 2 [1280x720].mp4"},
      // yt-dlp numbers an HTML5 page's videos in their titles already.
      {"Harbour lights (1)", "mp4", ".mp4", "Harbour lights (1).mp4"},
      {"Title", "1920x1080 mp4 (merged)", ".mp4", "Title [1920x1080].mp4"},
      {"Title", "1920x1080 webm (merged)", ".mkv",
       "Title [1920x1080 webm].mkv"},
      {"Title", "audio m4a", ".m4a", "Title [audio].m4a"},
      {"Title", "720p webm", ".webm", "Title [720p].webm"},
      {"Title", "medium (webm)", ".webm", "Title [medium].webm"},
      {"Title", "400x240 FLV", ".flv", "Title [400x240].flv"},
  };
  for (const auto& c : cases) {
    const wxString type = TypeForLabel(c.label, c.extension);
    EXPECT_EQ(c.title + type + c.extension, wxString(c.file)) << c.label;
  }
}

// The counter still makes a name unique, and only the title is shortened
// to fit 255 bytes.
TEST(TypeForLabel, CountersAndShortening) {
  const wxString type = TypeForLabel("1280x720 mp4", ".mp4");
  const std::set<wxString> taken{"/nonexistent/Clip 2 [1280x720].mp4"};
  const FileNameLimits linux{false, 255, 0, 0};
  const FileNameParts second =
      UniqueFileName("/nonexistent", "Clip 2", type, ".mp4", taken, linux);
  EXPECT_EQ(second.name + second.type + ".mp4", "Clip 2 [1280x720](1).mp4");

  const wxString longTitle(wxUniChar(0x5C71), 100);  // 300 bytes in UTF-8
  const FileNameParts fitted =
      UniqueFileName("/nonexistent", longTitle, type, ".mp4", {}, linux);
  const wxString file = fitted.name + fitted.type + ".mp4";
  EXPECT_EQ(fitted.type, " [1280x720]");
  EXPECT_LE(UnitsOf(file, false), 255u);
  EXPECT_GT(UnitsOf(file, false), 250u);
}

}  // namespace
