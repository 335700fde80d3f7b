// The download limits' own file: written whole, read back, and kept aside
// when it cannot be read.
#include "tasks/download_limits.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <fstream>

#include "home_test.h"

namespace {

using testsupport::TempHomeTest;

// With no file at the path the load gives plain defaults, and the test then overwrites one file
// twice, so each save has to replace the earlier content.
TEST_F(TempHomeTest, LimitsAreStoredAndReadBack) {
  const wxString path = Home() + "/limits.xml";
  EXPECT_EQ(LoadDownloadLimits(path), DownloadLimits());
  // 20 GiB a second is 21474836480, more than 32 bits hold; the LL suffix keeps the product from
  // overflowing int, and the figure must survive the file unchanged.
  const DownloadLimits limits{3, 20LL * 1024 * 1024 * 1024, 9};
  ASSERT_TRUE(SaveDownloadLimits(path, limits));
  EXPECT_EQ(LoadDownloadLimits(path), limits);
  ASSERT_TRUE(SaveDownloadLimits(path, {}));
  EXPECT_EQ(LoadDownloadLimits(path), DownloadLimits());
}

TEST_F(TempHomeTest, AnUnreadableLimitsFileIsKeptAside) {
  const wxString path = Home() + "/limits.xml";
  const std::string file = path.utf8_string();
  // In turn: XML cut short, a foreign root element, a negative count, and two values that are not
  // numbers. One bad attribute condemns the file as much as broken XML does.
  for (const char* text :
       {"<download-limits max-running=\"2\"", "<other max-running=\"2\"/>",
        "<download-limits max-running=\"-1\"/>",
        "<download-limits total-bytes-per-second=\"fast\"/>",
        "<download-limits connections-per-file=\"many\"/>"}) {
    std::ofstream(file) << text;
    EXPECT_EQ(LoadDownloadLimits(path), DownloadLimits()) << text;
    EXPECT_FALSE(wxFileExists(path)) << text;
    // The suffix after .damaged- is not fixed, hence the wildcard.
    EXPECT_NE(wxFindFirstFile(path + ".damaged-*"), "") << text;
  }
  std::ofstream(file) << "<download-limits max-running=\"4\"/>";
  // Attributes absent from the file keep their defaults, here the speed and the connections.
  EXPECT_EQ(LoadDownloadLimits(path), (DownloadLimits{4, 0}));
}

// Out of bounds, as a hand-edited file may hold: the nearest the engine
// takes.
TEST_F(TempHomeTest, StoredConnectionsAreKeptWithinBounds) {
  const wxString path = Home() + "/limits.xml";
  // The last value does not fit in 32 bits and must end at the upper bound, not wrap round or fall
  // back to the default.
  for (const auto& [stored, kept] :
       {std::pair<const char*, int>{"0", 1},
        {"1", 1},
        {"16", 16},
        {"17", 16},
        {"99999999999", CONNECTIONS_PER_FILE_MOST}}) {
    std::ofstream(path.utf8_string())
        << "<download-limits connections-per-file=\"" << stored << "\"/>";
    EXPECT_EQ(LoadDownloadLimits(path).connectionsPerFile, kept) << stored;
  }
}

// Zero means that the user set no limit, and only then does the cap apply: 500 passes unchanged.
TEST(RunningLimit, TheUsersOrTheCap) {
  EXPECT_EQ(RunningLimit({}), kMostRunningWithoutLimit);
  EXPECT_EQ(RunningLimit({3, 0}), 3);
  EXPECT_EQ(RunningLimit({500, 0}), 500);
}

// A total of 0 means unlimited and gives a share of 0. No running downloads count as one, and
// division rounds down: 3000 / 7 is 428. The share of 3 among 10 would round to 0, which would
// read as unlimited, so it is raised to 1.
TEST(SpeedShare, Table) {
  const struct {
    DownloadLimits limits;
    int running;
    std::int64_t share;
  } cases[] = {
      {{0, 0}, 5, 0},       {{2, 0}, 1, 0},       {{0, 3000}, 0, 3000},
      {{0, 3000}, 1, 3000}, {{0, 3000}, 2, 1500}, {{0, 3000}, 7, 428},
      {{0, 3}, 10, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpeedShare(c.limits, c.running), c.share)
        << c.limits.totalBytesPerSecond << " / " << c.running;
  }
}

}  // namespace
