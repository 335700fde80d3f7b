// The stream that a quality asked for without the dialog takes, among the
// streams the engine and yt-dlp offer.
#include "tasks/quality_choice.h"

#include <gtest/gtest.h>

namespace {

std::vector<StreamChoice> Labelled(const std::vector<const char*>& labels) {
  std::vector<StreamChoice> choices;
  for (const char* label : labels) choices.push_back({label, "", "", "", ""});
  return choices;
}

TEST(QualityNamed, EveryNameAndItsReading) {
  for (const char* name :
       {"best", "2160p", "1440p", "1080p", "720p", "480p", "360p", "audio"}) {
    const std::optional<Quality> quality = QualityNamed(name);
    ASSERT_TRUE(quality) << name;
    EXPECT_EQ(QualityName(*quality), name);
  }
  EXPECT_EQ(QualityNamed("AUDIO"), Quality::kAudio);
  for (const char* unknown : {"", "720", "hd", "1080p60", "audio only"}) {
    EXPECT_FALSE(QualityNamed(unknown)) << unknown;
  }
  EXPECT_EQ(QualityNames(),
            "best, 2160p, 1440p, 1080p, 720p, 480p, 360p, audio");
}

// What yt-dlp is asked for a playlist's videos, with ffmpeg to join the
// best video and audio and without it.
TEST(FormatSelectionFor, Table) {
  const struct {
    Quality quality;
    bool ffmpeg;
    const char* selection;
  } cases[] = {
      {Quality::kBest, true, "bv*+ba/b"},
      {Quality::kBest, false, "b"},
      {Quality::k1080p, true, "bv*[height<=1080]+ba/b[height<=1080]/wv*+ba/w"},
      {Quality::k360p, false, "b[height<=360]/w"},
      {Quality::kAudio, true, "ba/b"},
      {Quality::kAudio, false, "ba/b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSelectionFor(c.quality, c.ffmpeg), c.selection)
        << QualityName(c.quality) << (c.ffmpeg ? " with" : " without")
        << " ffmpeg";
  }
}

TEST(ChoiceForQuality, Table) {
  // yt-dlp's entries, best first, with a merge and the audio last.
  const std::vector<StreamChoice> ytdlp = Labelled(
      {"1920x1080 mp4 (merged)", "1280x720 mp4", "640x360 mp4", "audio m4a"});
  // The engine's, in the page's order, with a stream it names no height of.
  const std::vector<StreamChoice> engine =
      Labelled({"640x360 mp4", "medium (webm)", "1280x720 mp4", "720p webm"});
  const std::vector<StreamChoice> unnamed = Labelled({"medium (webm)", "mp4"});
  const std::vector<StreamChoice> audioOnly = Labelled({"audio m4a"});
  const struct {
    const std::vector<StreamChoice>* choices;
    Quality quality;
    std::size_t chosen;
  } cases[] = {
      {&ytdlp, Quality::kBest, 0},
      {&ytdlp, Quality::k2160p, 0},
      {&ytdlp, Quality::k1080p, 0},
      {&ytdlp, Quality::k720p, 1},
      {&ytdlp, Quality::k480p, 2},  // the next lower height
      {&ytdlp, Quality::k360p, 2},
      {&ytdlp, Quality::kAudio, 3},
      {&engine, Quality::kBest, 2},  // the first of the highest
      {&engine, Quality::k480p, 0},
      {&engine, Quality::kAudio, 0},  // no audio stream: the first
      {&unnamed, Quality::k720p, 0},
      {&unnamed, Quality::kBest, 0},
      {&audioOnly, Quality::k720p, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChoiceForQuality(*c.choices, c.quality), c.chosen)
        << (*c.choices)[0].label << " … for " << QualityName(c.quality);
  }
  // Nothing low enough: the lowest above the limit.
  EXPECT_EQ(ChoiceForQuality(
                Labelled({"3840x2160 webm", "2560x1440 webm", "audio opus"}),
                Quality::k1080p),
            1u);
}

}  // namespace
