// DomainConfig: the task store. Keeps the tasks across runs in the task
// list file (XML) and holds the last output folder. The program makes one
// at start-up and hands it to what uses it; it lives until exit. Every change
// of the file runs under one process-wide lock and is saved whole into a
// temporary file that then replaces the old one, so the file is never half
// written. Changes find their tasks by id, so that a task that has moved or
// left the list (here or in another instance) is never mistaken for another.
// Download threads call SetProcess, SetSuffix, SetUrl and SetFailure;
// everything else runs on the GUI thread. Texts that several threads store at
// about the same moment are saved together, and each call returns only once its
// text is in the file.
#ifndef TASKS_DOMAIN_CONFIG_H
#define TASKS_DOMAIN_CONFIG_H

#include <wx/string.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "tasks/task_info.h"

class wxXmlDocument;
class wxXmlNode;

// Its role: the task store (the task list file and the last output folder).
class DomainConfig {
 public:
  // kLater: the list is read by a later Load, which may run on another
  // thread while nothing else uses the store.
  enum class Loading { kNow, kLater };
  explicit DomainConfig(const wxString& path, Loading loading = Loading::kNow);
  virtual ~DomainConfig();

  void Load();
  bool IsUsable() const;
  // Of a list that the last Load found damaged part-way: how many tasks
  // before the damage it took back, and where the damaged file is kept.
  std::optional<std::size_t> RecoveredTasks() const { return recovered_; }
  const wxString& DamagedFileKeptAs() const { return damagedKeptAs_; }
  void WriteTemplate(bool force);

  // The tasks the last Load read, handed over once: the store keeps no
  // copy of them.
  std::deque<TaskInfo> TakeLoadedTasks() { return std::move(tasks_); }
  // Each change below is one load, change and save of the file, whatever
  // the number of tasks it touches; an id that the file no longer holds
  // changes nothing.
  void AddTasks(const std::vector<TaskInfo>& tasks);
  void RemoveTask(const wxString& id);
  void RemoveTasks(const std::vector<wxString>& ids);
  // Swaps the task with the one after it.
  void MoveTaskDown(const wxString& id);
  // The progress text, and with it the file's whole size in bytes when
  // known (else "").
  void SetProcess(const wxString& id, const wxString& text,
                  const wxString& size = wxString());
  // A yt-dlp task whose container changed in the merge.
  void SetSuffix(const wxString& id, const wxString& suffix);
  // A stream address refreshed from its page.
  void SetUrl(const wxString& id, const wxString& url);
  // Why the task failed.
  void SetFailure(const wxString& id, const wxString& reason);
  // The tasks started again: failed no more.
  void ClearFailures(const std::vector<wxString>& ids);

  void SaveLastOutputDir();

  // Changes the file could not take are kept in memory, with the later
  // ones, until SaveUnsaved (tried again now) writes them all: true when
  // nothing is left unsaved.
  bool SaveUnsaved();
  bool HasUnsavedChanges() const;
  // Told once when saving begins to fail (why, in a sentence) and once
  // when it works again (""); on the thread that tried, under the lock.
  using SaveProblemHandler = std::function<void(const wxString& problem)>;
  void TellSaveProblemsTo(SaveProblemHandler handler);
  wxString GetLastOutputDir() const { return lastOutputDir_; }
  void SetLastOutputDir(const wxString& folder) { lastOutputDir_ = folder; }

 protected:
  // Replaces the file with document; false when it could not.
  virtual bool SaveDocument(const wxXmlDocument& document) const;

 private:
  // Loads the file, applies change to its root and saves it when change
  // says it changed something. Under the process-wide lock.
  using Change = std::function<bool(wxXmlNode& root)>;
  void ChangeFile(const Change& change);
  // The same, with the lock already held.
  void ChangeFileLocked(const Change& change);
  // Gives the tasks of a list stored without ids the ids they loaded
  // with. Under the lock.
  void StoreLoadedIds();
  // Applies change in the next save of the changes queued by all threads;
  // returns once that save is done.
  void ChangeWithOthers(Change change);
  void SetAttributeLater(const wxString& id, const wxString& name,
                         const wxString& value);
  bool LoadDocument(wxXmlDocument& document) const;
  void TellSaveProblem(const wxString& problem) const;

  wxString path_;
  std::optional<std::size_t> recovered_;
  // The list as the program has it while the file cannot take it; under
  // the process-wide lock.
  std::unique_ptr<wxXmlDocument> unsaved_;
  SaveProblemHandler onSaveProblem_;
  wxString damagedKeptAs_;
  wxString lastOutputDir_;
  std::deque<TaskInfo> tasks_;
  std::mutex queueMutex_;
  std::condition_variable saved_;
  std::vector<Change> queued_;
  // Batches are numbered from 1 and saved in order.
  std::uint64_t queuingBatch_ = 1;
  std::uint64_t savedBatch_ = 0;
  bool saving_ = false;
};

#endif
