/*
 * Tests that the path itself, not the target of a link, is a socket of this user closed to group
 * and others.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "platform/private_channel.h"

namespace platform {

bool IsPrivateChannel(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;
  return S_ISSOCK(status.st_mode) && status.st_uid == getuid() &&
         (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace platform
