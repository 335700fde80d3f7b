// Whether the program keeps yt-dlp current on its own, from which
// channel, and when it last looked. Kept in the data folder in a file of
// its own, beside the task list.
#ifndef TASKS_TOOL_SETTINGS_H
#define TASKS_TOOL_SETTINGS_H

#include <wx/string.h>

#include <cstdint>

#include "keeper/release_addresses.h"

struct ToolSettings {
  bool keepCurrent = true;
  YtdlpChannel channel = YtdlpChannel::kStable;
  std::int64_t lastCheck = 0;  // seconds since 1970; 0: never

  bool operator==(const ToolSettings& other) const {
    return keepCurrent == other.keepCurrent && channel == other.channel &&
           lastCheck == other.lastCheck;
  }
};

// The settings stored at path: the defaults when there is no file; a file
// that cannot be read is kept aside and counts as none.
ToolSettings LoadToolSettings(const wxString& path);
bool SaveToolSettings(const wxString& path, const ToolSettings& settings);

// At most one check a day, and none when the user keeps yt-dlp himself.
// A last check in the future (a clock set back) is due.
bool ToolCheckIsDue(const ToolSettings& settings, std::int64_t now);

#endif
