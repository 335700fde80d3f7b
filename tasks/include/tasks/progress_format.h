// The short texts of sizes, durations and progress that the download list
// shows and the task list stores.
#ifndef TASKS_PROGRESS_FORMAT_H
#define TASKS_PROGRESS_FORMAT_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

wxString FormatSize(std::uint64_t bytes);
wxString FormatDuration(std::int32_t seconds);

// The text of a completed task in the task list.
extern const char* const kStoredCompletion;

// downloaded * 100 / total, truncated; 0 while the total is not known.
int ProgressPercent(std::uint64_t downloaded, std::uint64_t total);
// "45:12.3MB / 27.5MB"
wxString StoredProgress(std::uint64_t downloaded, std::uint64_t total);
// A transfer's pace: bytes a second, and the seconds left when the total
// is known.
struct TransferRate {
  std::uint64_t bytesPerSecond = 0;
  std::optional<std::int32_t> secondsLeft;
};
// The pace of bytesPerSecond with downloaded of total done.
TransferRate RateAt(std::uint64_t bytesPerSecond, std::uint64_t downloaded,
                    std::uint64_t total);
// ", 1.2MB/s, 3 minutes remaining", or ", 1.2MB/s" without a time left.
wxString SpeedText(const TransferRate& rate);
// "12.3MB / 27.5MB" followed by the speed text.
wxString ProgressLine(std::uint64_t downloaded, std::uint64_t total,
                      const wxString& speedText);

// A progress line and its shorter forms, longest first, for a cell too
// narrow for it: the time left said short ("23 s left"), then the sizes and
// the speed, then the sizes alone. Other texts have one form.
std::vector<wxString> ProgressLineForms(const wxString& line);

// A stored progress text split at its first ":": the percentage and the
// text shown under the bar.
struct StoredProgressParts {
  int percent;
  wxString text;
};
StoredProgressParts SplitStoredProgress(const wxString& process);
bool IsStoredCompletion(const wxString& process);

// The pace over the last sample period: refreshed after any gap of one
// second or more, as bytes over the seconds that really passed.
struct SpeedSample {
  std::int64_t time = 0;
  std::uint64_t bytes = 0;
};
std::optional<TransferRate> TakeSpeedSample(SpeedSample& sample,
                                            std::int64_t now,
                                            std::uint64_t downloaded,
                                            std::uint64_t total);

// A download list row as a screen reader says it: "Clip [640x360],
// downloading, 45 %, 12.3MB / 27.5MB, 1.2MB/s, 3 minutes remaining". The
// detail is left out when it only repeats the state ("Pause", "Queued").
wxString SpokenTaskLine(const wxString& name, const wxString& state,
                        int percent, const wxString& detail);

// What a progress report says; the pace is unknown until a sample gave it.
struct ProgressFigures {
  std::uint64_t downloaded = 0;
  std::uint64_t total = 0;
  std::optional<TransferRate> rate;
};
// The text under the bar, and the progress text kept in the task list.
wxString ProgressReportText(const ProgressFigures& figures);
// The text under the bar of a failed task: "Fail", and why when known.
wxString FailedLine(const wxString& reason);
wxString StoredProgressText(std::uint64_t downloaded, std::uint64_t total);

#endif
