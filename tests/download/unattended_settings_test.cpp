// The settings of unattended downloads: written whole and read back, values
// out of their range taking their first ones, a damaged file kept aside;
// the rules that read them against the minutes of a week: the schedule's
// window and its starts and pauses (days, midnight crossed, a late start),
// slow mode's hours and which speed holds.
#include "tasks/unattended_settings.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <fstream>

#include "home_test.h"

namespace {

using testsupport::TempHomeTest;

// Minutes since midnight, the form in which the settings hold a time of day: At(7, 30) is 450.
constexpr int At(int hours, int minutes = 0) {
  return hours * 60 + minutes;
}

// Days of the week by name, as the tables read best.
enum Day { kMon, kTue, kWed, kThu, kFri, kSat, kSun };

// The names count from Monday as 0, in the order of a schedule's seven day flags, so kFri is also
// index 4 of those flags.
WeekMinute On(Day day, int minute) {
  return {day, minute};
}

TEST_F(TempHomeTest, UnattendedSettingsAreStoredAndReadBack) {
  const wxString path = Home() + "/unattended.json";
  // No file yet: the first settings come back.
  EXPECT_TRUE(LoadUnattendedSettings(path) == UnattendedSettings());
  UnattendedSettings settings;
  settings.whenDone = WhenDone::kHibernate;
  settings.keepAwake = false;
  settings.schedule.on = true;
  settings.schedule.startAt = At(1);
  settings.schedule.pauseAt = At(7, 30);
  // Monday comes first, so these flags are Friday and Saturday.
  settings.schedule.days = {false, false, false, false, true, true, false};
  settings.schedule.bytesPerSecond = 5000000;
  settings.schedule.whenDone = WhenDone::kSleep;
  settings.slow.on = true;
  settings.slow.bytesPerSecond = 100000;
  settings.slow.fromMinute = At(9);
  settings.slow.untilMinute = At(17, 45);
  settings.watchClipboard = true;
  ASSERT_TRUE(SaveUnattendedSettings(path, settings));
  EXPECT_TRUE(LoadUnattendedSettings(path) == settings);
}

TEST_F(TempHomeTest, StoredUnattendedValuesOutOfRangeTakeTheirFirstOnes) {
  const wxString path = Home() + "/unattended.json";
  // Each value is wrong in its own way (an unknown word, a wrong type, an hour past 23, minutes of
  // one digit, a number below the range), with good ones between them to show that a bad neighbour
  // does not cost them their value.
  std::ofstream(path.utf8_string())
      << R"({"when-done": "reboot", "keep-awake": "no",
             "schedule": {"on": true, "start": "25:00", "pause": "7:5",
                          "days": ["sat", "holiday", 3],
                          "bytes-per-second": -1, "when-done": "quit"},
             "slow-mode": {"on": 1, "bytes-per-second": 0,
                           "from": "09:00", "until": "24:00"}})";
  const UnattendedSettings settings = LoadUnattendedSettings(path);
  EXPECT_EQ(settings.whenDone, WhenDone::kNothing);
  EXPECT_TRUE(settings.keepAwake);
  EXPECT_TRUE(settings.schedule.on);
  EXPECT_FALSE(settings.schedule.startAt.has_value());
  EXPECT_FALSE(settings.schedule.pauseAt.has_value());
  // Only "sat" counts. The unknown name and the number are passed over, and the list is neither
  // dropped nor put back to its first days.
  EXPECT_EQ(
      settings.schedule.days,
      (std::array<bool, 7>{false, false, false, false, false, true, false}));
  // A negative speed becomes 0, with which the schedule sets no speed of its own.
  EXPECT_EQ(settings.schedule.bytesPerSecond, 0);
  EXPECT_EQ(settings.schedule.whenDone, WhenDone::kQuit);
  // The number 1 is not taken for true.
  EXPECT_FALSE(settings.slow.on);
  // Zero is no speed for slow mode, so its first speed is used instead.
  EXPECT_EQ(settings.slow.bytesPerSecond, SlowMode().bytesPerSecond);
  EXPECT_EQ(settings.slow.fromMinute, At(9));
  // The last minute of a day is 23:59; "24:00" is out of range and leaves the end unset.
  EXPECT_FALSE(settings.slow.untilMinute.has_value());
  // The file is sound JSON with an object at its root, so it stays in place whatever its values
  // are.
  EXPECT_TRUE(wxFileExists(path));
}

