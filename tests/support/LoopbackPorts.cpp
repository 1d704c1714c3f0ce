#include "tests/support/LoopbackPorts.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zel::test {

int BoundLoopbackSocket(int type, std::uint16_t& port) {
  // sin_port stays 0 from a{}, so bind lets the system choose the port; getsockname then reads it
  // back in network order.
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    // errno is saved before close can overwrite it. A failed socket call takes the same path,
    // since fd < 0 short-circuits.
    const int error = errno;
    if (fd >= 0) close(fd);
    throw std::runtime_error(std::string("no loopback port: ") + std::strerror(error));
  }
  port = ntohs(a.sin_port);
  return fd;
}

int ClosedTcpPort() {
  std::uint16_t port = 0;
  close(BoundLoopbackSocket(SOCK_STREAM, port));
  return port;
}

}  // namespace zel::test
