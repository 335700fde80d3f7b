// What runs the downloads while no one watches: the action once all are
// done, the computer kept awake while they run, the schedule, slow mode and
// clipboard watching. Kept in the data folder (unattended.json). The rules
// that read them (which minute lies in which window, which speed holds)
// are beside them. Window-free.
#ifndef TASKS_UNATTENDED_SETTINGS_H
#define TASKS_UNATTENDED_SETTINGS_H

#include <wx/datetime.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

enum class WhenDone { kNothing, kQuit, kSleep, kHibernate, kShutDown };

constexpr int kMinutesADay = 24 * 60;
constexpr int kMinutesAWeek = 7 * kMinutesADay;

// Minutes of the day are 0 to 1439, local time; days of the week are 0
// (Monday) to 6 (Sunday).
struct Schedule {
  bool on = false;
  // When the queued and paused tasks start, and when the running ones
  // pause; either may be off.
  std::optional<int> startAt;
  std::optional<int> pauseAt;
  std::array<bool, 7> days = {true, true, true, true, true, true, true};
  // The total speed inside the window; 0: the usual limit.
  std::int64_t bytesPerSecond = 0;
  // What is done once the window's downloads are done.
  WhenDone whenDone = WhenDone::kNothing;

  bool operator==(const Schedule& other) const;
};

struct SlowMode {
  bool on = false;
  std::int64_t bytesPerSecond = 256 * 1024;
  // The hours it is on by itself, the first minute in, the last out; a
  // window that crosses midnight holds from one evening to the morning.
  std::optional<int> fromMinute;
  std::optional<int> untilMinute;

  bool operator==(const SlowMode& other) const;
};

struct UnattendedSettings {
  // Kept until it has acted once.
  WhenDone whenDone = WhenDone::kNothing;
  bool keepAwake = true;
  Schedule schedule;
  SlowMode slow;
  bool watchClipboard = false;

  bool operator==(const UnattendedSettings& other) const;
};

// The settings at path: the first ones when there is no file; a file
// that cannot be read is kept aside and counts as none; a value out of
// its range takes its first one.
UnattendedSettings LoadUnattendedSettings(const wxString& path);
bool SaveUnattendedSettings(const wxString& path,
                            const UnattendedSettings& settings);

// A minute of the day as people write it, "07:30"; none for a text that
// is no such time.
std::optional<int> ReadDayMinute(const std::string& text);
std::string DayMinuteText(int minute);

// A local moment as the rules read it.
struct WeekMinute {
  int day;     // 0 Monday to 6 Sunday
  int minute;  // of the day

  int OfWeek() const { return day * kMinutesADay + minute; }
};
WeekMinute WeekMinuteOf(const wxDateTime& moment);

// Whether minute lies in [from, until), read across midnight when until
// comes first; an equal pair is no window.
bool InDayWindow(int from, int until, int minute);

// Whether moment lies in the schedule's window: from its start on a
// chosen day until its pause (on the next day when the pause comes
// first), or to the day's end without a pause. Never without a start.
bool InScheduleWindow(const Schedule& schedule, WeekMinute moment);

enum class ScheduleAct { kNone, kStart, kPause };
// What the schedule does for the time from after since up to now: the
// last of its starts and pauses that fell in it.
ScheduleAct ScheduleActBetween(const Schedule& schedule, WeekMinute since,
                               WeekMinute now);

// Whether slow mode holds at moment: switched on, or in its hours.
bool SlowModeHolds(const SlowMode& slow, WeekMinute moment);

// The total speed that holds at moment over the usual one: slow mode's,
// else the schedule's own in its window, else the usual.
std::int64_t SpeedThatHolds(std::int64_t usual,
                            const UnattendedSettings& settings,
                            WeekMinute moment);

#endif
