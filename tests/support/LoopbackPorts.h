#pragma once
// Ports on 127.0.0.1 that a test picks without colliding with anything.
#include <cstdint>

namespace zel::test {

// A socket of type (SOCK_STREAM, SOCK_DGRAM) bound to 127.0.0.1 on a port the
// system picks; port is set to it. Throws std::runtime_error when it cannot.
int BoundLoopbackSocket(int type, std::uint16_t& port);
// A TCP port on 127.0.0.1 that nobody listens on (bound once, then let go).
int ClosedTcpPort();

}  // namespace zel::test
