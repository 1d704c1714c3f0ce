/*
 * Carries the register's byte stream over one TCP socket, with a 4096-byte receive buffer in front
 * of it. Open resolves the host and tries each address in turn with a non-blocking connect, all
 * under one deadline. Every read goes through ReadSome, which empties the buffer before it polls
 * and receives again. A peer that closes, or a send that fails, closes the socket and raises "no
 * link".
 */
#include "driver/TcpPort.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "common/DriverError.h"
#include "common/Translate.h"

namespace zel {

namespace {

using TClock = std::chrono::steady_clock;

// Clamps to 0 because a negative poll timeout would mean waiting forever; with 0, poll returns at
// once.
int MsLeft(TClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Connects one address within timeoutMs; the socket or -1.
int ConnectOne(const addrinfo* ai, int timeoutMs) {
  const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
  if (fd < 0) return -1;
  // A non-blocking connect normally answers EINPROGRESS. The outcome is read from SO_ERROR once
  // the socket becomes writable, because a failed connect also shows up as writable.
  if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      ::close(fd);
      return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    if (::poll(&p, 1, timeoutMs) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
      ::close(fd);
      return -1;
    }
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

}  // namespace

TTcpPort::TTcpPort(std::string host, int port, int connectTimeoutMs)
    : FHost(std::move(host)), FPort(port), FConnectTimeout(connectTimeoutMs > 0 ? connectTimeoutMs : 1) {}

TTcpPort::~TTcpPort() { Close(); }

void TTcpPort::Open() {
  if (FSocket >= 0) return;
  if (FPort <= 0 || FPort > 65535 || FHost.empty())
    throw EDriverError(kNoLink, LibTr("Нет связи") + ": " + FHost + ":" + std::to_string(FPort));
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(FHost.c_str(), std::to_string(FPort).c_str(), &hints, &list) != 0 || !list)
    throw EDriverError(kNoLink, LibTr("Нет связи") + ": " + FHost);
  // A reconnect in the middle of an exchange is bounded by the link timeout too.
  int limit = FConnectTimeout;
  // On a reconnect the limit is the shorter of the connect timeout and the command timeout, never
  // below 100 ms. For example, connect 5000 and command 30 give min(5000, 100) = 100 ms.
  if (FWasOpen) limit = std::min<int>(limit, std::max<int>(static_cast<int>(FCmdTimeout), 100));
  const auto deadline = TClock::now() + std::chrono::milliseconds(limit);
  // All addresses share the single deadline. The loop stops at the first connected socket, or when
  // no time is left.
  for (const addrinfo* ai = list; ai && FSocket < 0; ai = ai->ai_next) {
    const int left = MsLeft(deadline);
    if (left == 0) break;
    FSocket = ConnectOne(ai, left);
  }
  ::freeaddrinfo(list);
  if (FSocket < 0) throw EDriverError(kNoLink, LibTr("Нет связи") + ": " + FHost + ":" + std::to_string(FPort));
  FWasOpen = true;
}

void TTcpPort::Close() {
  if (FSocket >= 0) ::close(FSocket);
  FSocket = -1;
  // Dropping buffered input keeps stale bytes from being read after a reconnect.
  FInPos = FInEnd = 0;
}

void TTcpPort::Purge() {
  FInPos = FInEnd = 0;
  if (FSocket < 0) return;
  std::uint8_t buf[512];
  // Drains whatever the kernel already holds without waiting. recv returns -1 with EAGAIN when
  // nothing is left, or 0 on a closed peer, and either ends the loop.
  while (::recv(FSocket, buf, sizeof buf, MSG_DONTWAIT) > 0) {
  }
}

void TTcpPort::Write(const Bytes& data) {
  if (FSocket < 0) RaiseNoLink();
  std::size_t sent = 0;
  // The send deadline is the command timeout plus one second. A send that returns 0, a poll that
  // times out, or any other error closes the port. MSG_NOSIGNAL keeps a closed peer from raising
  // SIGPIPE.
  const auto deadline = TClock::now() + std::chrono::milliseconds(FCmdTimeout + 1000);
  while (sent < data.size()) {
    const ssize_t n = ::send(FSocket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{FSocket, POLLOUT, 0};
      if (::poll(&p, 1, MsLeft(deadline)) > 0) continue;
    }
    Close();
    RaiseNoLink();
  }
}

// What one receive brings is kept: a reader that takes a byte at a time (the
// frame engines, a reply line) costs one system call per segment, not per byte.
std::size_t TTcpPort::ReadSome(std::uint8_t* buf, std::size_t count, int timeoutMs) {
  if (FSocket < 0) RaiseNoLink();
  const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t got = 0;
  while (got < count) {
    if (FInPos < FInEnd) {
      const std::size_t n = std::min(count - got, FInEnd - FInPos);
      std::memcpy(buf + got, FIn.data() + FInPos, n);
      FInPos += n;
      got += n;
      continue;
    }
    pollfd p{FSocket, POLLIN, 0};
    const int r = ::poll(&p, 1, MsLeft(deadline));
    if (r < 0 && errno == EINTR) continue;
    // A timeout or a poll error returns the short count, and the caller decides what that means.
    if (r <= 0) break;
    // This receive runs only when the buffer is empty, so refilling FIn from its start overwrites
    // nothing unread.
    const ssize_t n = ::recv(FSocket, FIn.data(), FIn.size(), 0);
    if (n > 0) {
      FInPos = 0;
      FInEnd = static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    Close();  // peer closed or reset: the register is gone
    RaiseNoLink();
  }
  return got;
}

Bytes TTcpPort::ReadEx(std::uint32_t count, int timeoutMs) {
  Bytes data(count);
  // A short read, such as a timeout, counts as a lost link.
  if (ReadSome(data.data(), count, timeoutMs) != count) RaiseNoLink();
  return data;
}

std::size_t TTcpPort::ReadAvailable(std::uint8_t* buf, std::size_t max, int timeoutMs) {
  if (max == 0 || ReadSome(buf, 1, timeoutMs) == 0) return 0;
  // The rest comes from the buffer without another system call. For example, with max 10 and 6
  // bytes left after the first, it returns 7.
  const std::size_t more = std::min(max - 1, FInEnd - FInPos);
  std::memcpy(buf + 1, FIn.data() + FInPos, more);
  FInPos += more;
  return 1 + more;
}

bool TTcpPort::ReadChar(std::uint8_t& c) { return ReadSome(&c, 1, static_cast<int>(FCmdTimeout)) == 1; }

}  // namespace zel
