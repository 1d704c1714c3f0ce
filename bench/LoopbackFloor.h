#pragma once
// The least a separate server can add on this machine: a bare peer in another
// process answers each 8-byte request over loopback TCP after holding it for
// the exchange's time, and the same wait is also taken in this process; the
// two alternate, and the median of each pair's difference is what the two
// hand-offs between processes cost after a long idle wait (no parsing, no
// device). Prints only.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "bench/BenchStats.h"

namespace zel::bench {

namespace loopback_floor {
inline void SleepUntil(const timespec& t) {
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}
inline timespec After(long us) {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  t.tv_nsec += (us % 1000000) * 1000;
  t.tv_sec += us / 1000000 + t.tv_nsec / 1000000000;
  t.tv_nsec %= 1000000000;
  return t;
}
}  // namespace loopback_floor

// Median of (served − in-process) in microseconds; negative when the peer
// cannot be set up.
inline double LoopbackFloorUs(long holdUs, int count) {
  using namespace loopback_floor;
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(listener);
    return -1;
  }
  // Both waits end on time: with the default timer slack a sleep may run up
  // to 50 us late, by chance more on one side than the other.
  const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
  const int one = 1;
  const pid_t peer = fork();
  if (peer == 0) {  // only plain system calls from here on
    const int c = accept(listener, nullptr, nullptr);
    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char b[8];
    while (recv(c, b, sizeof b, MSG_WAITALL) == sizeof b) {
      SleepUntil(After(holdUs));
      if (send(c, b, sizeof b, MSG_NOSIGNAL) != sizeof b) break;
    }
    _exit(0);
  }
  close(listener);
  std::vector<double> pairs;
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (peer > 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    using Clock = std::chrono::steady_clock;
    char b[8] = {};
    for (int i = 0; i < count; ++i) {
      auto t0 = Clock::now();
      if (send(s, b, sizeof b, MSG_NOSIGNAL) != sizeof b || recv(s, b, sizeof b, MSG_WAITALL) != sizeof b) break;
      const double served = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      t0 = Clock::now();
      SleepUntil(After(holdUs));
      const double local = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      pairs.push_back(served - local);
    }
  }
  close(s);
  if (peer > 0) waitpid(peer, nullptr, 0);
  if (slack > 0) prctl(PR_SET_TIMERSLACK, slack, 0, 0, 0);
  return pairs.empty() ? -1 : Median(pairs);
}

}  // namespace zel::bench
