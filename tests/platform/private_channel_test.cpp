// Which sockets a later start trusts with its command line: only the
// user's own, that nobody else may open.
#include "platform/private_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A listening Unix socket at path, closed when the test ends.
class Socket {
 public:
  // bind creates the socket file at path, and closing the descriptor does not remove it, so the
  // test unlinks it. The address starts zeroed and at most its size less one is copied, which
  // keeps the path null-terminated.
  explicit Socket(const std::string& path)
      : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ =
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Socket() { close(fd_); }
  bool Bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

TEST(PrivateChannel, OnlyTheUsersOwnClosedSocket) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char folder[] = "/tmp/clip-channel-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string socketPath = std::string(folder) + "/s";
  const Socket socket(socketPath);
  ASSERT_TRUE(socket.Bound());
  // The owner's bits do not matter, as 0600 and 0700 both pass; access for the group (0660) or for
  // others (0606) is enough to refuse.
  const struct {
    mode_t mode;
    bool trusted;
  } cases[] = {
      {0600, true}, {0700, true}, {0660, false}, {0606, false}, {0666, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(chmod(socketPath.c_str(), c.mode), 0);
    EXPECT_EQ(platform::IsPrivateChannel(socketPath), c.trusted) << c.mode;
  }

  const std::string filePath = std::string(folder) + "/f";
  std::fclose(std::fopen(filePath.c_str(), "w"));
  // Mode 0600 passes for a socket, so only the file's type can cause the refusal.
  chmod(filePath.c_str(), 0600);
  EXPECT_FALSE(platform::IsPrivateChannel(filePath));  // not a socket
  EXPECT_FALSE(platform::IsPrivateChannel(std::string(folder) + "/none"));
  const std::string linkPath = std::string(folder) + "/l";
  ASSERT_EQ(symlink(socketPath.c_str(), linkPath.c_str()), 0);
  EXPECT_FALSE(platform::IsPrivateChannel(linkPath));  // not followed

  // rmdir removes only an empty folder, so its contents go first.
  unlink(linkPath.c_str());
  unlink(filePath.c_str());
  unlink(socketPath.c_str());
  rmdir(folder);
}

}  // namespace