TEST_F(TempHomeTest, ADamagedUnattendedFileIsKeptAside) {
  const wxString path = Home() + "/unattended.json";
  // The first text is cut short. The other two are whole JSON but hold no object at the root,
  // which counts as damage too.
  for (const char* text : {"{\"schedule\": {", "[true]", "\"sleep\""}) {
    std::ofstream(path.utf8_string()) << text;
    EXPECT_TRUE(LoadUnattendedSettings(path) == UnattendedSettings()) << text;
    EXPECT_FALSE(wxFileExists(path)) << text;
    EXPECT_NE(wxFindFirstFile(path + ".damaged-*"), "") << text;
    // Removed so that the next round's search by wildcard cannot find this round's copy.
    wxRemoveFile(wxFindFirstFile(path + ".damaged-*"));
  }
}

TEST(WeekMinute, ALocalMomentIsItsDayAndMinute) {
  // 4 January 2027 is a Monday.
  const wxDateTime monday(4, wxDateTime::Jan, 2027, 23, 59);
  EXPECT_EQ(WeekMinuteOf(monday).day, kMon);
  EXPECT_EQ(WeekMinuteOf(monday).minute, At(23, 59));
  // wxDateTime counts its weekdays from Sunday as 0, so Sunday shows whether the day is converted
  // to a week that starts on Monday: it must be 6 here.
  const wxDateTime sunday(10, wxDateTime::Jan, 2027, 0, 1);
  EXPECT_EQ(WeekMinuteOf(sunday).day, kSun);
  EXPECT_EQ(WeekMinuteOf(sunday).minute, 1);
}

// A window from 23:00 to 7:00. The days are those on which it starts, so the morning after belongs
// to the day before.
Schedule Night(std::array<bool, 7> days = {true, true, true, true, true, true,
                                           true}) {
  Schedule night;
  night.on = true;
  night.startAt = At(23);
  night.pauseAt = At(7);
  night.days = days;
  return night;
}

// The start belongs to the window and the pause does not. When the pause is earlier in the day
// than the start, the window runs past midnight: Friday's still holds on Saturday at 6:59, while
// Friday at 3:00 would be Thursday's, which is not chosen. Monday at 2:00 looks back to Sunday,
// from day 0 to day 6. Without a pause the window ends at midnight; without a start there is none.
TEST(ScheduleRules, TheWindowHoldsAsWritten) {
  Schedule evening = Night();
  evening.startAt = At(18);
  evening.pauseAt = At(22);
  Schedule fridayNight =
      Night({false, false, false, false, true, false, false});
  Schedule noPause = Night();
  noPause.pauseAt.reset();
  Schedule noStart = Night();
  noStart.startAt.reset();
  Schedule off = Night();
  off.on = false;
  const struct {
    const char* what;
    // A reference, yet a row may be given Night() directly: bound in the braces, the temporary
    // lives as long as the array.
    const Schedule& schedule;
    WeekMinute moment;
    bool inside;
  } cases[] = {
      {"evening, inside", evening, On(kWed, At(20)), true},
      {"evening, at its start", evening, On(kWed, At(18)), true},
      {"evening, at its pause", evening, On(kWed, At(22)), false},
      {"evening, before", evening, On(kWed, At(17, 59)), false},
      {"night, before midnight", fridayNight, On(kFri, At(23, 30)), true},
      {"night, after midnight", fridayNight, On(kSat, At(6, 59)), true},
      {"night, at its pause", fridayNight, On(kSat, At(7)), false},
      {"night, not its day", fridayNight, On(kThu, At(23, 30)), false},
      {"night, the morning before", fridayNight, On(kFri, At(3)), false},
      {"night, Sunday into Monday", Night(), On(kMon, At(2)), true},
      {"no pause, to the day's end", noPause, On(kTue, At(23, 59)), true},
      {"no pause, not past midnight", noPause, On(kWed, At(0, 30)), false},
      {"no start, no window", noStart, On(kTue, At(1)), false},
      {"off", off, On(kTue, At(23, 30)), false},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(InScheduleWindow(one.schedule, one.moment), one.inside)
        << one.what;
  }
}

