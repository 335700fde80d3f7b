/*
 * Holds the program's settings in memory, one value per settings file, and keeps memory, file and
 * listeners in step. The constructor loads the files; after that the getters hand out copies taken
 * under mutex_. The setters meet in Change, which swaps the value and saves it under one lock,
 * then passes the kind of setting to Tell. Tell carries the news to the main thread and calls the
 * listeners there.
 */
#include "tasks/program_settings.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <algorithm>
#include <utility>

#include "core/app_util.h"

ProgramSettings::Paths ProgramSettings::InDataFolder() {
  return {AppUtil::GetLimitsPath(),       AppUtil::GetDownloadOptionsPath(),
          AppUtil::GetToolSettingsPath(), AppUtil::GetLookChoicePath(),
          AppUtil::GetWindowLayoutPath(), AppUtil::GetUnattendedSettingsPath()};
}

// The members are set up in the order the class declares them, not the order written here, so
// paths_ has to be declared before the values loaded from it.
ProgramSettings::ProgramSettings(Paths paths)
    : paths_(std::move(paths)),
      limits_(LoadDownloadLimits(paths_.limits)),
      defaultOptions_(LoadDefaultOptions(paths_.defaultOptions)),
      tools_(LoadToolSettings(paths_.tools)),
      look_(LoadLookChoice(paths_.look)),
      layout_(LoadWindowLayout(paths_.layout)),
      unattended_(LoadUnattendedSettings(paths_.unattended)) {}

DownloadLimits ProgramSettings::Limits() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return limits_;
}

DownloadOptions ProgramSettings::DefaultOptions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return defaultOptions_;
}

ToolSettings ProgramSettings::Tools() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tools_;
}

LookChoice ProgramSettings::Look() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return look_;
}

bool ProgramSettings::SetLimits(const DownloadLimits& limits) {
  return Change(limits_, limits, SettingKind::kLimits, [this, limits] {
    return SaveDownloadLimits(paths_.limits, limits);
  });
}

bool ProgramSettings::SetDefaultOptions(const DownloadOptions& options) {
  return Change(defaultOptions_, options, SettingKind::kDefaultOptions,
                [this, options] {
                  return SaveDefaultOptions(paths_.defaultOptions, options);
                });
}

bool ProgramSettings::SetTools(const ToolSettings& tools) {
  return Change(tools_, tools, SettingKind::kTools, [this, tools] {
    return SaveToolSettings(paths_.tools, tools);
  });
}

WindowLayout ProgramSettings::Layout() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return layout_;
}

// Written only when it changed: the window hands its layout over as it
// closes, most often as it was.
bool ProgramSettings::SetLayout(const WindowLayout& layout) {
  // Layout() takes and frees the lock before Change takes it again; holding it across both would
  // deadlock.
  if (Layout() == layout) return true;
  return Change(layout_, layout, SettingKind::kLayout, [this, &layout] {
    return SaveWindowLayout(paths_.layout, layout);
  });
}

UnattendedSettings ProgramSettings::Unattended() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return unattended_;
}

bool ProgramSettings::SetUnattended(const UnattendedSettings& unattended) {
  if (Unattended() == unattended) return true;
  return Change(unattended_, unattended, SettingKind::kUnattended,
                [this, &unattended] {
                  return SaveUnattendedSettings(paths_.unattended, unattended);
                });
}

bool ProgramSettings::SetLook(LookChoice look) {
  return Change(look_, look, SettingKind::kLook,
                [this, look] { return SaveLookChoice(paths_.look, look); });
}

// Saved under the lock, so that two threads' changes reach the file in
// the order they hold.
template <typename Value>
bool ProgramSettings::Change(Value& held, const Value& value, SettingKind kind,
                             const std::function<bool()>& save) {
  bool changed = false;
  bool saved = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compared before held is overwritten. The new value is held even when the save fails: the
    // result speaks of the file, not of the value. An equal value is saved again but not told.
    changed = !(held == value);
    held = value;
    saved = save();
  }
  // Told after the lock is freed, since a listener that calls a getter would otherwise wait for a
  // mutex its own thread holds.
  if (changed) Tell(kind);
  return saved;
}

void ProgramSettings::Tell(SettingKind kind) {
  if (!wxIsMainThread()) {
    // From a worker thread the call is queued for the main thread's event loop, so the setter can
    // return before the listeners have run.
    CallAfter([this, kind] { Tell(kind); });
    return;
  }
  // A copy, so that a listener may add or remove listeners during its call without upsetting the
  // loop. mutex_ does not guard listeners_, so the list is to be changed on the main thread.
  const std::vector<SettingsListener*> listeners = listeners_;
  for (SettingsListener* listener : listeners) listener->OnSettingChanged(kind);
}

void ProgramSettings::AddListener(SettingsListener* listener) {
  listeners_.push_back(listener);
}

void ProgramSettings::RemoveListener(SettingsListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener),
                   listeners_.end());
}
