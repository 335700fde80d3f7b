/*
 * Checks how byte counts, seconds and transfer rates become the text of a task's progress, and how
 * stored text is read back. Sizes and durations are worded first, and the progress lines are built
 * from them; the stored form puts the percent and a colon in front. Speed samples give a rate that
 * goes through the same wording. The last tables start from such finished lines, cutting them to
 * shorter forms or working them into a spoken sentence, so a change of wording reaches them too.
 */
#include "tasks/progress_format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatSize, Table) {
  // Units step by 1024 and end at GB, so 2^40 bytes are "1024.0GB". The unit is chosen before
  // rounding: 1048575 is one byte short of a megabyte and shows as "1024.0KB".
  const struct {
    std::uint64_t bytes;
    wxString text;
  } cases[] = {
      {0, "0.0B"},
      {1023, "1023.0B"},
      {1024, "1.0KB"},
      {1536, "1.5KB"},
      {1048575, "1024.0KB"},
      {1048576, "1.0MB"},
      {12897484, "12.3MB"},
      {1073741824, "1.0GB"},
      {1099511627776ULL, "1024.0GB"},
      {18446744073709551615ULL, "17179869184.0GB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
  }
}

TEST(FormatDuration, Table) {
  // One unit is shown and the rest is cut off: 3599 / 60 gives 59 minutes, 7199 / 3600 gives 1
  // hour. Hours are the largest unit, and negative values are cut towards zero, so -90 is "-1
  // minutes".
  const struct {
    std::int32_t seconds;
    wxString text;
  } cases[] = {
      {0, "0 seconds"},    {1, "1 seconds"},     {59, "59 seconds"},
      {60, "1 minutes"},   {3599, "59 minutes"}, {3600, "1 hours"},
      {7199, "1 hours"},   {90000, "25 hours"},  {-30, "-30 seconds"},
      {-90, "-1 minutes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
  }
}

TEST(ProgressTexts, StoredAndShown) {
  const std::uint64_t total = 1000000;
  EXPECT_EQ(ProgressPercent(447000, total), 44);  // truncated, not rounded
  // The sizes are rounded although the percent is not: 447000 / 1024 = 436.52 and 1000000 / 1024 =
  // 976.56.
  EXPECT_EQ(StoredProgress(447000, total), "44:436.5KB / 976.6KB");
  // A total of zero must not be divided by; it counts as 0 percent.
  EXPECT_EQ(StoredProgress(0, 0), "0:0.0B / 0.0B");
  // Sizes beyond 32 bits have to survive the percent calculation.
  EXPECT_EQ(ProgressPercent(5000000000000ULL, 5000000000000ULL), 100);
  // The text starts with a comma so that it can be put straight after the sizes. 185 seconds are
  // cut to 3 minutes.
  EXPECT_EQ(SpeedText({1258291, 185}), ", 1.2MB/s, 3 minutes remaining");
  EXPECT_EQ(SpeedText({1258291, std::nullopt}), ", 1.2MB/s");
  EXPECT_EQ(ProgressLine(12897484, 28835840, ""), "12.3MB / 27.5MB");
  EXPECT_EQ(ProgressLine(12897484, 28835840, SpeedText({1024, 30})),
            "12.3MB / 27.5MB, 1.0KB/s, 30 seconds remaining");
}

TEST(ProgressTexts, ReadBack) {
  // The first colon parts percent from text, so "7:a:b" keeps "a:b". Without a colon nothing is
  // read, and a bare "Finished" does not count as completion.
  const struct {
    wxString process;
    int percent;
    wxString text;
    bool finished;
  } cases[] = {
      {"100:Finished", 100, "Finished", true},
      {"45:12.3MB / 27.5MB", 45, "12.3MB / 27.5MB", false},
      {"", 0, "", false},
      {"Finished", 0, "", false},
      {"7:a:b", 7, "a:b", false},
  };
  for (const auto& c : cases) {
    const StoredProgressParts parts = SplitStoredProgress(c.process);
    EXPECT_EQ(parts.percent, c.percent) << c.process;
    EXPECT_EQ(parts.text, c.text) << c.process;
    EXPECT_EQ(IsStoredCompletion(c.process), c.finished) << c.process;
  }
  EXPECT_TRUE(IsStoredCompletion(kStoredCompletion));
}

// What a sample says, worded; "-" when it says nothing new.
wxString SampleText(SpeedSample& sample, std::int64_t now,
                    std::uint64_t downloaded, std::uint64_t total) {
  // The sample is changed by the call and carries the last count and time to the next one, so the
  // order of calls matters.
  const std::optional<TransferRate> rate =
      TakeSpeedSample(sample, now, downloaded, total);
  return rate ? SpeedText(*rate) : wxString("-");
}

TEST(SpeedSample, Table) {
  // One sample runs through the calls below; the first has nothing to compare with and just sets
  // the start.
  SpeedSample sample;
  EXPECT_EQ(SampleText(sample, 100, 1000, 0), "-");
  EXPECT_EQ(sample.time, 100);
  // Half a MiB in one second with twenty times as much still to come.
  EXPECT_EQ(SampleText(sample, 101, 1000 + 524288, 1000 + 524288 * 21),
            ", 512.0KB/s, 20 seconds remaining");
  // A second report within the same second is dropped, its count included: the next one still
  // compares with 525288. That one brings no bytes but moves the time on to 102, so the call at
  // 105 divides 3 * 2048 bytes by three seconds.
  EXPECT_EQ(SampleText(sample, 101, 600000, 20000000), "-");
  // A second without new bytes leaves the pace as it is.
  EXPECT_EQ(SampleText(sample, 102, 525288, 20000000), "-");
  // After a gap of three seconds: the bytes over the three seconds.
  EXPECT_EQ(SampleText(sample, 105, 525288 + 3 * 2048, 525288 + 3 * 2048),
            ", 2.0KB/s, 0 seconds remaining");
  // A total of 0 means unknown, so the speed is told without a remaining time.
  EXPECT_EQ(SampleText(sample, 106, 525288 + 4 * 2048, 0), ", 2.0KB/s");
  EXPECT_EQ(ProgressReportText({12897484, 28835840, TransferRate{1024, 30}}),
            "12.3MB / 27.5MB, 1.0KB/s, 30 seconds remaining");
  EXPECT_EQ(ProgressReportText({2048, 0, std::nullopt}), "2.0KB");
  EXPECT_EQ(ProgressReportText({2048, 0, TransferRate{1024, std::nullopt}}),
            "2.0KB, 1.0KB/s");
  EXPECT_EQ(StoredProgressText(447000, 1000000), "44:436.5KB / 976.6KB");
  // Without a total the percent is stored as 0 and the size stands alone.
  EXPECT_EQ(StoredProgressText(2048, 0), "0:2.0KB");
}

TEST(ProgressLineForms, Table) {
  // Forms run from the longest to the shortest: the time is abbreviated, then dropped, then the
  // speed goes. "2.0KB, 1.0KB/s" appears twice because it has no time to abbreviate; a line
  // without a comma has a single form.
  const struct {
    wxString line;
    std::vector<wxString> forms;
  } cases[] = {
      {"1.8MB / 19.1MB, 784.0KB/s, 23 seconds remaining",
       {"1.8MB / 19.1MB, 784.0KB/s, 23 seconds remaining",
        "1.8MB / 19.1MB, 784.0KB/s, 23 s left", "1.8MB / 19.1MB, 784.0KB/s",
        "1.8MB / 19.1MB"}},
      {ProgressLine(1, 2, SpeedText({1, 7200})),
       {"1.0B / 2.0B, 1.0B/s, 2 hours remaining",
        "1.0B / 2.0B, 1.0B/s, 2 h left", "1.0B / 2.0B, 1.0B/s", "1.0B / 2.0B"}},
      {ProgressLine(1, 2, SpeedText({1, 600})),
       {"1.0B / 2.0B, 1.0B/s, 10 minutes remaining",
        "1.0B / 2.0B, 1.0B/s, 10 min left", "1.0B / 2.0B, 1.0B/s",
        "1.0B / 2.0B"}},
      {"2.0KB, 1.0KB/s", {"2.0KB, 1.0KB/s", "2.0KB, 1.0KB/s", "2.0KB"}},
      {"12.3MB / 27.5MB", {"12.3MB / 27.5MB"}},
      {"Finished", {"Finished"}},
      {"", {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgressLineForms(c.line), c.forms) << c.line;
  }
}

// What a screen reader says of a row: the detail only when it adds to
// the state.
TEST(SpokenTaskLine, Table) {
  struct Case {
    const char* state;
    int percent;
    const char* detail;
    const char* line;
  };
  // Details such as "Pause" or "Queued" just repeat the state and a blank one says nothing, so
  // they are left out; sizes are kept, for a paused task as well.
  const Case cases[] = {
      {"downloading", 45, "12.3MB / 27.5MB, 1.4MB/s, 8 seconds remaining",
       "Clip [640x360], downloading, 45 %, 12.3MB / 27.5MB, 1.4MB/s, 8 "
       "seconds remaining"},
      {"paused", 45, "Pause", "Clip [640x360], paused, 45 %"},
      {"paused", 46, "13.4MB / 28.6MB",
       "Clip [640x360], paused, 46 %, 13.4MB / 28.6MB"},
      {"queued", 0, "Queued", "Clip [640x360], queued, 0 %"},
      {"failed", 0, "Fail", "Clip [640x360], failed, 0 %"},
      {"finished", 100, "Finished", "Clip [640x360], finished, 100 %"},
      {"downloading", 0, " ", "Clip [640x360], downloading, 0 %"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpokenTaskLine("Clip [640x360]", c.state, c.percent, c.detail),
              c.line)
        << c.detail;
  }
}

}  // namespace
