// Intake: the one way in for every request for a video, whichever door it
// comes through (New Task's choice, a command line, a later start or the
// browser's host through the instance channel, Follow, a subscription's
// new videos). A request is checked, an add stored until it has become
// tasks, analysed where needed, its stream or its playlist's videos chosen
// and named, and the tasks handed to the task manager. Its listeners hear
// what a window may show; it needs none. GUI thread.
#ifndef INTAKE_INTAKE_H
#define INTAKE_INTAKE_H

#include <wx/event.h>
#include <wx/string.h>

#include <memory>
#include <optional>
#include <vector>

#include "intake/intake_request.h"
#include "intake/pending_adds.h"
#include "tasks/subscription.h"
#include "tasks/task_info.h"

class DomainConfig;
class DownloadArchive;
class ProgramSettings;
class SessionProxy;
class Subscriptions;
class TaskManager;
class ToolCheck;
class UnattendedAdd;

class IntakeListener {
 public:
  virtual ~IntakeListener() = default;
  // A request was taken, even one that asks nothing: the program's window
  // comes forward.
  virtual void OnRequestArrived() {}
  // New Task is asked for, analysing address when it is not empty.
  virtual void OnOpenAsked(const wxString& address) { (void)address; }
  // A source was followed or the sources are being checked.
  virtual void OnSubscriptionsAsked() {}
  // An add without New Task ended with this many tasks made of it: none
  // when its analysis failed (told through the user's messages) or found
  // only videos downloaded before.
  virtual void OnAddEnded(const wxString& address, std::size_t tasks) {
    (void)address;
    (void)tasks;
  }
};

// What the intake works with; all outlive it.
struct IntakeParts {
  TaskManager& tasks;
  Subscriptions& subscriptions;
  const DownloadArchive& archive;
  // Its last output folder takes an add that names none.
  const DomainConfig& store;
  const SessionProxy& proxy;
  // Checked when yt-dlp fails to analyse.
  ToolCheck& tools;
  // The default options of the tasks it makes.
  const ProgramSettings& settings;
};

class Intake : public wxEvtHandler {
 public:
  // pendingPath: the file of the adds taken and not yet made tasks of.
  Intake(const IntakeParts& parts, const wxString& pendingPath);
  // Running analyses end first; what they find is dropped (their adds
  // stay pending for the next start).
  ~Intake() override;
  Intake(const Intake&) = delete;
  Intake& operator=(const Intake&) = delete;

  void AddListener(IntakeListener* listener);
  void RemoveListener(IntakeListener* listener);

  // A request from a door, checked as the door reads it: "" when it is
  // taken, else why not. An add is stored before this returns; what the
  // request asks runs afterwards, since a door may be waiting for the
  // answer.
  wxString Take(IntakeRequest request);
  // A request handed over as its JSON text.
  wxString TakeHandedOver(const wxString& text);
  // The adds taken before the last end and never made tasks of.
  void TakeUpPending();
  // Tasks New Task chose and named, and the source it followed.
  void AddChosen(std::vector<TaskInfo> tasks,
                 const std::optional<Subscription>& followed = std::nullopt);
  // The adds whose analysis runs.
  std::size_t Analysing() const { return running_.size(); }
  const PendingAdds& Pending() const { return pending_; }

 private:
  struct Running;

  void Carry(const IntakeRequest& request, const wxString& pendingId);
  void StartAdd(const PendingAdds::Entry& entry);
  void EndAdd(UnattendedAdd* ended);
  void AddTasks(std::vector<TaskInfo> tasks);

  IntakeParts parts_;
  PendingAdds pending_;
  std::vector<std::unique_ptr<Running>> running_;
  std::vector<IntakeListener*> listeners_;
};

#endif
