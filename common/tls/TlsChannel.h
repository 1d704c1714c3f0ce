#pragma once
// TTlsChannel: TLS 1.3 with a pre-shared key over a connected TCP socket, for
// the device server's TCP service and the driver's server transport. Both
// sides hold the same key file (PskKey.h); no certificates are involved. A
// peer with another key, or none, fails the handshake and sees nothing of
// the traffic. Every wait is bounded by the caller's timeout.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Bytes.h"

struct ssl_ctx_st;

namespace zel {

// First byte of a TLS record carrying a handshake: how the server tells a
// TLS client from one that speaks plain JSON lines.
inline constexpr std::uint8_t kTlsHandshakeByte = 0x16;
// The name a client presents when its key file names no key (the single key
// of the first releases).
inline constexpr const char kDefaultKeyName[] = "zelserv";

// Fatal alerts the server sends in place of a handshake it will not do, so
// the client can tell why it is refused.
enum class ETlsRefusal : std::uint8_t {
  NotAllowed = 49,  // access_denied: the client's address is not let in
  Failed = 80,      // internal_error: no thread for the connection
  Busy = 90,        // user_canceled: too many connections
};

class TTlsChannel {
 public:
  enum class ERole { Client, Server };
  enum class EIo { Done, Timeout, Closed };
  // Why a handshake failed.
  enum class EFailure {
    None,
    Timeout,      // nothing more came within the time given
    Closed,       // the peer closed without a word
    Alert,        // the peer refused with an alert (PeerAlert)
    UnknownName,  // server: the client named a key this server does not have
    WrongKey,     // server: the named key is not the client's
    Other,        // not TLS 1.3 with a key, or not TLS at all
  };
  // The server's keys by name; nullopt for a name it does not know.
  using TKeyLookup = std::function<std::optional<Bytes>(const std::string& name)>;

  // fd stays owned by the caller; it is switched to non-blocking mode. The
  // client presents kDefaultKeyName; the server takes only that name.
  TTlsChannel(int fd, ERole role, const Bytes& key);
  // A client presenting its key under name.
  TTlsChannel(int fd, const std::string& name, const Bytes& key);
  // A server taking any key that lookup knows.
  TTlsChannel(int fd, TKeyLookup lookup);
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

  EFailure Failure() const;
  // The alert description the peer refused with; -1 when none came.
  int PeerAlert() const;
  // Server: the key name the client presented (also after a failure).
  const std::string& PeerName() const;

  // Refuses a connection before any handshake with a fatal alert (best
  // effort, never waits). A TLS client reads it in place of the server's hello.
  static void SendRefusal(int fd, ETlsRefusal why);

 private:
  void Setup(int fd, ERole role);
  static ::ssl_ctx_st* SharedContext(bool server);
  struct TState;
  std::unique_ptr<TState> F;
};

}  // namespace zel
