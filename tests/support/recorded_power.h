// The computer's power as a test records it: what was asked, what was
// done, and the sleep lock's takes and lets go; choices refused with a
// reason when the test says so. Nothing reaches the system.
#ifndef CLIP_TEST_RECORDED_POWER_H
#define CLIP_TEST_RECORDED_POWER_H

#include <map>
#include <vector>

#include "core/power_control.h"

namespace testsupport {

struct RecordedPower : PowerControl {
  PowerChoice Can(PowerAction action) override {
    const auto refused = refusals.find(action);
    if (refused == refusals.end()) return {true, wxString()};
    return {false, refused->second};
  }
  bool Do(PowerAction action) override {
    done.push_back(action);
    return true;
  }
  void KeepAwake(bool held) override { awake.push_back(held); }

  std::map<PowerAction, wxString> refusals;
  std::vector<PowerAction> done;
  std::vector<bool> awake;
};

}  // namespace testsupport

#endif
