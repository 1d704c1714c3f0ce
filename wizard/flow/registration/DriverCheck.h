#pragma once
// Failures of the wizard's steps (an error with the text to show, raised by
// DriverCheck among others; the silent abort for an operator's Cancel is
// qtkit's EAbort) and the link's disconnect guard.
#include <stdexcept>
#include <string>

#include "wizard/device/search/DriverCheck.h"

namespace zel {
class TZelvox;
}  // namespace zel

namespace zel::wiz {

// Disconnects the driver when the scope ends, also when a step fails.
class TDisconnectGuard {
 public:
  explicit TDisconnectGuard(TZelvox& drv) : FDrv(drv) {}
  ~TDisconnectGuard();
  TDisconnectGuard(const TDisconnectGuard&) = delete;
  TDisconnectGuard& operator=(const TDisconnectGuard&) = delete;
  // Keeps the link open after all (the state check with OFD messages pending).
  void Keep() { FKeep = true; }

 private:
  TZelvox& FDrv;
  bool FKeep = false;
};

}  // namespace zel::wiz