// A moment counts when it lies after "since" and no later than "now". With each tick passing on
// the last one's time, 23:00 is acted on by the tick that reaches it and not again by the next. If
// both a start and a pause were passed, the later one decides: from Friday 22:00 to Saturday 8:00
// that is the pause at 7:00.
TEST(ScheduleRules, StartsAndPausesFallBetweenTicks) {
  const Schedule fridayNight =
      Night({false, false, false, false, true, false, false});
  Schedule noStart = Night({true, false, false, false, false, false, false});
  // With no start to belong to, the pause falls on the chosen day itself, here Monday at 7:00, not
  // on the morning after it.
  noStart.startAt.reset();
  Schedule off = fridayNight;
  off.on = false;
  const struct {
    const char* what;
    const Schedule& schedule;
    // "now" may be earlier in the week than "since": Sunday 23:00 is minute 10,020 and Monday
    // 23:30 is minute 1,410, which means 1,470 minutes passed over the week's end. Two equal
    // moments mean no time, not a whole week.
    WeekMinute since, now;
    ScheduleAct act;
  } cases[] = {
      {"the start", fridayNight, On(kFri, At(22, 59)), On(kFri, At(23)),
       ScheduleAct::kStart},
      {"just after it", fridayNight, On(kFri, At(23)), On(kFri, At(23, 1)),
       ScheduleAct::kNone},
      {"the pause, the next morning", fridayNight, On(kSat, At(6, 59)),
       On(kSat, At(7)), ScheduleAct::kPause},
      {"no pause on Friday morning", fridayNight, On(kFri, At(6, 59)),
       On(kFri, At(7)), ScheduleAct::kNone},
      {"asleep through both: the pause", fridayNight, On(kFri, At(22)),
       On(kSat, At(8)), ScheduleAct::kPause},
      {"a pause without a start", noStart, On(kMon, At(6)), On(kMon, At(8)),
       ScheduleAct::kPause},
      {"not its day", noStart, On(kTue, At(6)), On(kTue, At(8)),
       ScheduleAct::kNone},
      {"across the week's end",
       Night({true, false, false, false, false, false, false}),
       On(kSun, At(23)), On(kMon, At(23, 30)), ScheduleAct::kStart},
      {"off", off, On(kFri, At(22)), On(kFri, At(23, 30)), ScheduleAct::kNone},
      {"no time passed", fridayNight, On(kFri, At(23)), On(kFri, At(23)),
       ScheduleAct::kNone},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(ScheduleActBetween(one.schedule, one.since, one.now), one.act)
        << one.what;
  }
}

// Slow mode comes first, then the schedule's own speed inside its window, then the usual one. The
// order decides, not the size: slow mode holds at 262,144 even where the schedule allows
// 8,000,000.
TEST(SlowModeRules, TheSpeedThatHolds) {
  constexpr std::int64_t kUsual = 1000000;
  UnattendedSettings plain;
  UnattendedSettings slow;
  slow.slow.on = true;
  UnattendedSettings slowHours;
  // The hours bring slow mode on by themselves, with its switch left off. They cross midnight as
  // the schedule does, and their end is outside: 5:59 is slow, 6:00 is not.
  slowHours.slow.fromMinute = At(22);
  slowHours.slow.untilMinute = At(6);
  UnattendedSettings fastNights;
  fastNights.schedule = Night();
  fastNights.schedule.bytesPerSecond = 8000000;
  UnattendedSettings both = fastNights;
  both.slow.on = true;
  const struct {
    const char* what;
    const UnattendedSettings& settings;
    WeekMinute moment;
    std::int64_t speed;
  } cases[] = {
      {"the usual", plain, On(kMon, At(12)), kUsual},
      {"slow mode on", slow, On(kMon, At(12)), 256 * 1024},
      {"in slow hours, past midnight", slowHours, On(kMon, At(5, 59)),
       256 * 1024},
      {"after slow hours", slowHours, On(kMon, At(6)), kUsual},
      {"the schedule's own, in its window", fastNights, On(kMon, At(23, 30)),
       8000000},
      {"the schedule's own ends with its window", fastNights, On(kMon, At(7)),
       kUsual},
      {"slow mode over the schedule", both, On(kMon, At(23, 30)), 256 * 1024},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(SpeedThatHolds(kUsual, one.settings, one.moment), one.speed)
        << one.what;
  }
}

}  // namespace
