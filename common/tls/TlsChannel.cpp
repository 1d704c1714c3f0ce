/*
 * Runs TLS 1.3 with a pre-shared key over a socket the caller owns. Setup makes the socket
 * non-blocking, takes the shared SSL_CTX for its role and creates an SSL object whose app data
 * points at the channel's TState. It also attaches a BIO that sends with MSG_NOSIGNAL. During the
 * handshake OpenSSL calls static TState callbacks, which find that state through SSL_get_app_data:
 * the client callback copies out the name and key, the server callback looks the name up and
 * records the outcome, and the info callback records a fatal alert from the peer. Handshake, Read
 * and Write loop on their SSL call, polling the socket until a deadline whenever OpenSSL wants to
 * read or write. Classify turns the recorded outcome into an EFailure.
 */
#include "common/tls/TlsChannel.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zel {

namespace {

using TClock = std::chrono::steady_clock;

// Gives the milliseconds left until the deadline as poll's timeout, clamped to 0 once the deadline
// has passed, so a late wait polls without blocking.
int MsLeft(TClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Takes the oldest queued OpenSSL error and clears the rest. An empty queue means the handshake
// ended with no OpenSSL error, which is reported as a close.
std::string LastError() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "connection closed during the handshake";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

// A socket BIO whose sends never raise SIGPIPE: a peer that has gone turns
// into a failed write, not a signal that ends whatever program hosts the
// channel. OpenSSL's own socket BIO writes with plain write().
intptr_t FdOf(BIO* bio) { return reinterpret_cast<intptr_t>(BIO_get_data(bio)); }

// A partial send is reported as written, and OpenSSL continues with the rest. EINTR retries.
// EAGAIN sets the write-retry flag, so SSL_get_error yields SSL_ERROR_WANT_WRITE and Wait polls
// for POLLOUT. Other errors return 0 with no retry flag, which ends in a fatal result.
int SocketWrite(BIO* bio, const char* data, std::size_t size, std::size_t* written) {
  BIO_clear_retry_flags(bio);
  for (;;) {
    const ssize_t n = ::send(static_cast<int>(FdOf(bio)), data, size, MSG_NOSIGNAL);
    if (n >= 0) {
      *written = static_cast<std::size_t>(n);
      return 1;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) BIO_set_retry_write(bio);
    return 0;
  }
}

// recv returning 0 is the peer's close and sets no retry flag. EAGAIN sets the read-retry flag,
// which Wait turns into a POLLIN wait.
int SocketRead(BIO* bio, char* data, std::size_t size, std::size_t* read) {
  BIO_clear_retry_flags(bio);
  for (;;) {
    const ssize_t n = ::recv(static_cast<int>(FdOf(bio)), data, size, 0);
    if (n > 0) {
      *read = static_cast<std::size_t>(n);
      return 1;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) BIO_set_retry_read(bio);
    return 0;
  }
}

// Only flush is answered with success; every other control command returns 0.
long SocketCtrl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

BIO_METHOD* NoSignalSocket() {
  // Built once, on first use, by a static initialiser that C++ runs only once even across threads.
  // If BIO_meth_new fails, method stays null for good and every later SocketBio returns nullptr.
  static BIO_METHOD* const method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR,
                                 "socket without SIGPIPE");
    if (m) {
      BIO_meth_set_write_ex(m, SocketWrite);
      BIO_meth_set_read_ex(m, SocketRead);
      BIO_meth_set_ctrl(m, SocketCtrl);
    }
    return m;
  }();
  return method;
}

BIO* SocketBio(int fd) {
  BIO_METHOD* method = NoSignalSocket();
  BIO* bio = method ? BIO_new(method) : nullptr;
  if (!bio) return nullptr;
  // The descriptor is stored as the BIO's data pointer, and FdOf casts it back.
  BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
  BIO_set_init(bio, 1);
  return bio;
}

}  // namespace

