/*
 * Turns byte counts, speeds and times into a task's progress text, and takes such text apart
 * again. The stored form is a percentage, a colon and the readable part; the live form is sizes,
 * speed and time left, joined by commas. ProgressLineForms cuts a live line at those commas, so
 * the functions that build it and the ones that shorten it depend on the same separators and
 * endings. TakeSpeedSample supplies the rate, from a sample the caller keeps between calls.
 */
#include "tasks/progress_format.h"

#include <algorithm>
#include <climits>

const char* const kStoredCompletion = "100:Finished";

wxString FormatSize(std::uint64_t bytes) {
  const double x = static_cast<double>(bytes);
  const double k = x * (1.0 / 1024);
  if (k < 1) return wxString::Format("%.1fB", x);
  const double m = k * (1.0 / 1024);
  if (m < 1) return wxString::Format("%.1fKB", k);
  const double g = m * (1.0 / 1024);
  if (g < 1) return wxString::Format("%.1fMB", m);
  return wxString::Format("%.1fGB", g);
}

namespace {

// The units of a time left, in its long and its short form.
struct DurationUnit {
  const char* name;
  const char* shortName;
};
// FormatDuration picks a row by its index and ShortTimeLeft finds it again by its name, so the
// order must stay seconds, minutes, hours.
const DurationUnit kDurationUnits[] = {
    {"seconds", "s"}, {"minutes", "min"}, {"hours", "h"}};
const char* const kRemaining = " remaining";
const char* const kLeft = " left";
const wxString kPartSeparator = ", ";

// "23 seconds remaining" as "23 s left"; the text unchanged when it says
// something else.
wxString ShortTimeLeft(const wxString& text) {
  wxString amount;
  if (!text.EndsWith(kRemaining, &amount)) return text;
  for (const DurationUnit& unit : kDurationUnits) {
    wxString number;
    if (amount.EndsWith(wxString(" ") + unit.name, &number))
      return number + " " + unit.shortName + kLeft;
  }
  return text;
}

}  // namespace

// Rounds down to the largest unit that is not zero: 125 gives "2 minutes" and 7300 gives "2
// hours".
wxString FormatDuration(std::int32_t seconds) {
  const std::int32_t minutes = seconds / 60;
  const std::int32_t hours = minutes / 60;
  const int unit = minutes == 0 ? 0 : hours == 0 ? 1 : 2;
  const std::int32_t amounts[] = {seconds, minutes, hours};
  return wxString::Format("%d %s", amounts[unit], kDurationUnits[unit].name);
}

int ProgressPercent(std::uint64_t downloaded, std::uint64_t total) {
  if (total == 0) return 0;
  // Multiplied in 128 bits, as downloaded * 100 can pass 64 bits. The division rounds down, so 999
  // of 1000 gives 99; more than the total gives a figure over 100.
  return static_cast<int>(static_cast<unsigned __int128>(downloaded) * 100 /
                          total);
}

wxString StoredProgress(std::uint64_t downloaded, std::uint64_t total) {
  return wxString::Format("%d:", ProgressPercent(downloaded, total)) +
         FormatSize(downloaded) + " / " + FormatSize(total);
}

TransferRate RateAt(std::uint64_t bytesPerSecond, std::uint64_t downloaded,
                    std::uint64_t total) {
  TransferRate rate{bytesPerSecond, std::nullopt};
  if (total == 0 || bytesPerSecond == 0) return rate;
  // The difference is unsigned, so a download past its total has to count as 0 left instead of
  // wrapping round.
  const std::uint64_t left = total > downloaded ? total - downloaded : 0;
  rate.secondsLeft = static_cast<std::int32_t>(
      std::min<std::uint64_t>(left / bytesPerSecond, INT32_MAX));
  return rate;
}

wxString SpeedText(const TransferRate& rate) {
  wxString text = kPartSeparator + FormatSize(rate.bytesPerSecond) + "/s";
  if (rate.secondsLeft) {
    text += kPartSeparator + FormatDuration(*rate.secondsLeft) + kRemaining;
  }
  return text;
}

wxString ProgressLine(std::uint64_t downloaded, std::uint64_t total,
                      const wxString& speedText) {
  return FormatSize(downloaded) + " / " + FormatSize(total) + speedText;
}

// The forms run from the longest to the shortest: "1.0MB / 4.0MB, 512.0KB/s, 6 seconds remaining"
// gives itself, the same with "6 s left", the sizes with the speed, then the sizes alone. A line
// without a comma has just one form.
std::vector<wxString> ProgressLineForms(const wxString& line) {
  const wxArrayString parts = wxSplit(line, ',', '\0');
  std::vector<wxString> forms{line};
  if (parts.size() < 2) return forms;
  const wxString sizes = parts[0];
  const wxString speed = sizes + kPartSeparator + parts[1].Mid(1);
  if (parts.size() == 3) {
    forms.push_back(speed + kPartSeparator + ShortTimeLeft(parts[2].Mid(1)));
  }
  forms.push_back(speed);
  forms.push_back(sizes);
  return forms;
}

StoredProgressParts SplitStoredProgress(const wxString& process) {
  long percent = 0;
  process.BeforeFirst(':').ToLong(&percent);
  return {static_cast<int>(percent), process.AfterFirst(':')};
}

bool IsStoredCompletion(const wxString& process) {
  return process.AfterFirst(':') == wxS("Finished");
}

// From a sample of 1000 bytes at time 100 to 5000 bytes at time 102, the rate is 4000 / 2 = 2000
// bytes a second. A first call, or fewer bytes than before, just starts a new sample.
std::optional<TransferRate> TakeSpeedSample(SpeedSample& sample,
                                            std::int64_t now,
                                            std::uint64_t downloaded,
                                            std::uint64_t total) {
  if (sample.time == 0 || downloaded < sample.bytes) {
    sample = {now, downloaded};
    return std::nullopt;
  }
  const std::int64_t seconds = now - sample.time;
  // Within the same second the old sample stays, so its bytes count toward the next measurement;
  // this also keeps zero out of the division below.
  if (seconds < 1) return std::nullopt;
  const std::uint64_t delta = downloaded - sample.bytes;
  sample = {now, downloaded};
  if (delta == 0) return std::nullopt;
  return RateAt(delta / static_cast<std::uint64_t>(seconds), downloaded, total);
}

wxString ProgressReportText(const ProgressFigures& figures) {
  const wxString speed = figures.rate ? SpeedText(*figures.rate) : wxString();
  if (figures.total == 0) return FormatSize(figures.downloaded) + speed;
  return ProgressLine(figures.downloaded, figures.total, speed);
}

wxString StoredProgressText(std::uint64_t downloaded, std::uint64_t total) {
  if (total == 0) return "0:" + FormatSize(downloaded);
  return StoredProgress(downloaded, total);
}

wxString SpokenTaskLine(const wxString& name, const wxString& state,
                        int percent, const wxString& detail) {
  wxString line = name + ", " + state + wxString::Format(", %d %%", percent);
  const wxString said = detail.Strip(wxString::both);
  // A detail that only begins the state is not said twice: "Fail" is dropped after "Failed", while
  // "Fail: disk full" is spoken.
  const bool repeatsState = said.empty() || said.Lower() == state.Lower() ||
                            state.Lower().StartsWith(said.Lower());
  if (!repeatsState) line += ", " + said;
  return line;
}

wxString FailedLine(const wxString& reason) {
  return reason.empty() ? wxString("Fail") : "Fail: " + reason;
}
