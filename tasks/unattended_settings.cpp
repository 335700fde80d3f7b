/*
 * Stores the settings of unattended downloads as JSON, and works out what a schedule or slow mode
 * means at a given moment. Reading is lenient: a member that is missing or of the wrong type falls
 * back by itself, and only a file that is no JSON object goes to KeepDamagedFile. Times of day are
 * minutes from midnight; the schedule sets them in a week that begins on Monday and wraps round
 * after Sunday. Nothing is remembered between calls.
 */
#include "tasks/unattended_settings.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tasks/safe_file.h"

using nlohmann::json;

bool Schedule::operator==(const Schedule& other) const {
  return on == other.on && startAt == other.startAt &&
         pauseAt == other.pauseAt && days == other.days &&
         bytesPerSecond == other.bytesPerSecond && whenDone == other.whenDone;
}

bool SlowMode::operator==(const SlowMode& other) const {
  return on == other.on && bytesPerSecond == other.bytesPerSecond &&
         fromMinute == other.fromMinute && untilMinute == other.untilMinute;
}

bool UnattendedSettings::operator==(const UnattendedSettings& other) const {
  return whenDone == other.whenDone && keepAwake == other.keepAwake &&
         schedule == other.schedule && slow == other.slow &&
         watchClipboard == other.watchClipboard;
}

