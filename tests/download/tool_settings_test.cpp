// The yt-dlp settings' own file: written whole, read back, kept aside when
// it cannot be read; and when the daily check is due.
#include "tasks/tool_settings.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <fstream>

#include "home_test.h"

namespace {

using testsupport::TempHomeTest;

TEST_F(TempHomeTest, ToolSettingsAreStoredAndReadBack) {
  const wxString path = Home() + "/tool-keeper.xml";
  // A file that does not exist yet reads as the first settings, without an error.
  EXPECT_EQ(LoadToolSettings(path), ToolSettings());
  EXPECT_TRUE(ToolSettings().keepCurrent);
  // Switched off here because the first value is on: a flag that was not stored would come back as
  // true and show.
  const ToolSettings settings{false, YtdlpChannel::kNightly, 1797500000};
  ASSERT_TRUE(SaveToolSettings(path, settings));
  EXPECT_EQ(LoadToolSettings(path), settings);
}

TEST_F(TempHomeTest, AnUnreadableToolSettingsFileIsKeptAside) {
  const wxString path = Home() + "/tool-keeper.xml";
  // Cut short, a wrong root element, then one bad value in each: a single bad attribute gives up
  // the whole file, it is not replaced on its own.
  for (const char* text :
       {"<tool-keeper", "<other/>", "<tool-keeper keep-current=\"maybe\"/>",
        "<tool-keeper channel=\"beta\"/>",
        "<tool-keeper last-check=\"-5\"/>"}) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before it is loaded.
    std::ofstream(path.utf8_string()) << text;
    EXPECT_EQ(LoadToolSettings(path), ToolSettings()) << text;
    EXPECT_FALSE(wxFileExists(path)) << text;
    EXPECT_NE(wxFindFirstFile(path + ".damaged-*"), "") << text;
  }
}

TEST(ToolCheck, AtMostOnceADay) {
  const std::int64_t now = 1797500000;
  // A day is 86,400 seconds: a check exactly that old is due, one a second younger is not. A last
  // check in the future, as after the clock was set back, is due as well, or checks would stop
  // until that time came. Switched off wins over everything, even over no check yet.
  const struct {
    ToolSettings settings;
    bool due;
  } cases[] = {
      {{true, YtdlpChannel::kStable, 0}, true},
      {{true, YtdlpChannel::kStable, now - 24 * 3600}, true},
      {{true, YtdlpChannel::kStable, now - 24 * 3600 + 1}, false},
      {{true, YtdlpChannel::kNightly, now}, false},
      {{true, YtdlpChannel::kStable, now + 3600}, true},
      {{false, YtdlpChannel::kStable, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolCheckIsDue(c.settings, now), c.due) << c.settings.lastCheck;
  }
}

}  // namespace
