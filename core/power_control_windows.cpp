// The system's power calls: SetSuspendState for sleep and hibernation,
// ExitWindowsEx with the shutdown privilege, SetThreadExecutionState to
// keep the computer awake (the GUI thread's state, which lasts while the
// thread does).
#include <windows.h>
// After windows.h, which it needs.
#include <powrprof.h>
#include <wx/intl.h>

#include "core/power_control.h"

namespace {

// A process normally holds the shutdown privilege switched off, and ExitWindowsEx fails until it
// is enabled in the process token.
bool MayShutDown() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(),
                        TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    return false;
  }
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  const bool found = LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege",
                                           &privileges.Privileges[0].Luid);
  // AdjustTokenPrivileges can succeed without granting anything, so only GetLastError tells
  // whether the privilege was enabled. It is read before CloseHandle, which could overwrite it.
  const bool enabled =
      found &&
      AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
      GetLastError() == ERROR_SUCCESS;
  CloseHandle(token);
  return enabled;
}

class WindowsPower : public PowerControl {
 public:
  ~WindowsPower() override { KeepAwake(false); }

  PowerChoice Can(PowerAction action) override {
    switch (action) {
      case PowerAction::kSleep:
        if (IsPwrSuspendAllowed()) return {true, wxString()};
        return {false, wxGetTranslation("This computer cannot sleep.")};
      case PowerAction::kHibernate:
        if (IsPwrHibernateAllowed()) return {true, wxString()};
        return {false,
                wxGetTranslation("Hibernation is off on this computer.")};
      case PowerAction::kShutDown:
        break;
    }
    // Shutting down is reported as available without testing the privilege; Do finds that out when
    // it acts, and returns false if it is missing.
    return {true, wxString()};
  }

  bool Do(PowerAction action) override {
    switch (action) {
      case PowerAction::kSleep:
        // The first argument chooses between the two: FALSE sleeps, TRUE hibernates. The last one,
        // FALSE, leaves wake events enabled.
        return SetSuspendState(FALSE, FALSE, FALSE);
      case PowerAction::kHibernate:
        return SetSuspendState(TRUE, FALSE, FALSE);
      case PowerAction::kShutDown:
        break;
    }
    // The privilege has to come first. True means that the shutdown was started, not that it has
    // finished.
    return MayShutDown() &&
           ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF,
                         SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_FLAG_PLANNED);
  }

  void KeepAwake(bool held) override {
    if (held == held_) return;
    held_ = held;
    // ES_CONTINUOUS makes the setting last until the next such call; without it the idle timer
    // would be reset just once. Passed alone, it withdraws the earlier request. Both calls must
    // come from the same thread.
    SetThreadExecutionState(held ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED
                                 : ES_CONTINUOUS);
  }

 private:
  bool held_ = false;
};

}  // namespace

std::unique_ptr<PowerControl> SystemPowerControl() {
  return std::make_unique<WindowsPower>();
}
