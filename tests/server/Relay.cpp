/*
 * A loopback TCP forwarder for tests: the constructor binds an ephemeral port and starts a thread
 * running Run, and the destructor wakes that thread through an eventfd and joins it. Run polls the
 * wake fd, the listening socket and both ends of every accepted pair. Each read chunk is appended
 * under FCS to FCaptured before it is forwarded, so Captured returns a copy of both directions in
 * the order read.
 */
#include "tests/server/Relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace zel::test {

namespace {

int ConnectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Any failure, in socket or in connect, gives -1 and leaves no descriptor open.
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

}  // namespace

TRelay::TRelay(int targetPort) : FTarget(targetPort) {
  FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  // Port 0 in the zeroed address asks the system for a free port, and getsockname then reports it.
  // For example, it might give 38211, which Port returns.
  if (FListen < 0 || bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(FListen, 16) != 0 ||
      getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    throw std::runtime_error("relay cannot listen");
  FPort = ntohs(a.sin_port);
  FWake = eventfd(0, EFD_CLOEXEC);
  FThread = std::thread([this] { Run(); });
}

TRelay::~TRelay() {
  const std::uint64_t one = 1;
  // Any value written to the eventfd makes it readable, which ends Run's loop.
  if (write(FWake, &one, sizeof one) < 0) {
  }
  FThread.join();
  close(FListen);
  close(FWake);
}

std::string TRelay::Captured() {
  std::lock_guard lock(FCS);
  return FCaptured;
}

void TRelay::Run() {
  std::vector<std::pair<int, int>> pairs;  // client, server
  for (;;) {
    // Only pairs that existed when fds was built have entries in it. A pair accepted in this round
    // is first polled in the next round.
    const std::size_t polled = pairs.size();
    std::vector<pollfd> fds{{FWake, POLLIN, 0}, {FListen, POLLIN, 0}};
    for (auto [c, s] : pairs) {
      fds.push_back({c, POLLIN, 0});
      fds.push_back({s, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), 1000) < 0) continue;
    // Any event on the wake fd stops the relay, and the close loop after the for then releases
    // every pair.
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      const int c = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
      const int s = c >= 0 ? ConnectTo(FTarget) : -1;
      if (s >= 0)
        pairs.emplace_back(c, s);
      else if (c >= 0)
        close(c);
    }
    for (std::size_t i = 0; i < polled; ++i) {
      const pollfd& from = fds[2 + 2 * i];
      const pollfd& back = fds[3 + 2 * i];
      bool closed = false;
      // Each direction is handled in turn: client data goes to the server and server data goes
      // back to the client. An end that closes, or a short send, marks the whole pair for closing.
      for (auto [in, out] : {std::pair{&from, pairs[i].second}, std::pair{&back, pairs[i].first}}) {
        if (!in->revents) continue;
        char buf[4096];
        const ssize_t n = recv(in->fd, buf, sizeof buf, 0);
        if (n <= 0) {
          closed = true;
          continue;
        }
        {
          std::lock_guard lock(FCS);
          FCaptured.append(buf, static_cast<std::size_t>(n));
        }
        if (send(out, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) closed = true;
      }
      if (closed) {
        close(pairs[i].first);
        close(pairs[i].second);
        pairs[i] = {-1, -1};
      }
    }
    // Closed pairs are removed only after the loop, so that index i kept matching fds while it
    // ran.
    std::erase_if(pairs, [](const auto& p) { return p.first < 0; });
  }
  for (auto [c, s] : pairs) {
    close(c);
    close(s);
  }
}

}  // namespace zel::test
