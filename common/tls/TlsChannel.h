#pragma once
// TTlsChannel: TLS 1.3 with a pre-shared key over a connected TCP socket, for
// the device server's TCP service and the driver's server transport. Both
// sides hold the same key file (PskKey.h); no certificates are involved. A
// peer with another key, or none, fails the handshake and sees nothing of
// the traffic. Every wait is bounded by the caller's timeout.
#include <memory>
#include <string>

#include "common/Bytes.h"

namespace zel {

// First byte of a TLS record carrying a handshake: how the server tells a
// TLS client from one that speaks plain JSON lines.
inline constexpr std::uint8_t kTlsHandshakeByte = 0x16;

class TTlsChannel {
 public:
  enum class ERole { Client, Server };
  enum class EIo { Done, Timeout, Closed };

  // fd stays owned by the caller; it is switched to non-blocking mode.
  TTlsChannel(int fd, ERole role, const Bytes& key);
  ~TTlsChannel();
  TTlsChannel(const TTlsChannel&) = delete;
  TTlsChannel& operator=(const TTlsChannel&) = delete;

  // The handshake within timeoutMs; false with a reason in error (a wrong
  // key, no key, a peer that is not TLS, silence).
  bool Handshake(int timeoutMs, std::string& error);
  // Up to size bytes into buf; read is set on Done.
  EIo Read(void* buf, std::size_t size, std::size_t& read, int timeoutMs);
  // All of data, or Closed / Timeout.
  EIo Write(const void* data, std::size_t size, int timeoutMs);
  // Bytes already decrypted and waiting, so a poll on the socket would miss them.
  bool Pending() const;
  // Sends the closing alert (best effort, never waits).
  void Shutdown();

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

}  // namespace zel
