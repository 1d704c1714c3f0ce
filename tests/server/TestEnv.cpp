#include "tests/server/TestEnv.h"

#include "server/core/TcpServer.h"

namespace zel::test {

int ListenOnLoopback(TTCPServer& server) {
  server.SetBindAddress("127.0.0.1");
  server.SetPort(0);
  server.SetEnabled(true);
  return server.Update() ? server.BoundPort() : 0;
}

}  // namespace zel::test
