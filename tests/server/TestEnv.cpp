/*
 * Backs the test helpers with a fake clock for the shared TTimers instance, which moves only when
 * the test moves it, and with a one-call loopback listener.
 */
#include "tests/server/TestEnv.h"

#include "server/core/TcpServer.h"
#include "server/core/Timers.h"

namespace zel::test {

// The clock is swapped only while the timers are idle, so no event runs across the change. The
// lambda holds its own copy of the shared counter.
TScopedTimerClock::TScopedTimerClock() {
  TTimers& timers = TTimers::Instance();
  timers.WaitIdle();
  const auto start = TTimers::TClock::now();
  timers.SetClock([start, ms = FMs] { return start + std::chrono::milliseconds(ms->load()); });
  timers.WaitIdle();
}

TScopedTimerClock::~TScopedTimerClock() { TTimers::Instance().SetClock(nullptr); }

void TScopedTimerClock::MoveOn(int ms) {
  *FMs += ms;
  TTimers::Instance().TimeMoved();
}

// Pending work is handled first, so only events that came due with this step run after the time
// moves.
void TScopedTimerClock::Advance(int ms) {
  TTimers::Instance().WaitIdle();
  MoveOn(ms);
  TTimers::Instance().WaitIdle();
}

int ListenOnLoopback(TTCPServer& server) {
  server.SetBindAddress("127.0.0.1");
  server.SetPort(0);
  server.SetEnabled(true);
  return server.Update() ? server.BoundPort() : 0;
}

}  // namespace zel::test