// Holds everything a channel needs, and the OpenSSL callbacks reach it through the SSL object's
// app data. It owns one SSL object and one context reference and frees both when the channel is
// destroyed.
struct TTlsChannel::TState {
  int Fd = -1;
  bool Server = false;
  Bytes Key;          // client: the key it presents
  std::string Name;   // client: the name it presents; server: the name it was given
  TKeyLookup Lookup;  // server
  // LookedUp and KeyFound record the server callback's outcome, so Classify can tell an unknown
  // name from a wrong key.
  bool LookedUp = false;
  bool KeyFound = false;
  int Alert = -1;     // fatal alert from the peer
  EFailure Failure = EFailure::None;
  SSL_CTX* Ctx = nullptr;
  SSL* Ssl = nullptr;

  // The SSL object is freed before the context reference that Setup took, and then the key is
  // wiped.
  ~TState() {
    if (Ssl) SSL_free(Ssl);
    if (Ctx) SSL_CTX_free(Ctx);
    OPENSSL_cleanse(Key.data(), Key.size());
  }

  static TState& Of(const SSL* ssl) { return *static_cast<TState*>(SSL_get_app_data(ssl)); }

  static unsigned int ClientKey(SSL* ssl, const char*, char* identity, unsigned int maxIdentity,
                                unsigned char* psk, unsigned int maxPsk) {
    const TState& s = Of(ssl);
    // Returns 0, meaning no key, when the name with its terminating NUL or the key does not fit
    // OpenSSL's buffers. Otherwise it returns the key length.
    if (s.Name.size() + 1 > maxIdentity || s.Key.size() > maxPsk) return 0;
    std::memcpy(identity, s.Name.c_str(), s.Name.size() + 1);
    std::memcpy(psk, s.Key.data(), s.Key.size());
    return static_cast<unsigned int>(s.Key.size());
  }

  // The name is stored before the lookup, cut at 256 characters, so PeerName reports it even when
  // the handshake fails.
  static unsigned int ServerKey(SSL* ssl, const char* identity, unsigned char* psk, unsigned int maxPsk) {
    TState& s = Of(ssl);
    if (!identity || !s.Lookup) return 0;
    s.LookedUp = true;
    s.Name.assign(identity, ::strnlen(identity, 256));
    std::optional<Bytes> key = s.Lookup(s.Name);
    s.KeyFound = key.has_value();
    unsigned int size = 0;
    if (key && key->size() <= maxPsk) {
      std::memcpy(psk, key->data(), key->size());
      size = static_cast<unsigned int>(key->size());
    }
    // The looked-up copy is wiped before it goes out of scope.
    if (key) OPENSSL_cleanse(key->data(), key->size());
    return size;
  }

  static void Info(const SSL* ssl, int where, int value) {
    // value: the alert's level in the high byte, its description in the low one.
    if ((where & SSL_CB_ALERT) && (where & SSL_CB_READ) && (value >> 8) == SSL3_AL_FATAL) Of(ssl).Alert = value & 0xff;
  }

  // Order matters. A received fatal alert wins. Next, on the server, a completed lookup decides
  // between UnknownName and WrongKey. Only then are OpenSSL's codes read: a syscall error, a clean
  // close or an unexpected EOF all count as Closed.
  EFailure Classify(int result) const {
    if (Alert >= 0) return EFailure::Alert;
    if (Server && LookedUp) return KeyFound ? EFailure::WrongKey : EFailure::UnknownName;
    const int error = SSL_get_error(Ssl, result);
    const unsigned long code = ERR_peek_error();
    if (error == SSL_ERROR_SYSCALL || error == SSL_ERROR_ZERO_RETURN ||
        (code != 0 && ERR_GET_LIB(code) == ERR_LIB_SSL && ERR_GET_REASON(code) == SSL_R_UNEXPECTED_EOF_WHILE_READING))
      return EFailure::Closed;
    return EFailure::Other;
  }

