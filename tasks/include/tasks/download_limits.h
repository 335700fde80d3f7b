// How many downloads run at once and how fast they may receive together.
// Kept in the data folder in a file of their own, beside the task list.
#ifndef TASKS_DOWNLOAD_LIMITS_H
#define TASKS_DOWNLOAD_LIMITS_H

#include <wx/string.h>

#include <cstdint>

#include "clipcore.h"

// Without a limit of their own, at most this many downloads run at once:
// a playlist of thousands would otherwise start thousands of yt-dlp.
constexpr int kMostRunningWithoutLimit = 32;

struct DownloadLimits {
  int maxRunning = 0;                    // 0: kMostRunningWithoutLimit
  std::int64_t totalBytesPerSecond = 0;  // 0: no limit
  // Each engine download's; 1 to CONNECTIONS_PER_FILE_MOST.
  int connectionsPerFile = CONNECTIONS_PER_FILE_DEFAULT;

  bool operator==(const DownloadLimits& other) const {
    return maxRunning == other.maxRunning &&
           totalBytesPerSecond == other.totalBytesPerSecond &&
           connectionsPerFile == other.connectionsPerFile;
  }
};

// A number of connections the engine takes: the nearest of 1 to the most.
int ConnectionsWithinBounds(long long connections);

// The limits stored at path: none when there is no file; a file that
// cannot be read is kept aside and counts as none.
DownloadLimits LoadDownloadLimits(const wxString& path);
bool SaveDownloadLimits(const wxString& path, const DownloadLimits& limits);

// How many downloads may run at once.
int RunningLimit(const DownloadLimits& limits);

// What each of `running` downloads may receive a second: an even share of
// the total (at least 1), 0 for no limit.
std::int64_t SpeedShare(const DownloadLimits& limits, int running);

#endif
