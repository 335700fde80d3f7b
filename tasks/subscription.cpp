/*
 * Decides when a followed source is due for a check and which of its listed videos are new, and
 * words the results for the user. The known keys in a Subscription are the memory between checks:
 * TakeNewEntries adds to them and DownloadedCount compares them with the downloads. Nothing is
 * saved here, so the caller has to store the subscription after TakeNewEntries, even when that
 * returns nothing.
 */
#include "tasks/subscription.h"

#include <wx/datetime.h>

#include <algorithm>

int ClampedCheckHours(int hours) {
  return std::clamp(hours, kMinCheckHours, kMaxCheckHours);
}

bool IsCheckDue(std::int64_t lastCheck, std::int64_t now, int hours) {
  // A last check that lies in the future means the clock was set back; checking at once avoids a
  // wait until it catches up.
  if (lastCheck <= 0 || now < lastCheck) return true;
  return now - lastCheck >= std::int64_t{ClampedCheckHours(hours)} * 3600;
}

std::string KnownKeyOf(const YtdlpEntry& entry) {
  // The prefix keeps an address apart from an archive key. The keys outlive a check, so changing
  // their form would make known videos look new.
  return !entry.archiveKey.empty() ? entry.archiveKey : "url " + entry.address;
}

std::vector<YtdlpEntry> TakeNewEntries(Subscription& subscription,
                                       const std::vector<YtdlpEntry>& listed,
                                       const ArchiveKeys& downloaded,
                                       const std::set<std::string>& listedTasks,
                                       bool takeBackCatalogue) {
  // Asked before this call changes listedBefore and known.
  const bool first = subscription.NeverListed();
  subscription.listedBefore = true;
  std::vector<YtdlpEntry> taken;
  for (const YtdlpEntry& entry : listed) {
    // The insert stands first in the condition, so an entry becomes known even when it is not
    // taken. A first listing of 30 without the back catalogue takes none; if the next one has 1
    // more, that one is taken. An entry listed twice is taken once.
    const bool isNew = subscription.known.insert(KnownKeyOf(entry)).second &&
                       downloaded.count(entry.archiveKey) == 0 &&
                       listedTasks.count(entry.archiveKey) == 0;
    if (isNew && (!first || takeBackCatalogue)) taken.push_back(entry);
  }
  return taken;
}

wxString NewVideosNotice(std::size_t count, const Subscription& subscription) {
  const wxString source =
      subscription.title.empty() ? subscription.address : subscription.title;
  return wxString::Format(
      count == 1 ? "%zu new video from %s" : "%zu new videos from %s", count,
      source);
}

namespace {

wxString ResultText(const Subscription& s, CheckStage stage) {
  // A check that runs or waits hides both the stored result and the pause.
  switch (stage) {
    case CheckStage::kListing:
      return "checking";
    case CheckStage::kWaiting:
      return "waiting for its check";
    default:
      break;
  }
  const wxString result =
      s.lastCheck == 0 ? wxString("not checked yet") : s.result;
  return s.paused ? "paused: " + result : result;
}

}  // namespace

std::vector<wxString> SubscriptionColumns(const Subscription& s,
                                          std::size_t downloaded,
                                          CheckStage stage) {
  const wxString result = ResultText(s, stage);
  const wxString lastCheck = s.lastCheck == 0
                                 ? wxString("never")
                                 : wxDateTime(static_cast<time_t>(s.lastCheck))
                                       .Format("%Y-%m-%d %H:%M");
  return {s.title.empty() ? s.address : s.title,
          result,
          wxString::Format("%zu", downloaded),
          lastCheck,
          QualityCaption(s.quality),
          s.folder.empty() ? wxString("(named after it)") : s.folder,
          s.address};
}

wxString NewVideosText(std::size_t count) {
  return count == 0 ? wxString("nothing new")
                    : wxString::Format("%zu new", count);
}

// Goes through the known keys, so downloads that did not appear in this source are not counted.
std::size_t DownloadedCount(const Subscription& subscription,
                            const ArchiveKeys& downloaded) {
  return static_cast<std::size_t>(std::count_if(
      subscription.known.begin(), subscription.known.end(),
      [&downloaded](const std::string& key) { return downloaded.count(key); }));
}