  // Waits for what the last call asked for; false at the deadline.
  bool Wait(int result, TClock::time_point deadline) {
    // Only WANT_READ and WANT_WRITE are waited on; any other error returns false at once. The poll
    // retries on EINTR with the time left, and a poll timeout or poll error also gives false.
    const int error = SSL_get_error(Ssl, result);
    short events = 0;
    if (error == SSL_ERROR_WANT_READ) events = POLLIN;
    else if (error == SSL_ERROR_WANT_WRITE) events = POLLOUT;
    else return false;
    for (;;) {
      pollfd p{Fd, events, 0};
      const int ready = ::poll(&p, 1, MsLeft(deadline));
      if (ready > 0) return true;
      if (ready < 0 && errno == EINTR) continue;
      return false;
    }
  }

  // Anything but a want-read or want-write result is final, a clean close included.
  bool Fatal(int result) {
    const int error = SSL_get_error(Ssl, result);
    return error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE;
  }
};

// One context per role for the whole process: everything that differs between
// channels (the key, the name, the lookup) is read through the channel's own
// state, so a connection costs no context of its own.
SSL_CTX* TTlsChannel::SharedContext(bool server) {
  // Sets TLS 1.3 as the minimum version and turns session tickets off. Partial writes let
  // SSL_write_ex return after part of the data, and Write adds these counts up in sent.
  auto make = [](bool isServer) {
    SSL_CTX* ctx = SSL_CTX_new(isServer ? TLS_server_method() : TLS_client_method());
    if (!ctx) return ctx;
    SSL_CTX_set_min_proto_version(ctx, TLS1_3_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_NO_TICKET);
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_CTX_set_info_callback(ctx, &TState::Info);
    if (isServer)
      SSL_CTX_set_psk_server_callback(ctx, &TState::ServerKey);
    else
      SSL_CTX_set_psk_client_callback(ctx, &TState::ClientKey);
    return ctx;
  };
  // Each context is made once, as a function-local static, and this function never frees it. Each
  // channel adds its own reference in Setup.
  static SSL_CTX* const serverContext = make(true);
  static SSL_CTX* const clientContext = make(false);
  return server ? serverContext : clientContext;
}

// As a client, the channel presents kDefaultKeyName with key. As a server, it gets a lookup that
// knows only kDefaultKeyName and holds its own captured copy of key.
TTlsChannel::TTlsChannel(int fd, ERole role, const Bytes& key) : F(std::make_unique<TState>()) {
  if (role == ERole::Client) {
    F->Name = kDefaultKeyName;
    F->Key = key;
  } else {
    F->Lookup = [key](const std::string& name) {
      return name == kDefaultKeyName ? std::optional<Bytes>(key) : std::nullopt;
    };
  }
  Setup(fd, role);
}

TTlsChannel::TTlsChannel(int fd, const std::string& name, const Bytes& key) : F(std::make_unique<TState>()) {
  F->Name = name;
  F->Key = key;
  Setup(fd, ERole::Client);
}

TTlsChannel::TTlsChannel(int fd, TKeyLookup lookup) : F(std::make_unique<TState>()) {
  F->Lookup = std::move(lookup);
  Setup(fd, ERole::Server);
}

// Any failure here leaves F->Ssl null. Handshake then reports a set-up error, and Read and Write
// report Closed.
void TTlsChannel::Setup(int fd, ERole role) {
  F->Fd = fd;
  F->Server = role == ERole::Server;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  F->Ctx = SharedContext(role == ERole::Server);
  if (!F->Ctx) return;
  // The extra reference lets TState's destructor free the context like one it owns, while the
  // shared static stays alive.
  SSL_CTX_up_ref(F->Ctx);
  F->Ssl = SSL_new(F->Ctx);
  if (!F->Ssl) return;
  // With app data pointing at this channel's TState, the callbacks use this channel's name, key
  // and lookup.
  SSL_set_app_data(F->Ssl, F.get());
  BIO* bio = SocketBio(fd);
  // Without a BIO the SSL object is dropped, so the channel counts as not set up.
  if (!bio) {
    SSL_free(F->Ssl);
    F->Ssl = nullptr;
    return;
  }
  // One BIO serves both directions, and SSL_set_bio hands it to the SSL object, so SSL_free
  // releases it.
  SSL_set_bio(F->Ssl, bio, bio);
  if (role == ERole::Server)
    SSL_set_accept_state(F->Ssl);
  else
    SSL_set_connect_state(F->Ssl);
}

