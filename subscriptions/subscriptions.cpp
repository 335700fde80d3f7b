/*
 * Runs each check as a round trip between two threads. CheckNow queues ids and addresses in
 * waiting_ and starts RunChecks when no thread runs; RunChecks lists one source at a time and
 * posts each Listing back with CallAfter; TakeListing and ApplyListing then update the
 * subscription, save the file, hand over new videos and tell the listeners. The thread never
 * touches file_, so the list needs no lock; what both threads share is guarded by mutex_ or
 * atomic.
 */
#include "subscriptions/subscriptions.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

#include "core/proxy_settings.h"
#include "tasks/domain_config.h"
#include "tasks/new_task_check.h"
#include "tasks/playlist_tasks.h"
#include "tasks/task_manager.h"
#include "tasks/ytdlp_errors.h"
#include "tasks/ytdlp_runner.h"

namespace {

constexpr std::chrono::minutes kDueLook{1};

std::int64_t Now() {
  return static_cast<std::int64_t>(wxDateTime::Now().GetTicks());
}

}  // namespace

Subscriptions::Subscriptions(wxString path, TaskManager& tasks,
                             DownloadArchive& archive,
                             const DomainConfig& store,
                             const SessionProxy& proxy)
    : path_(std::move(path)),
      tasks_(tasks),
      archive_(archive),
      store_(store),
      proxy_(proxy),
      file_(LoadSubscriptions(path_)),
      startTimer_(this),
      dueTimer_(this),
      take_([&tasks](std::vector<TaskInfo> made) {
        tasks.AddNewTasks(std::move(made));
      }) {
  // Both timers send their events to this object; the ids keep the two handlers apart.
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { CheckNow(); }, startTimer_.GetId());
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { CheckDue(); }, dueTimer_.GetId());
  tasks_.AddListener(this);
}

Subscriptions::~Subscriptions() {
  tasks_.RemoveListener(this);
  // Set before the join: the running listing polls it, and RunChecks starts no further source once
  // it is true.
  stopping_ = true;
  startTimer_.Stop();
  dueTimer_.Stop();
  std::thread running;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Moved out under the lock but joined outside it, because RunChecks needs mutex_ once more to
    // end; a join under the lock could wait for ever.
    running = std::move(thread_);
  }
  if (running.joinable()) running.join();
}

void Subscriptions::AddListener(SubscriptionListener* listener) {
  listeners_.push_back(listener);
}

void Subscriptions::RemoveListener(SubscriptionListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener),
                   listeners_.end());
}

