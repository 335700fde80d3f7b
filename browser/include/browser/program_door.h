// The host's way into the program: the running instance's channel. When no
// instance runs, the program beside the host is started and given a few
// seconds to answer.
#ifndef BROWSER_PROGRAM_DOOR_H
#define BROWSER_PROGRAM_DOOR_H

#include <chrono>
#include <string>

#include "browser/host_session.h"

namespace nativehost {

class InstanceDoor : public ProgramDoor {
 public:
  InstanceDoor(std::string program, std::chrono::milliseconds patience)
      : program_(std::move(program)), patience_(patience) {}

  std::string Deliver(const IntakeRequest& request) override;

 private:
  std::string program_;
  std::chrono::milliseconds patience_;
};

}  // namespace nativehost

#endif
