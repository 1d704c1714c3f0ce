#pragma once
// Service's own state: a date set and waiting for its confirmation, and a
// reboot asked for.
#include <cstdint>

namespace zel::emu {

struct TServiceModel {
  std::int64_t pendingDate = -1;  // a date set and not yet confirmed (device time of its midnight)
  std::int64_t rebootAtMs = -1;   // host time the lines drop for a reboot; -1 none

  // True once, when the moment of a reboot asked for has come.
  bool TakeReboot(std::int64_t nowMs) {
    if (rebootAtMs < 0 || nowMs < rebootAtMs) return false;
    rebootAtMs = -1;
    return true;
  }
};

}  // namespace zel::emu
