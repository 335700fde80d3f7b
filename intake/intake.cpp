/*
 * Takes requests in and turns them into tasks, mostly in deferred steps. Take checks a request,
 * stores an add and queues Carry, which tells the listeners and starts the work. StartAdd gives
 * each stored add its own UnattendedAdd, whose callbacks pass tasks to AddTasks and finally queue
 * EndAdd, which clears the pending entry and reports the count. Subscriptions deliver through
 * AddTasks as well.
 */
#include "intake/intake.h"

#include <algorithm>
#include <utility>

#include "core/app_util.h"
#include "subscriptions/subscriptions.h"
#include "tasks/domain_config.h"
#include "tasks/new_task_check.h"
#include "tasks/program_settings.h"
#include "tasks/task_manager.h"
#include "unattended_add.h"

// One add without New Task while its analysis runs.
struct Intake::Running {
  std::unique_ptr<UnattendedAdd> add;
  wxString pendingId;
  wxString address;
  // A running sum, as the tasks may be delivered in more than one batch.
  std::size_t tasks = 0;
};

Intake::Intake(const IntakeParts& parts, const wxString& pendingPath)
    : parts_(parts), pending_(pendingPath) {
  // The handler captures this, so the destructor has to replace it.
  parts_.subscriptions.HandTasksTo(
      [this](std::vector<TaskInfo> tasks) { AddTasks(std::move(tasks)); });
}

Intake::~Intake() {
  // From here on the subscriptions hand over straight to the task manager; this handler refers to
  // that alone and so stays valid after the intake is gone.
  parts_.subscriptions.HandTasksTo(
      [&tasks = parts_.tasks](std::vector<TaskInfo> made) {
        tasks.AddNewTasks(std::move(made));
      });
  // Each add's analysis ends with it, before what it would report to.
  running_.clear();
}

void Intake::AddListener(IntakeListener* listener) {
  // Held as a plain pointer: a listener removes itself before it dies, and not from inside a
  // notification, which is walking this same list.
  listeners_.push_back(listener);
}

void Intake::RemoveListener(IntakeListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener),
                   listeners_.end());
}

wxString Intake::TakeHandedOver(const wxString& text) {
  const IntakeRequest request = RequestFromJson(text.utf8_string());
  if (!request.problem.empty()) return request.problem;
  return Take(request);
}

// What the door that handed the request over could not know is checked
// here, and an add is stored before it is answered as taken.
wxString Intake::Take(IntakeRequest request) {
  if (!request.problem.empty()) return request.problem;
  wxString pendingId;
  if (request.add) {
    // Filled in before storing, so the pending entry keeps the folder of this moment even if the
    // last output folder changes before the add is taken up again.
    if (request.add->folder.empty()) {
      request.add->folder = parts_.store.GetLastOutputDir();
    }
    const wxString problem = OutputFolderProblem(request.add->folder);
    if (!problem.empty()) return problem;
    // Stored after the checks, so a refused add leaves no entry behind.
    const std::optional<wxString> id = pending_.Add(*request.add);
    if (!id) {
      return "The add could not be stored: the data folder " +
             AppUtil::GetDataDir() + " cannot be written.";
    }
    pendingId = *id;
  }
  // The lambda copies both values because they outlive this call. If the intake is destroyed
  // first, the queued call is dropped with it and a stored add stays pending.
  CallAfter([this, request, pendingId] { Carry(request, pendingId); });
  return wxString();
}

void Intake::Carry(const IntakeRequest& request, const wxString& pendingId) {
  for (IntakeListener* listener : listeners_) listener->OnRequestArrived();
  if (request.add) StartAdd({pendingId, *request.add});
  if (request.subscribe) {
    parts_.subscriptions.Follow(
        SubscriptionFor(*request.subscribe, request.backCatalogue,
                        parts_.settings.DefaultOptions()));
  }
  if (request.checkSubscriptions) parts_.subscriptions.CheckNow();
  if (request.subscribe || request.checkSubscriptions) {
    for (IntakeListener* listener : listeners_)
      listener->OnSubscriptionsAsked();
  }
  if (!request.address.empty()) {
    for (IntakeListener* listener : listeners_) {
      listener->OnOpenAsked(request.address);
    }
  }
}

void Intake::TakeUpPending() {
  // A copy, because StartAdd removes the entry from pending_ when its analysis cannot start, which
  // would upset a loop over the original. StartAdd also reads its entry after that removal.
  const std::vector<PendingAdds::Entry> earlier = pending_.Entries();
  for (const PendingAdds::Entry& entry : earlier) StartAdd(entry);
}

void Intake::StartAdd(const PendingAdds::Entry& entry) {
  auto running = std::make_unique<Running>();
  // Stays valid for the callback below: moving the unique_ptr into running_, or growing that
  // vector, does not move the object itself.
  Running* const made = running.get();
  made->pendingId = entry.id;
  made->address = entry.request.address;
  made->add = std::make_unique<UnattendedAdd>(
      entry.request, parts_.store, parts_.archive, parts_.proxy, parts_.tools,
      parts_.settings.DefaultOptions(),
      [this, made](std::vector<TaskInfo> tasks) {
        made->tasks += tasks.size();
        AddTasks(std::move(tasks));
      },
      // Called from inside the add's own event: it goes a turn later.
      [this](UnattendedAdd* ended) {
        CallAfter([this, ended] { EndAdd(ended); });
      });
  if (made->add->Start()) {
    running_.push_back(std::move(running));
    return;
  }
  // An add that cannot start counts as ended with no tasks, so it is not tried again at the next
  // start.
  pending_.Remove(entry.id);
  for (IntakeListener* listener : listeners_) {
    listener->OnAddEnded(entry.request.address, 0);
  }
}

void Intake::EndAdd(UnattendedAdd* ended) {
  const auto found = std::find_if(running_.begin(), running_.end(),
                                  [ended](const std::unique_ptr<Running>& r) {
                                    return r->add.get() == ended;
                                  });
  if (found == running_.end()) return;
  // Taken out of the list first, so listeners already see Analysing() without this add, while done
  // keeps its address and count alive until they have been told.
  const std::unique_ptr<Running> done = std::move(*found);
  running_.erase(found);
  // Removed only after the tasks were handed over: a program killed in between repeats the add
  // rather than losing it.
  pending_.Remove(done->pendingId);
  for (IntakeListener* listener : listeners_) {
    listener->OnAddEnded(done->address, done->tasks);
  }
}

void Intake::AddChosen(std::vector<TaskInfo> tasks,
                       const std::optional<Subscription>& followed) {
  // Tasks from New Task go straight to the task manager without an entry in pending_, as they need
  // no further analysis here.
  AddTasks(std::move(tasks));
  if (followed) parts_.subscriptions.Follow(*followed);
}

void Intake::AddTasks(std::vector<TaskInfo> tasks) {
  // Callers may pass an empty list; the task manager is then left alone.
  if (tasks.empty()) return;
  parts_.tasks.AddNewTasks(std::move(tasks));
}
