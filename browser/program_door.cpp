/*
 * Hands a request as JSON to the running instance, trying again every 50 ms until it gets a
 * definite answer or the patience runs out. A missing instance is started at most once per call; a
 * refused channel or a failed start ends the attempt at once.
 */
#include "browser/program_door.h"

#include <thread>

#include "core/app_util.h"
#include "core/instance_channel.h"
#include "platform/child_process.h"

namespace nativehost {
namespace {

std::string Product() {
  return AppUtil::GetProductName().utf8_string();
}

}  // namespace

std::string InstanceDoor::Deliver(const IntakeRequest& request) {
  const wxString text = wxString::FromUTF8(RequestToJson(request));
  const auto until = std::chrono::steady_clock::now() + patience_;
  bool started = false;
  while (true) {
    wxString refusal;
    switch (InstanceChannel::Deliver(text, refusal)) {
      case InstanceChannel::Delivery::kHandedOver:
        // Empty when the instance took the request, otherwise its reason.
        return refusal.utf8_string();
      case InstanceChannel::Delivery::kRefused:
        return Product() + "'s channel is not this user's own.";
      case InstanceChannel::Delivery::kNoInstance:
        // Started without arguments: the request follows through the
        // channel, so that the reply tells whether it arrived.
        if (!started && !platform::StartDetached({program_, {}, {}})) {
          return Product() + " could not be started.";
        }
        started = true;
        break;
      case InstanceChannel::Delivery::kUnanswered:
        break;
    }
    // Looked at after an attempt, so even a patience of zero tries once.
    if (std::chrono::steady_clock::now() > until) {
      return Product() + " did not answer in time.";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace nativehost
