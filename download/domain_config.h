// DomainConfig: the task store. Keeps the tasks across runs in the task
// list file (XML), holds the last output folder and, in memory only, the
// proxy settings. One instance, theDomainConfig, lives from start-up to
// exit. Every change of the file runs under one process-wide lock and is
// saved whole into a temporary file that then replaces the old one, so the
// file is never half written. Download threads call SetProcess and
// SetSuffix; everything else runs on the GUI thread.
#ifndef DOWNLOAD_DOMAIN_CONFIG_H
#define DOWNLOAD_DOMAIN_CONFIG_H

#include <wx/string.h>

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

  std::vector<TaskInfo> GetTasks() const { return tasks_; }
  // Each change below is one load, change and save of the file, whatever
  // the number of tasks it touches.
  void AddTask(const TaskInfo& task);
  void AddTasks(const std::vector<TaskInfo>& tasks);
  void RemoveTask(int index);
  // Indices as the list stands before the removal; those past the end are
  // ignored.
  void RemoveTasks(const std::vector<int>& indices);
  void MoveTaskDown(int index);
  void SetProcess(int index, const wxString& text);
  // A yt-dlp task whose container changed in the merge.
  void SetSuffix(int index, const wxString& suffix);

  void SaveLastOutputDir();
  wxString GetLastOutputDir() const { return lastOutputDir_; }
  void SetLastOutputDir(const wxString& folder) { lastOutputDir_ = folder; }

  ProxySettings GetProxySettings() const;
  void SetProxySettings(const ProxySettings& settings);

 private:
  // Loads the file, applies change to its root and saves it when change
  // says it changed something. Under the process-wide lock.
  void ChangeFile(const std::function<bool(wxXmlNode& root)>& change);
  bool LoadDocument(wxXmlDocument& document) const;
  bool LoadUsableDocument(wxXmlDocument& document) const;
  bool SaveDocument(const wxXmlDocument& document) const;
  bool ReplaceFile(
      const std::function<bool(class wxOutputStream&)>& write) const;
  void KeepDamagedFile() const;
  void ReadTasks(const wxXmlDocument& document);

  wxString path_;
  wxString lastOutputDir_;
  std::vector<TaskInfo> tasks_;
  mutable std::mutex proxyMutex_;
  ProxySettings proxy_;
};

extern DomainConfig* theDomainConfig;

#endif
