/*
 * Picks a free port and polls for a server on it, so a test can choose the port first and start
 * its server afterwards. The port is released before it is returned, so nothing reserves it in
 * between.
 */
#include "loopback.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <thread>

namespace testsupport {

namespace {

using boost::asio::ip::tcp;

tcp::endpoint Loopback(int port) {
  return {boost::asio::ip::address_v4::loopback(),
          static_cast<unsigned short>(port)};
}

}  // namespace

int FreeLoopbackPort() {
  boost::asio::io_context io;
  boost::system::error_code error;
  tcp::acceptor acceptor(io);
  acceptor.open(tcp::v4(), error);
  // Port 0 lets the system choose, and local_endpoint then tells its choice; a failed open or bind
  // gives 0.
  if (!error) acceptor.bind(Loopback(0), error);
  return error ? 0 : acceptor.local_endpoint().port();
}

bool WaitForListener(int port, int timeoutMs) {
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  boost::asio::io_context io;
  while (std::chrono::steady_clock::now() < until) {
    tcp::socket socket(io);
    boost::system::error_code error;
    socket.connect(Loopback(port), error);
    if (!error) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace testsupport
