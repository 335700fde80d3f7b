// ProgramSettings: the one owner of the settings kept in the data folder:
// the download limits, the default download options, how yt-dlp is kept
// current, the look, the main window's layout and what runs unattended. Made by
// the program at start, which loads every file once; whoever needs a setting
// gets a typed copy, a dialog edits a copy and gives it back. Each change is
// saved at once as its file always was (written whole, a damaged file kept
// aside when read) and told to the listeners on the GUI thread, so that the
// running parts follow it. The proxy is no setting of this kind: it stays in
// memory (SessionProxy).
#ifndef TASKS_PROGRAM_SETTINGS_H
#define TASKS_PROGRAM_SETTINGS_H

#include <wx/event.h>
#include <wx/string.h>

#include <functional>
#include <mutex>
#include <vector>

#include "tasks/download_limits.h"
#include "tasks/download_options.h"
#include "tasks/look_choice.h"
#include "tasks/tool_settings.h"
#include "tasks/unattended_settings.h"
#include "tasks/window_layout.h"

enum class SettingKind {
  kLimits,
  kDefaultOptions,
  kTools,
  kLook,
  kLayout,
  kUnattended
};

class SettingsListener {
 public:
  virtual ~SettingsListener() = default;
  virtual void OnSettingChanged(SettingKind kind) = 0;
};

class ProgramSettings : public wxEvtHandler {
 public:
  struct Paths {
    wxString limits;
    wxString defaultOptions;
    wxString tools;
    wxString look;
    wxString layout = wxString();
    wxString unattended = wxString();
  };
  // The files of the data folder.
  static Paths InDataFolder();

  explicit ProgramSettings(Paths paths = InDataFolder());
  ProgramSettings(const ProgramSettings&) = delete;
  ProgramSettings& operator=(const ProgramSettings&) = delete;

  // Any thread.
  DownloadLimits Limits() const;
  DownloadOptions DefaultOptions() const;
  ToolSettings Tools() const;
  LookChoice Look() const;
  WindowLayout Layout() const;
  UnattendedSettings Unattended() const;

  // Each holds from now on, is saved, and is told to the listeners when it
  // differs from what was; false when its file could not be written (it
  // holds for this run all the same).
  bool SetLimits(const DownloadLimits& limits);
  bool SetDefaultOptions(const DownloadOptions& options);
  bool SetTools(const ToolSettings& tools);
  bool SetLook(LookChoice look);
  bool SetLayout(const WindowLayout& layout);
  bool SetUnattended(const UnattendedSettings& unattended);

  // GUI thread.
  void AddListener(SettingsListener* listener);
  void RemoveListener(SettingsListener* listener);

 private:
  template <typename Value>
  bool Change(Value& held, const Value& value, SettingKind kind,
              const std::function<bool()>& save);
  void Tell(SettingKind kind);

  const Paths paths_;
  mutable std::mutex mutex_;
  DownloadLimits limits_;
  DownloadOptions defaultOptions_;
  ToolSettings tools_;
  LookChoice look_;
  WindowLayout layout_;
  UnattendedSettings unattended_;
  std::vector<SettingsListener*> listeners_;
};

#endif
