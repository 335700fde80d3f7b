// What the program asks of the computer's power: whether it may sleep,
// hibernate or shut down, doing so, and keeping it awake while downloads
// run. On Linux logind over the system bus, never with a password asked
// (interactive authorisation off); on Windows the system's own calls.
// One seam: tests hand their own. GUI thread.
#ifndef CORE_POWER_CONTROL_H
#define CORE_POWER_CONTROL_H

#include <wx/string.h>

#include <memory>

enum class PowerAction { kSleep, kHibernate, kShutDown };

struct PowerChoice {
  bool available = false;
  // Why not, a sentence; empty when available.
  wxString reason;
};

class PowerControl {
 public:
  virtual ~PowerControl() = default;
  virtual PowerChoice Can(PowerAction action) = 0;
  // False when the system refused.
  virtual bool Do(PowerAction action) = 0;
  // Keeps the computer from sleeping, on its own or when idle, while held.
  virtual void KeepAwake(bool held) = 0;
};

// The system's own: logind on Linux, the power calls on Windows.
std::unique_ptr<PowerControl> SystemPowerControl();

#endif
