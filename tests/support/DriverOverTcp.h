#pragma once
// A driver set to reach a register at 127.0.0.1:port over TCP, the way the
// programs' users set it up (by computer name). Header only: the support
// library itself does not link the driver.
#include "driver/Zelvox.h"

namespace zel::test {

inline void ConnectOverTcp(TZelvox& d, int port, int connectTimeoutMs = 3000) {
  d.put_ConnectionType(6);
  d.put_ComputerName("127.0.0.1");
  d.put_TCPPort(port);
  d.put_TCPConnectionTimeout(connectTimeoutMs);
}

}  // namespace zel::test
