// A followed source (a channel, a playlist, a podcast feed) and the rules
// of its checks: which listed videos a check takes, when the next one is
// due, what its result says. Window-free.
#ifndef TASKS_SUBSCRIPTION_H
#define TASKS_SUBSCRIPTION_H

#include <wx/string.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tasks/download_archive.h"
#include "tasks/download_options.h"
#include "tasks/quality_choice.h"
#include "tasks/task_info.h"
#include "tasks/ytdlp_info.h"

// What the first check of a new subscription takes of what the source
// already has.
enum class BackCatalogue { kAsk, kFromNow, kAll };

struct Subscription {
  wxString id = NewTaskId();
  wxString address;  // what yt-dlp lists
  wxString title;    // the source's, as its last good check found it
  // Where its videos go; empty until the first check names one after the
  // source below New Task's folder.
  wxString folder;
  Quality quality = Quality::kBest;
  DownloadOptions options;
  bool paused = false;
  BackCatalogue start = BackCatalogue::kFromNow;
  std::int64_t lastCheck = 0;  // seconds since 1970; 0 for never
  // Whether a check has listed the source: a check that failed before
  // leaves the next one the first.
  bool listedBefore = false;
  wxString result;  // "3 new", "nothing new" or why it failed
  bool failed = false;
  // Every video the source has listed to it, taken or not: a check takes
  // a video once, whatever became of its task.
  std::set<std::string> known;
  // Attributes a later version wrote, kept as they were.
  std::vector<std::pair<wxString, wxString>> otherAttributes;

  bool NeverListed() const { return !listedBefore; }
};

constexpr int kDefaultCheckHours = 6;
constexpr int kMinCheckHours = 1;
constexpr int kMaxCheckHours = 24 * 7;
// Hours between checks as the user may set them.
int ClampedCheckHours(int hours);
// Whether a check of a subscription last checked then is due at now.
// A clock set back counts as due.
bool IsCheckDue(std::int64_t lastCheck, std::int64_t now, int hours);

// What a subscription remembers an entry by: its line in the record, else
// its address.
std::string KnownKeyOf(const YtdlpEntry& entry);

// The listed entries a check takes: none of those the subscription knows,
// of those in downloaded (the record) or in listedTasks (tasks in the list
// already); on its first check only when takeBackCatalogue. Every listed
// entry becomes known, and the source listed.
std::vector<YtdlpEntry> TakeNewEntries(Subscription& subscription,
                                       const std::vector<YtdlpEntry>& listed,
                                       const ArchiveKeys& downloaded,
                                       const std::set<std::string>& listedTasks,
                                       bool takeBackCatalogue);

// What a finished check that added count videos of the source says once,
// under the program's name: "3 new videos from Harbour Podcast".
wxString NewVideosNotice(std::size_t count, const Subscription& subscription);

// Where a subscription's check is.
enum class CheckStage { kNone, kWaiting, kListing };

// What the Subscriptions view shows of a subscription with downloaded of
// its videos in the record: title (else its address), result ("checking"
// while it is listed, "waiting for its check" while it waits; else after
// "paused: " when paused; "not checked yet" before the first check),
// downloaded, last check ("never", else the local time), quality, folder
// and address.
std::vector<wxString> SubscriptionColumns(const Subscription& subscription,
                                          std::size_t downloaded,
                                          CheckStage stage = CheckStage::kNone);

// The result of a check that added count videos.
wxString NewVideosText(std::size_t count);
// How many of the subscription's videos are in the record.
std::size_t DownloadedCount(const Subscription& subscription,
                            const ArchiveKeys& downloaded);

#endif