TTlsChannel::~TTlsChannel() = default;

// The deadline bounds the whole handshake, not each wait. The error queue is cleared first, so
// Classify and LastError see only this handshake's errors.
bool TTlsChannel::Handshake(int timeoutMs, std::string& error) {
  if (!F->Ssl) {
    F->Failure = EFailure::Other;
    error = "TLS cannot be set up: " + LastError();
    return false;
  }
  const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  ERR_clear_error();
  for (;;) {
    const int r = SSL_do_handshake(F->Ssl);
    if (r == 1) return true;
    if (F->Fatal(r)) {
      F->Failure = F->Classify(r);
      error = LastError();
      return false;
    }
    // Wait returns false when the deadline passed or the poll failed; both count as Timeout.
    if (!F->Wait(r, deadline)) {
      F->Failure = EFailure::Timeout;
      error = "no TLS handshake within " + std::to_string(timeoutMs) + " ms";
      return false;
    }
  }
}

// Returns Done as soon as any bytes are decrypted, with read set to their count, which is at most
// size.
TTlsChannel::EIo TTlsChannel::Read(void* buf, std::size_t size, std::size_t& read, int timeoutMs) {
  read = 0;
  if (!F->Ssl) return EIo::Closed;
  const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  ERR_clear_error();
  for (;;) {
    const int r = SSL_read_ex(F->Ssl, buf, size, &read);
    if (r == 1) return EIo::Done;
    if (F->Fatal(r)) {
      ERR_clear_error();
      return EIo::Closed;
    }
    // The deadline is checked before waiting, so a timeout of 0 returns Timeout after one attempt
    // without polling.
    if (MsLeft(deadline) == 0 || !F->Wait(r, deadline)) return EIo::Timeout;
  }
}

// Loops until every byte is taken, adding up each partial count; one deadline bounds all the waits
// together.
TTlsChannel::EIo TTlsChannel::Write(const void* data, std::size_t size, int timeoutMs) {
  if (!F->Ssl) return EIo::Closed;
  const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t sent = 0;
  ERR_clear_error();
  while (sent < size) {
    std::size_t n = 0;
    const int r = SSL_write_ex(F->Ssl, bytes + sent, size - sent, &n);
    if (r == 1) {
      sent += n;
      continue;
    }
    if (F->Fatal(r)) {
      ERR_clear_error();
      return EIo::Closed;
    }
    if (!F->Wait(r, deadline)) return EIo::Timeout;
  }
  return EIo::Done;
}

// SSL_pending counts decrypted bytes held inside OpenSSL, which the socket no longer shows as
// readable.
bool TTlsChannel::Pending() const { return F->Ssl && SSL_pending(F->Ssl) > 0; }

TTlsChannel::EFailure TTlsChannel::Failure() const { return F->Failure; }
int TTlsChannel::PeerAlert() const { return F->Alert; }
const std::string& TTlsChannel::PeerName() const { return F->Name; }

void TTlsChannel::SendRefusal(int fd, ETlsRefusal why) {
  // A plain alert record: fatal, the reason, as a server writes it before its hello.
  const std::uint8_t record[] = {0x15, 0x03, 0x03, 0x00, 0x02, 0x02, static_cast<std::uint8_t>(why)};
  (void)::send(fd, record, sizeof record, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void TTlsChannel::Shutdown() {
  // The close_notify alert is sent only after a finished handshake, and its outcome is not
  // awaited. The error queue is cleared so that no error from this call is left queued on the
  // thread.
  if (F->Ssl && SSL_is_init_finished(F->Ssl)) SSL_shutdown(F->Ssl);
  ERR_clear_error();
}

}  // namespace zel
