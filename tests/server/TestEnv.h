#pragma once
// Small helpers for the server tests: a private settings folder, settings
// applied for one test, a clock for the server timers, the TCP server on
// loopback, bounded waiting.
#include <atomic>
#include <memory>

#include "server/core/Settings.h"
#include "tests/support/TempConfig.h"
#include "tests/support/Wait.h"

namespace zel {
class TTCPServer;
}

namespace zel::test {

// XDG_CONFIG_HOME pointed at a fresh folder while it lives.
using TConfigHome = ScopedConfigHome;

// Process-wide server settings for one test, restored afterwards.
class TScopedSettings {
 public:
  explicit TScopedSettings(const TServerSettings& s) : FOld(ServerSettings()) { SetServerSettings(s); }
  ~TScopedSettings() { SetServerSettings(FOld); }

 private:
  TServerSettings FOld;
};

// Settings whose idle timer closes locked ports (autoPortClose) and cancels
// an open receipt first (autoRecCancel) after closeTimeoutMs.
inline TServerSettings PortCloseSettings(bool autoPortClose, bool autoRecCancel, int closeTimeoutMs) {
  TServerSettings s;
  s.AutoPortClose = autoPortClose;
  s.AutoRecCancel = autoRecCancel;
  s.CloseTimeout = closeTimeoutMs;
  return s;
}

// The server timers go by this clock while it lives, and its time moves only
// when the test moves it; the steady clock comes back afterwards.
class TScopedTimerClock {
 public:
  TScopedTimerClock();
  ~TScopedTimerClock();
  TScopedTimerClock(const TScopedTimerClock&) = delete;
  TScopedTimerClock& operator=(const TScopedTimerClock&) = delete;

  // Moves the time on by ms and returns at once (an event that came due may
  // be starting).
  void MoveOn(int ms);
  // Lets the timers handle what was posted, moves the time on by ms and
  // returns once every event that came due has run.
  void Advance(int ms);

 private:
  std::shared_ptr<std::atomic<long long>> FMs = std::make_shared<std::atomic<long long>>(0);
};

// Makes server listen on 127.0.0.1 on a port the system picks; that port, 0
// when it does not listen.
int ListenOnLoopback(TTCPServer& server);

}  // namespace zel::test
