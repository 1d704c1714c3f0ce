#pragma once
// The register's network link as it runs: settings written to the network tables
// (the wired one, 21, 22) take effect at the next restart, and an address by DHCP
// arrives some time after that restart.
#include <cstdint>
#include <string>

#include "emulator/model/TableDefs.h"

namespace zel::emu {

struct TNetworkRuntime {
  bool restartPending = false;    // network tables written since the last restart
  std::int64_t restartedAtMs = 0; // host time of the last restart (0 = none yet)
  int dhcpDelayMs = 0;            // time from a restart until the DHCP state is reached
  int restarts = 0;
  bool restartRequired = false;  // no DHCP address while written settings wait for a restart
  int dhcpState = netcell::kDhcpObtained;  // what DHCP reaches while table 16 asks for it
  // The address the Wi-Fi interface leases while table 22 asks for DHCP: it
  // reports it once DHCP reaches "address obtained", as the wired interface
  // does. Empty: no lease is simulated and table 22 shows what was written.
  std::string wifiLease;

  // The DHCP state table 16 reports at host time nowMs.
  int DhcpState(std::int64_t nowMs) const;
  void Restarted(std::int64_t nowMs);
};

inline bool IsNetworkTable(int table, bool cashCore) {
  return table == WiredTable(cashCore) || table == table::kInterfaces || table == table::kWiFi;
}

}  // namespace zel::emu
