// Subscriptions: the followed sources of one run. Owns their list and its
// file, and checks them: at start-up after a delay, whenever one is due,
// and when asked. A check lists the source with yt-dlp (--flat-playlist)
// on a thread of its own, one source after another, never two checks at
// once; back on the GUI thread it takes the videos not in the record of
// downloads, adds them through the task manager in one call, and stores
// the result. A source that fails keeps its subscription and says why.
// GUI thread.
#ifndef SUBSCRIPTIONS_SUBSCRIPTIONS_H
#define SUBSCRIPTIONS_SUBSCRIPTIONS_H

#include <wx/event.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tasks/subscription_store.h"
#include "tasks/task_manager.h"

class DomainConfig;
class DownloadArchive;
class SessionProxy;

class SubscriptionListener {
 public:
  virtual ~SubscriptionListener() = default;
  // The list, a subscription, whether a check runs, or how many of a
  // subscription's videos are downloaded has changed.
  virtual void OnSubscriptionsChanged() = 0;
};

class Subscriptions : public wxEvtHandler, public TaskListener {
 public:
  // Whether the first check of a subscription that asks takes all the
  // count videos the source has now; no when nobody answers.
  using BackCatalogueQuestion =
      std::function<bool(const Subscription&, std::size_t count)>;
  // A finished check added count videos of the subscription.
  using NewVideosTeller =
      std::function<void(const Subscription&, std::size_t count)>;

  // path: the file, read now. New videos go to tasks unless archive or
  // tasks know them; a subscription without a folder gets one below
  // store's last output folder; the listings go through proxy. All
  // outlive this object.
  Subscriptions(wxString path, TaskManager& tasks, DownloadArchive& archive,
                const DomainConfig& store, const SessionProxy& proxy);
  // Stops a running check and waits for its thread.
  ~Subscriptions() override;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  void AddListener(SubscriptionListener* listener);
  void RemoveListener(SubscriptionListener* listener);
  void AskBackCatalogueWith(BackCatalogueQuestion ask) {
    ask_ = std::move(ask);
  }
  void TellNewVideosWith(NewVideosTeller tell) { tell_ = std::move(tell); }
  // Where a check's new videos go as tasks, in one call: the program's
  // intake; the task manager itself until it is given.
  using TaskTaker = std::function<void(std::vector<TaskInfo>)>;
  void HandTasksTo(TaskTaker take) { take_ = std::move(take); }

  const std::vector<Subscription>& List() const { return file_.subscriptions; }
  const Subscription* WithId(const wxString& id) const;
  // A subscription of the same address, if there is one.
  const Subscription* WithAddress(const wxString& address) const;
  int CheckHours() const { return file_.checkHours; }
  // Where the file damaged part-way that was read at start-up is kept; ""
  // when it was whole.
  const wxString& DamagedFileKeptAs() const { return file_.damagedKeptAs; }
  void SetCheckHours(int hours);

  // Stores the subscription and checks it; one of the same address takes
  // its folder, quality, options instead. Returns the id checked.
  wxString Follow(Subscription subscription);
  void Remove(const wxString& id);
  void SetPaused(const wxString& id, bool paused);
  void Edit(const wxString& id, const wxString& folder, Quality quality,
            const DownloadOptions& options);

  // Queues a check of these (every one not paused when none is named)
  // behind a running one; one already queued is not queued twice.
  void CheckNow(const std::vector<wxString>& ids = {});
  bool IsChecking() const;
  // Whether the subscription waits for its check or is being listed.
  CheckStage StageOf(const wxString& id) const;
  // The first check of every subscription after delay, then each one when
  // due, looked at every minute.
  void StartSchedule(std::chrono::milliseconds delay);

  // The file is written whole from memory: a save that failed (a full
  // disk) is made good by the next that works. SaveUnsaved tries now; true
  // when the file holds everything.
  bool SaveUnsaved();
  bool HasUnsavedChanges() const { return unsaved_; }

  // A finished video of a subscription changes its count of downloads.
  void OnTaskTurn(int row, TaskTurn turn) override;
  void OnTasksAdded(int, int) override {}
  void OnTasksRemoved(const std::vector<int>&) override {}
  void OnTasksSwapped(int, int) override {}
  void OnTaskProgress(int, const ProgressFigures&) override {}

 private:
  struct Listing {
    wxString id;
    std::optional<YtdlpPlaylist> playlist;
    wxString failure;  // why there is no playlist
    bool ffmpeg = false;
  };
  Subscription* Find(const wxString& id);
  void Save();
  void Tell();
  void RunChecks();
  Listing ListSource(const wxString& id, const wxString& address) const;
  void TakeListing(Listing listing);
  void ApplyListing(const Listing& listing);
  wxString FolderFor(Subscription& subscription, const wxString& title);
  void CheckDue();

  const wxString path_;
  TaskManager& tasks_;
  DownloadArchive& archive_;
  const DomainConfig& store_;
  const SessionProxy& proxy_;
  SubscriptionFile file_;
  bool unsaved_ = false;
  std::vector<SubscriptionListener*> listeners_;
  BackCatalogueQuestion ask_;
  NewVideosTeller tell_;
  wxTimer startTimer_;
  wxTimer dueTimer_;
  TaskTaker take_;
  // Listings the GUI thread has still to take in: one is taken at a time,
  // also while a question about the back catalogue is open.
  std::deque<Listing> arrived_;
  bool taking_ = false;

  mutable std::mutex mutex_;  // guards waiting_, listing_, running_, thread_
  std::deque<std::pair<wxString, wxString>> waiting_;  // id, address
  wxString listing_;  // the id the thread lists; empty between sources
  bool running_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

#endif