const Subscription* Subscriptions::WithId(const wxString& id) const {
  // The pointer returned leads into the vector, so it holds only until a subscription is added or
  // removed.
  for (const Subscription& s : file_.subscriptions) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

Subscription* Subscriptions::Find(const wxString& id) {
  return const_cast<Subscription*>(std::as_const(*this).WithId(id));
}

const Subscription* Subscriptions::WithAddress(const wxString& address) const {
  for (const Subscription& s : file_.subscriptions) {
    if (s.address == address) return &s;
  }
  return nullptr;
}

void Subscriptions::Save() {
  unsaved_ = !SaveSubscriptions(path_, file_);
}

bool Subscriptions::SaveUnsaved() {
  if (unsaved_) Save();
  return !unsaved_;
}

void Subscriptions::Tell() {
  for (SubscriptionListener* listener : listeners_) {
    listener->OnSubscriptionsChanged();
  }
}

void Subscriptions::SetCheckHours(int hours) {
  file_.checkHours = ClampedCheckHours(hours);
  Save();
  Tell();
}

wxString Subscriptions::Follow(Subscription subscription) {
  if (const Subscription* same = WithAddress(subscription.address)) {
    const wxString id = same->id;
    // An empty folder in the new subscription leaves the old one's folder as it is.
    Edit(id, subscription.folder.empty() ? same->folder : subscription.folder,
         subscription.quality, subscription.options);
    // Named by its id, so it is checked even when paused.
    CheckNow({id});
    return id;
  }
  const wxString id = subscription.id;
  // Read, like the id, before the subscription is moved away.
  const bool listed = !subscription.NeverListed();
  file_.subscriptions.push_back(std::move(subscription));
  Save();
  Tell();
  if (!listed) CheckNow({id});
  return id;
}

void Subscriptions::Remove(const wxString& id) {
  auto& all = file_.subscriptions;
  // The queue is left alone: a source removed while it waits or is being listed still yields a
  // listing, which ApplyListing drops because the id is gone.
  all.erase(std::remove_if(all.begin(), all.end(),
                           [&id](const Subscription& s) { return s.id == id; }),
            all.end());
  Save();
  Tell();
}

void Subscriptions::SetPaused(const wxString& id, bool paused) {
  Subscription* s = Find(id);
  if (s == nullptr) return;
  s->paused = paused;
  Save();
  Tell();
}

void Subscriptions::Edit(const wxString& id, const wxString& folder,
                         Quality quality, const DownloadOptions& options) {
  Subscription* s = Find(id);
  if (s == nullptr) return;
  s->folder = folder;
  s->quality = quality;
  s->options = options;
  Save();
  Tell();
}

void Subscriptions::CheckNow(const std::vector<wxString>& ids) {
  std::vector<const Subscription*> chosen;
  for (const Subscription& s : file_.subscriptions) {
    const bool named = std::find(ids.begin(), ids.end(), s.id) != ids.end();
    // No ids means every subscription not paused; a named one is taken even if paused, and an
    // unknown id is passed over.
    if (ids.empty() ? !s.paused : named) chosen.push_back(&s);
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Subscription* s : chosen) {
      // Looks at waiting_ only, so a source that is being listed right now can be queued again.
      const bool queued =
          std::any_of(waiting_.begin(), waiting_.end(),
                      [s](const auto& entry) { return entry.first == s->id; });
      // Copies of their own: the thread reads them.
      if (!queued) waiting_.emplace_back(s->id.Clone(), s->address.Clone());
    }
    // A running thread picks up the new entries itself.
    if (running_ || waiting_.empty() || stopping_) return;
    // The last thread has ended its work but is still joinable, and assigning over a joinable
    // std::thread ends the program. Joining under the lock cannot block for long: running_ is
    // cleared in that thread's last locked block, after which it takes mutex_ no more.
    if (thread_.joinable()) thread_.join();
    running_ = true;
    thread_ = std::thread(&Subscriptions::RunChecks, this);
  }
  // Told after the lock is released, since a listener may call IsChecking or StageOf, which lock
  // mutex_ again.
  Tell();
}

CheckStage Subscriptions::StageOf(const wxString& id) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (listing_ == id) return CheckStage::kListing;
  const bool waits =
      std::any_of(waiting_.begin(), waiting_.end(),
                  [&id](const auto& entry) { return entry.first == id; });
  return waits ? CheckStage::kWaiting : CheckStage::kNone;
}

bool Subscriptions::IsChecking() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

void Subscriptions::StartSchedule(std::chrono::milliseconds delay) {
  startTimer_.StartOnce(static_cast<int>(delay.count()));
  // kDueLook in milliseconds: one minute gives 60000.
  dueTimer_.Start(static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(kDueLook).count()));
}

void Subscriptions::OnTaskTurn(int row, TaskTurn turn) {
  const DownloadTask* task = tasks_.At(row);
  // Only a finished task with an archive key can change a count. The key is compared as UTF-8 with
  // the known keys of each subscription.
  if (turn != TaskTurn::kFinished || task == nullptr ||
      task->info.archive.empty()) {
    return;
  }
  const std::string key = task->info.archive.utf8_string();
  const bool ours = std::any_of(
      file_.subscriptions.begin(), file_.subscriptions.end(),
      [&key](const Subscription& s) { return s.known.count(key) > 0; });
  if (ours) Tell();
}

void Subscriptions::CheckDue() {
  std::vector<wxString> due;
  const std::int64_t now = Now();
  for (const Subscription& s : file_.subscriptions) {
    if (!s.paused && IsCheckDue(s.lastCheck, now, file_.checkHours)) {
      due.push_back(s.id);
    }
  }
  // An empty list must not reach CheckNow, which would take it as every subscription not paused.
  if (!due.empty()) CheckNow(due);
}

// The check's thread: one source after another until none waits.
void Subscriptions::RunChecks() {
  for (;;) {
    std::pair<wxString, wxString> next;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      listing_.clear();
      if (waiting_.empty() || stopping_) {
        // Cleared under the same lock that found the queue empty. CheckNow thus either adds its
        // entry before this look, or sees running_ false and starts a new thread; no entry is left
        // behind.
        running_ = false;
        CallAfter([this] { Tell(); });
        return;
      }
      // Leaves the queue and becomes listing_ in one locked step, so StageOf never finds it in
      // neither place.
      next = waiting_.front();
      waiting_.pop_front();
      listing_ = next.first;
    }
    CallAfter([this] { Tell(); });
    Listing listing = ListSource(next.first, next.second);
    // A listing cut short by the stop is dropped, not stored as a failure; the next round ends the
    // thread.
    if (stopping_) continue;
    CallAfter([this, listing] { TakeListing(listing); });
  }
}

