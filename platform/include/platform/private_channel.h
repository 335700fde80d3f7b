// Whether a local channel that another program instance offers may be
// trusted with this user's command line.
#ifndef PLATFORM_PRIVATE_CHANNEL_H
#define PLATFORM_PRIVATE_CHANNEL_H

#include <string>

namespace platform {

// POSIX: path is a socket that this user owns and nobody else may open
// (no group or other permission bits). Windows, where the channel is the
// user's own DDE session: always true.
bool IsPrivateChannel(const std::string& path);

}  // namespace platform

#endif
