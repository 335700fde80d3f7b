// Whether a failed write's error number says there is no room left: a full
// disk, or a full quota of the user's (a code Windows does not have).
#ifndef PLATFORM_OUT_OF_ROOM_H
#define PLATFORM_OUT_OF_ROOM_H

#include <cerrno>

namespace platform {

inline bool IsOutOfRoom(int error) {
#ifdef EDQUOT
  if (error == EDQUOT) return true;
#endif
  return error == ENOSPC;
}

}  // namespace platform

#endif
