// DomainConfig: the task store. Keeps the tasks across runs in the task
// list file (XML), holds the last output folder and, in memory only, the
// proxy settings. One instance, theDomainConfig, lives from start-up to
// exit. Every change of the file runs under one process-wide lock and is
// saved whole into a temporary file that then replaces the old one, so the
// file is never half written. Download threads call SetProcess and
// SetSuffix; everything else runs on the GUI thread. Texts that several
// threads store at about the same moment are saved together, and each call
// returns only once its text is in the file.
#ifndef DOWNLOAD_DOMAIN_CONFIG_H
#define DOWNLOAD_DOMAIN_CONFIG_H

#include <wx/string.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "task_info.h"

class wxXmlDocument;
class wxXmlNode;

class DomainConfig {
 public:
  explicit DomainConfig(const wxString& path);
  virtual ~DomainConfig();

  void Load();
  bool IsUsable() const;
  void WriteTemplate(bool force);

  const std::deque<TaskInfo>& GetTasks() const { return tasks_; }
  // Each change below is one load, change and save of the file, whatever
  // the number of tasks it touches.
  // Where a task stands in the list now, or -1 when it has left it; asked
  // when the change is applied, under the file's lock.
  using TaskLocator = std::function<int()>;
  // Runs under the file's lock right after a change of the list's order,
  // so that locators never see the file and the rows disagree.
  using AfterChange = std::function<void()>;

  void AddTask(const TaskInfo& task);
  void AddTasks(const std::vector<TaskInfo>& tasks);
  void RemoveTask(int index);
  // Indices as the list stands before the removal; those past the end are
  // ignored.
  void RemoveTasks(const std::vector<int>& indices,
                   const AfterChange& renumber = {});
  void MoveTaskDown(int index, const AfterChange& renumber = {});
  void SetProcess(int index, const wxString& text);
  void SetProcess(const TaskLocator& task, const wxString& text);
  // A yt-dlp task whose container changed in the merge.
  void SetSuffix(const TaskLocator& task, const wxString& suffix);

  void SaveLastOutputDir();
  wxString GetLastOutputDir() const { return lastOutputDir_; }
  void SetLastOutputDir(const wxString& folder) { lastOutputDir_ = folder; }

  ProxySettings GetProxySettings() const;
  void SetProxySettings(const ProxySettings& settings);

 private:
  // Loads the file, applies change to its root and saves it when change
  // says it changed something. Under the process-wide lock.
  using Change = std::function<bool(wxXmlNode& root)>;
  void ChangeFile(const Change& change, const AfterChange& after = {});
  // Applies change in the next save of the changes queued by all threads;
  // returns once that save is done.
  void ChangeWithOthers(Change change);
  void SetAttributeLater(const TaskLocator& task, const wxString& name,
                         const wxString& value);
  bool LoadDocument(wxXmlDocument& document) const;
  bool SaveDocument(const wxXmlDocument& document) const;

  wxString path_;
  wxString lastOutputDir_;
  std::deque<TaskInfo> tasks_;
  std::mutex queueMutex_;
  std::condition_variable saved_;
  std::vector<Change> queued_;
  // Batches are numbered from 1 and saved in order.
  std::uint64_t queuingBatch_ = 1;
  std::uint64_t savedBatch_ = 0;
  bool saving_ = false;
  mutable std::mutex proxyMutex_;
  ProxySettings proxy_;
};

extern DomainConfig* theDomainConfig;

#endif
