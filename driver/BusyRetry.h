#pragma once
// The one busy policy: a command answered 80 (busy printing) or 75 (print
// buffer full) is sent again after a pause, within a bound; past the bound
// its last result is returned. Everything that prints line by line uses it.
#include <chrono>
#include <functional>

namespace zel {

struct TBusyRetry {
  TBusyRetry(int attempts = 5, std::chrono::milliseconds pause = std::chrono::milliseconds(50))
      : Attempts(attempts), Pause(pause) {}

  int Attempts;                     // calls in all, the first included
  std::chrono::milliseconds Pause;  // between two calls
  // Empty: the thread sleeps. Tests count the pauses instead of waiting.
  std::function<void(std::chrono::milliseconds)> Sleep;
};

// Calls `call` until it answers anything but 80 or 75, or `retry.Attempts`
// calls were made (at least one); returns the last result.
int CallWhileBusy(const std::function<int()>& call, const TBusyRetry& retry = {});

}  // namespace zel
