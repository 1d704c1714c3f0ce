#include "common/tls/TlsChannel.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace zel {

namespace {

using TClock = std::chrono::steady_clock;

// Both sides name the key the same way; the name is not a secret.
const char kIdentity[] = "zelserv";

int MsLeft(TClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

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

long SocketCtrl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

BIO_METHOD* NoSignalSocket() {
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
  BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
  BIO_set_init(bio, 1);
  return bio;
}

}  // namespace

struct TTlsChannel::TState {
  int Fd = -1;
  Bytes Key;
  SSL_CTX* Ctx = nullptr;
  SSL* Ssl = nullptr;

  ~TState() {
    if (Ssl) SSL_free(Ssl);
    if (Ctx) SSL_CTX_free(Ctx);
  }

  static TState& Of(SSL* ssl) { return *static_cast<TState*>(SSL_get_app_data(ssl)); }

  static unsigned int ClientKey(SSL* ssl, const char*, char* identity, unsigned int maxIdentity,
                                unsigned char* psk, unsigned int maxPsk) {
    const TState& s = Of(ssl);
    if (sizeof kIdentity > maxIdentity || s.Key.size() > maxPsk) return 0;
    std::memcpy(identity, kIdentity, sizeof kIdentity);
    std::memcpy(psk, s.Key.data(), s.Key.size());
    return static_cast<unsigned int>(s.Key.size());
  }

  static unsigned int ServerKey(SSL* ssl, const char* identity, unsigned char* psk, unsigned int maxPsk) {
    const TState& s = Of(ssl);
    if (!identity || std::strcmp(identity, kIdentity) != 0 || s.Key.size() > maxPsk) return 0;
    std::memcpy(psk, s.Key.data(), s.Key.size());
    return static_cast<unsigned int>(s.Key.size());
  }

  // Waits for what the last call asked for; false at the deadline.
  bool Wait(int result, TClock::time_point deadline) {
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

  bool Fatal(int result) {
    const int error = SSL_get_error(Ssl, result);
    return error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE;
  }
};

TTlsChannel::TTlsChannel(int fd, ERole role, const Bytes& key) : F(std::make_unique<TState>()) {
  F->Fd = fd;
  F->Key = key;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  F->Ctx = SSL_CTX_new(role == ERole::Server ? TLS_server_method() : TLS_client_method());
  if (!F->Ctx) return;
  SSL_CTX_set_min_proto_version(F->Ctx, TLS1_3_VERSION);
  SSL_CTX_set_options(F->Ctx, SSL_OP_NO_TICKET);
  SSL_CTX_set_mode(F->Ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (role == ERole::Server)
    SSL_CTX_set_psk_server_callback(F->Ctx, &TState::ServerKey);
  else
    SSL_CTX_set_psk_client_callback(F->Ctx, &TState::ClientKey);
  F->Ssl = SSL_new(F->Ctx);
  if (!F->Ssl) return;
  SSL_set_app_data(F->Ssl, F.get());
  BIO* bio = SocketBio(fd);
  if (!bio) {
    SSL_free(F->Ssl);
    F->Ssl = nullptr;
    return;
  }
  SSL_set_bio(F->Ssl, bio, bio);
  if (role == ERole::Server)
    SSL_set_accept_state(F->Ssl);
  else
    SSL_set_connect_state(F->Ssl);
}

TTlsChannel::~TTlsChannel() = default;

bool TTlsChannel::Handshake(int timeoutMs, std::string& error) {
  if (!F->Ssl) {
    error = "TLS cannot be set up: " + LastError();
    return false;
  }
  const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  ERR_clear_error();
  for (;;) {
    const int r = SSL_do_handshake(F->Ssl);
    if (r == 1) return true;
    if (F->Fatal(r)) {
      error = LastError();
      return false;
    }
    if (!F->Wait(r, deadline)) {
      error = "no TLS handshake within " + std::to_string(timeoutMs) + " ms";
      return false;
    }
  }
}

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
    if (MsLeft(deadline) == 0 || !F->Wait(r, deadline)) return EIo::Timeout;
  }
}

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

bool TTlsChannel::Pending() const { return F->Ssl && SSL_pending(F->Ssl) > 0; }

void TTlsChannel::Shutdown() {
  if (F->Ssl && SSL_is_init_finished(F->Ssl)) SSL_shutdown(F->Ssl);
  ERR_clear_error();
}

}  // namespace zel