Subscriptions::Listing Subscriptions::ListSource(
    const wxString& id, const wxString& address) const {
  Listing listing;
  listing.id = id;
  const YtdlpAnalysis analysis = AnalyseWithYtdlp(
      address.utf8_string(), proxy_.Get(), [this] { return stopping_.load(); },
      kAnalysisTimeLimit, true);
  listing.ffmpeg = FfmpegAvailable();
  // The order matters: a playlist counts even if yt-dlp also reported an error, and only a run
  // with neither is taken for a single video.
  if (!analysis.ran) {
    listing.failure = "yt-dlp could not be run.";
  } else if (analysis.playlist) {
    listing.playlist = analysis.playlist;
  } else if (!analysis.error.empty()) {
    listing.failure = wxString::FromUTF8(ReadableYtdlpError(analysis.error));
  } else {
    listing.failure =
        "This address is one video, not a channel, playlist or "
        "feed.";
  }
  return listing;
}

void Subscriptions::TakeListing(Listing listing) {
  arrived_.push_back(std::move(listing));
  // The question in ApplyListing can run an event loop that delivers the next listing here. That
  // inner call only queues it, and the outer loop takes it when the question is answered.
  if (taking_) return;
  taking_ = true;
  while (!arrived_.empty()) {
    Listing next = std::move(arrived_.front());
    arrived_.pop_front();
    ApplyListing(next);
  }
  taking_ = false;
}

wxString Subscriptions::FolderFor(Subscription& subscription,
                                  const wxString& title) {
  // Keeps wxWidgets from showing its own message when a folder cannot be made; ApplyListing
  // reports the problem in the result.
  const wxLogNull quiet;
  if (subscription.folder.empty()) {
    // Stored in the subscription, so later checks use the same folder even if the source's title
    // changes.
    subscription.folder = MakePlaylistFolder(store_.GetLastOutputDir(), title);
  } else if (!wxDirExists(subscription.folder)) {
    wxFileName::Mkdir(subscription.folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  }
  return subscription.folder.empty() ||
                 !OutputFolderProblem(subscription.folder).empty()
             ? wxString()
             : subscription.folder;
}

void Subscriptions::ApplyListing(const Listing& listing) {
  Subscription* s = Find(listing.id);
  if (s == nullptr) return;
  if (!listing.playlist) {
    s->failed = true;
    s->result = listing.failure;
    // A failed check counts as a check too, so the due time is reckoned from this attempt.
    s->lastCheck = Now();
    Save();
    return Tell();
  }
  const wxString title = wxString::FromUTF8(listing.playlist->title);
  if (!title.empty()) s->title = title;
  // Without a question set, or on a later listing, kAsk leaves this false.
  bool all = s->start == BackCatalogue::kAll;
  if (s->NeverListed() && s->start == BackCatalogue::kAsk && ask_) {
    // A copy, because s points into the vector and may no longer hold after the question; the
    // subscription is looked up again by this id.
    const wxString id = s->id;
    all = ask_(*s, listing.playlist->entries.size());
    // The question's loop may have let it be removed.
    if ((s = Find(id)) == nullptr) return;
  }
  const wxString folder = FolderFor(*s, s->title);
  s->lastCheck = Now();
  // Returns before any entry is taken, so the videos are left for a later check.
  if (folder.empty()) {
    s->failed = true;
    s->result = OutputFolderProblem(
        s->folder.empty() ? store_.GetLastOutputDir() : s->folder);
    Save();
    return Tell();
  }
  const std::vector<YtdlpEntry> taken =
      TakeNewEntries(*s, listing.playlist->entries, archive_.Keys(),
                     tasks_.ListedArchiveKeys(), all);
  s->failed = false;
  s->result = NewVideosText(taken.size());
  // take_ and Tell run code from outside that could change the list, so tell_ gets this copy
  // instead of s.
  const Subscription told = *s;
  Save();
  if (!taken.empty()) {
    take_(PlaylistTasks(taken, s->quality, listing.ffmpeg, folder, s->options));
  }
  Tell();
  if (!taken.empty() && tell_) tell_(told, taken.size());
}
