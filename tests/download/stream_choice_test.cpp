// The task New Task makes of a stream choice: the engine's streams keep
// their own address, yt-dlp's entries keep their page and format.
#include "stream_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskFromChoice, EngineStreamAndYtdlpEntry) {
  const StreamChoice engine{"640x360 mp4", "http://v.test/s?itag=18", ".mp4",
                            "640x360 mp4", ""};
  const TaskInfo stream = TaskFromChoice(engine, "Clip", "/out", "vid7");
  EXPECT_EQ(stream, (TaskInfo{"Clip", "http://v.test/s?itag=18", "640x360 mp4",
                              ".mp4", "/out", "", "vid7"}));
  EXPECT_FALSE(stream.IsYtdlpTask());

  const StreamChoice ytdlp{"1920x1080 mp4", "http://v.test/watch?v=7", ".mp4",
                           "1920x1080 mp4", "137+140/best"};
  const TaskInfo entry = TaskFromChoice(ytdlp, "Clip", "/out", "");
  EXPECT_TRUE(entry.IsYtdlpTask());
  EXPECT_EQ(entry.page, "http://v.test/watch?v=7");
  EXPECT_EQ(entry.url, entry.page);
  EXPECT_EQ(entry.format, "137+140/best");
  EXPECT_EQ(entry.process, "");
}

}  // namespace
