#pragma once
// Figures a fast loop shows as it goes. Repainting a label for every step of a
// loop that takes a couple of milliseconds a step costs the line more than the
// step's own work; ten times a second reads the same.
#include <QElapsedTimer>

namespace zel::tb {

class TShowEvery {
 public:
  explicit TShowEvery(int ms = 100) : FMs(ms) {}
  // True on the first call, then once `ms` have passed since the last true.
  bool Due() {
    if (FClock.isValid() && FClock.elapsed() < FMs) return false;
    FClock.start();
    return true;
  }

 private:
  int FMs;
  QElapsedTimer FClock;
};

}  // namespace zel::tb
