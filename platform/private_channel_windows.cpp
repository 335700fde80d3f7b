/*
 * Reports every path as private here, without looking at it.
 */
#include "platform/private_channel.h"

namespace platform {

bool IsPrivateChannel(const std::string&) {
  return true;
}

}  // namespace platform
