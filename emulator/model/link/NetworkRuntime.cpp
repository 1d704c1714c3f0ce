// Restart of the register and the DHCP state that follows it.
#include "emulator/model/link/NetworkRuntime.h"

namespace zel::emu {

int TNetworkRuntime::DhcpState(std::int64_t nowMs) const {
  if (restartRequired && restartPending) return 0;  // the new settings are not in effect yet
  if (restartedAtMs != 0 && nowMs - restartedAtMs < dhcpDelayMs) return 0;  // still asking
  return dhcpState;
}

void TNetworkRuntime::Restarted(std::int64_t nowMs) {
  restartPending = false;
  restartedAtMs = nowMs;
  ++restarts;
}

}  // namespace zel::emu