namespace {

// In WhenDone's order.
const char* const kWhenDoneKeys[] = {"nothing", "quit", "sleep", "hibernate",
                                     "shut-down"};
// Monday comes first, as in WeekMinuteOf; a key's place is its index in Schedule::days.
const char* const kDayKeys[] = {"mon", "tue", "wed", "thu",
                                "fri", "sat", "sun"};

// The pointer leads into object, so it holds only while object lives unchanged. A value that is no
// object has no members, which lets the readers take whatever the file holds.
const json* Member(const json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

bool Flag(const json& object, const char* name, bool otherwise) {
  const json* value = Member(object, name);
  return value != nullptr && value->is_boolean() ? value->get<bool>()
                                                 : otherwise;
}

std::int64_t Speed(const json& object, std::int64_t otherwise) {
  const json* value = Member(object, "bytes-per-second");
  // A fraction, a text or a negative number is refused; 0 is let through.
  if (value == nullptr || !value->is_number_integer()) return otherwise;
  const auto speed = value->get<std::int64_t>();
  return speed >= 0 ? speed : otherwise;
}

WhenDone WhenDoneOf(const json& object, const char* name) {
  const json* value = Member(object, name);
  if (value == nullptr || !value->is_string()) return WhenDone::kNothing;
  const auto* key =
      std::find(std::begin(kWhenDoneKeys), std::end(kWhenDoneKeys),
                value->get<std::string>());
  // The key's place in the table is the enum's value, so both must keep the same order. An unknown
  // word becomes kNothing and leads to no act.
  return key == std::end(kWhenDoneKeys)
             ? WhenDone::kNothing
             : static_cast<WhenDone>(key - std::begin(kWhenDoneKeys));
}

// "HH:MM", as a person reads it in the file.
std::optional<int> MinuteOf(const json& object, const char* name) {
  const json* value = Member(object, name);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return ReadDayMinute(value->get<std::string>());
}

json TextOfMinute(const std::optional<int>& minute) {
  if (!minute) return json();
  return DayMinuteText(*minute);
}

Schedule ReadSchedule(const json& stored) {
  Schedule schedule;
  schedule.on = Flag(stored, "on", false);
  schedule.startAt = MinuteOf(stored, "start");
  schedule.pauseAt = MinuteOf(stored, "pause");
  // An array replaces the default days altogether, and unknown names in it are skipped. An empty
  // array leaves no day, so the schedule has no windows; without an array the default days stay.
  if (const json* days = Member(stored, "days"); days && days->is_array()) {
    schedule.days.fill(false);
    for (const json& day : *days) {
      if (!day.is_string()) continue;
      const auto* key = std::find(std::begin(kDayKeys), std::end(kDayKeys),
                                  day.get<std::string>());
      if (key != std::end(kDayKeys)) {
        schedule.days[key - std::begin(kDayKeys)] = true;
      }
    }
  }
  schedule.bytesPerSecond = Speed(stored, 0);
  schedule.whenDone = WhenDoneOf(stored, "when-done");
  return schedule;
}

SlowMode ReadSlowMode(const json& stored) {
  SlowMode slow;
  slow.on = Flag(stored, "on", false);
  slow.bytesPerSecond = Speed(stored, slow.bytesPerSecond);
  // Speed lets 0 through, which for a schedule means no speed of its own. Slow mode takes its
  // default instead.
  if (slow.bytesPerSecond == 0) slow.bytesPerSecond = SlowMode().bytesPerSecond;
  slow.fromMinute = MinuteOf(stored, "from");
  slow.untilMinute = MinuteOf(stored, "until");
  return slow;
}

UnattendedSettings Read(const json& stored) {
  UnattendedSettings settings;
  settings.whenDone = WhenDoneOf(stored, "when-done");
  settings.keepAwake = Flag(stored, "keep-awake", true);
  if (const json* schedule = Member(stored, "schedule")) {
    settings.schedule = ReadSchedule(*schedule);
  }
  if (const json* slow = Member(stored, "slow-mode")) {
    settings.slow = ReadSlowMode(*slow);
  }
  settings.watchClipboard = Flag(stored, "watch-clipboard", false);
  return settings;
}

json Stored(const Schedule& schedule) {
  json days = json::array();
  for (int day = 0; day < 7; ++day) {
    if (schedule.days[day]) days.push_back(kDayKeys[day]);
  }
  json stored = {
      {"on", schedule.on},
      {"days", days},
      {"bytes-per-second", schedule.bytesPerSecond},
      {"when-done", kWhenDoneKeys[static_cast<int>(schedule.whenDone)]}};
  // A time not set is left out, and MinuteOf reads the missing member back as no time.
  if (schedule.startAt) stored["start"] = TextOfMinute(schedule.startAt);
  if (schedule.pauseAt) stored["pause"] = TextOfMinute(schedule.pauseAt);
  return stored;
}

json Stored(const SlowMode& slow) {
  json stored = {{"on", slow.on}, {"bytes-per-second", slow.bytesPerSecond}};
  if (slow.fromMinute) stored["from"] = TextOfMinute(slow.fromMinute);
  if (slow.untilMinute) stored["until"] = TextOfMinute(slow.untilMinute);
  return stored;
}

// How far after since a moment of the week comes, in minutes (0: at it).
int After(int since, int moment) {
  // The remainder of a negative number is negative in C++, hence the added week and second
  // remainder. From 10000 to 100 in a week of 10080: -9900 stays -9900, and adding 10080 gives
  // 180.
  return ((moment - since) % kMinutesAWeek + kMinutesAWeek) % kMinutesAWeek;
}

}  // namespace

std::optional<int> ReadDayMinute(const std::string& text) {
  unsigned hours = 0, minutes = 0;
  char rest = 0;
  // The %c is there to fail: exactly two conversions mean that nothing followed the minutes.
  // "07:30" gives 450, "7:30" is too short, and "7:305" converts a third item and is refused.
  if (text.size() != 5 ||
      std::sscanf(text.c_str(), "%2u:%2u%c", &hours, &minutes, &rest) != 2 ||
      hours > 23 || minutes > 59) {
    return std::nullopt;
  }
  return static_cast<int>(hours * 60 + minutes);
}

std::string DayMinuteText(int minute) {
  return wxString::Format("%02d:%02d", minute / 60, minute % 60).utf8_string();
}

UnattendedSettings LoadUnattendedSettings(const wxString& path) {
  if (!wxFileExists(path)) return UnattendedSettings();
  const std::optional<std::string> text = ReadWholeFile(path);
  // With exceptions off, bad JSON parses to a discarded value. A file that could not be read is
  // given the same value, so one test below covers both.
  const json stored = text ? json::parse(*text, nullptr, false)
                           : json(json::value_t::discarded);
  if (!stored.is_object()) {
    KeepDamagedFile(path, "The settings of unattended downloads");
    return UnattendedSettings();
  }
  return Read(stored);
}

bool SaveUnattendedSettings(const wxString& path,
                            const UnattendedSettings& settings) {
  const json stored = {
      {"when-done", kWhenDoneKeys[static_cast<int>(settings.whenDone)]},
      {"keep-awake", settings.keepAwake},
      {"schedule", Stored(settings.schedule)},
      {"slow-mode", Stored(settings.slow)},
      {"watch-clipboard", settings.watchClipboard}};
  const std::string text = stored.dump(2) + "\n";
  return ReplaceFileSafely(path, [&text](wxOutputStream& out) {
    out.Write(text.data(), text.size());
    return out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}

// Uses local time and drops the seconds. Adding 6 turns Sunday's 0 into 6 and Monday's 1 into 0.
WeekMinute WeekMinuteOf(const wxDateTime& moment) {
  const wxDateTime::Tm local = moment.GetTm(wxDateTime::Local);
  // wxDateTime counts the days from Sunday.
  const int day =
      (static_cast<int>(moment.GetWeekDay(wxDateTime::Local)) + 6) % 7;
  return {day, local.hour * 60 + local.min};
}

// The start is inside and the end is not. From 1320 until 360 the window crosses midnight: 1380
// and 300 are in it, 720 is not. Equal times make an empty window.
bool InDayWindow(int from, int until, int minute) {
  if (from < until) return from <= minute && minute < until;
  return from != until && (minute >= from || minute < until);
}

bool InScheduleWindow(const Schedule& schedule, WeekMinute moment) {
  if (!schedule.on || !schedule.startAt) return false;
  const int start = *schedule.startAt;
  for (int day = 0; day < 7; ++day) {
    if (!schedule.days[day]) continue;
    // Each chosen day opens one window. With a pause it lasts up to that time, if need be on the
    // next day: start 1320 and pause 360 give (360 - 1320 + 1440) % 1440 = 480 minutes. Without
    // one it ends at midnight. Since After wraps, Sunday's window reaches into Monday.
    const int opens = day * kMinutesADay + start;
    const int length =
        schedule.pauseAt
            ? (*schedule.pauseAt - start + kMinutesADay) % kMinutesADay
            : kMinutesADay - start;
    if (After(opens, moment.OfWeek()) < length) return true;
  }
  return false;
}

ScheduleAct ScheduleActBetween(const Schedule& schedule, WeekMinute since,
                               WeekMinute now) {
  if (!schedule.on) return ScheduleAct::kNone;
  const int from = since.OfWeek();
  // The gap must be shorter than a week, which RunSchedule sees to, because a longer one wraps.
  // Two ticks in the same minute give 0 and no act.
  const int span = After(from, now.OfWeek());
  ScheduleAct last = ScheduleAct::kNone;
  int lastAfter = 0;
  const auto consider = [&](int moment, ScheduleAct act) {
    const int after = After(from, moment);
    // The moment of since is left out, as the tick before handled it, and that of now is included.
    // Only the latest act counts, so after a long gap the ones before it are not replayed.
    if (after > 0 && after <= span && after >= lastAfter) {
      last = act;
      lastAfter = after;
    }
  };
  for (int day = 0; day < 7; ++day) {
    if (!schedule.days[day]) continue;
    const int dayStart = day * kMinutesADay;
    if (schedule.startAt)
      consider(dayStart + *schedule.startAt, ScheduleAct::kStart);
    if (schedule.pauseAt) {
      // A window's pause belongs to the day it opened.
      const bool nextDay =
          schedule.startAt && *schedule.pauseAt <= *schedule.startAt;
      // Monday's start at 1320 with pause 360 puts the pause at 1440 + 360 = 1800, Tuesday 06:00.
      // Sunday's may pass the week's end, and After brings it back.
      consider(dayStart + *schedule.pauseAt + (nextDay ? kMinutesADay : 0),
               ScheduleAct::kPause);
    }
  }
  return last;
}

bool SlowModeHolds(const SlowMode& slow, WeekMinute moment) {
  if (slow.on) return true;
  // Both times are needed for a daily window; with one missing, only the switch turns slow mode
  // on.
  return slow.fromMinute && slow.untilMinute &&
         InDayWindow(*slow.fromMinute, *slow.untilMinute, moment.minute);
}

std::int64_t SpeedThatHolds(std::int64_t usual,
                            const UnattendedSettings& settings,
                            WeekMinute moment) {
  // Slow mode wins over the schedule's speed, even where it is the faster of the two.
  if (SlowModeHolds(settings.slow, moment)) return settings.slow.bytesPerSecond;
  if (settings.schedule.bytesPerSecond > 0 &&
      InScheduleWindow(settings.schedule, moment)) {
    return settings.schedule.bytesPerSecond;
  }
  return usual;
}
