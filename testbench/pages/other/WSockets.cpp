#include "testbench/pages/other/WSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>

#include "qtkit/Guarded.h"
#include "testbench/pages/other/SocketErrors.h"

namespace zel::tb {

namespace {
constexpr int kListenBacklog = 5;
// A close drains at most this many pending reads, so a peer that keeps
// sending cannot hold it.
constexpr int kDrainReads = 256;
}  // namespace

// ---- TClientList

bool TClientList::Add(int socket) {
  if (socket < 0 || IndexOf(socket) >= 0) return false;
  FSockets.push_back(socket);
  return true;
}

void TClientList::Delete(int socket) {
  FSockets.erase(std::remove(FSockets.begin(), FSockets.end(), socket), FSockets.end());
}

int TClientList::IndexOf(int socket) const {
  const auto it = std::find(FSockets.begin(), FSockets.end(), socket);
  return it == FSockets.end() ? -1 : static_cast<int>(it - FSockets.begin());
}

// ---- TCustomWSocket

TCustomWSocket::TCustomWSocket(int protocol, int type, QWidget* errorParent)
    : FProtocol(protocol), FType(type), FReadBuffer{}, FErrorParent(errorParent) {
  // POSIX sockets need no start-up; the listener is ready at once.
  FSocketState = TSocketState::ssClosed;
}

TCustomWSocket::~TCustomWSocket() = default;

const char* TCustomWSocket::ProtocolName() const { return FProtocol == IPPROTO_UDP ? "udp" : "tcp"; }

void TCustomWSocket::Raise(int err) { RaiseCode(SocketErrorCode(err)); }

void TCustomWSocket::RaiseCode(int code) {
  FLastError = code;
  throw ESocketError(code);
}

int TCustomWSocket::CreateBound(bool broadcast) {
  const int port = PortFromText(Port, ProtocolName());
  const int s = ::socket(AF_INET, FType | SOCK_NONBLOCK | SOCK_CLOEXEC, FProtocol);
  if (s < 0) Raise(errno);
  const int on = 1;
  // TCP: a port left in TIME_WAIT by the last session opens again at once;
  // a port another program listens on still fails.
  const bool optionsSet = FType == SOCK_STREAM
                              ? setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0
                              : !broadcast || setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (!optionsSet || ::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    const int err = errno;
    ::close(s);
    Raise(err);
  }
  return s;
}

void TCustomWSocket::Notify(int socket, std::function<void()> onReady) {
  auto notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, this,
                   [this, onReady = std::move(onReady)] { Guarded(onReady); });
  FNotifiers[socket] = std::move(notifier);
}

void TCustomWSocket::Forget(int socket) {
  const auto it = FNotifiers.find(socket);
  if (it == FNotifiers.end()) return;
  // The notifier may be the one whose event is running: it goes later.
  QSocketNotifier* n = it->second.release();
  n->setEnabled(false);
  n->deleteLater();
  FNotifiers.erase(it);
}

void TCustomWSocket::Guarded(const std::function<void()>& fn) { RunGuarded(FErrorParent, fn); }

void TCustomWSocket::CloseSocket(int& socket) {
  if (socket < 0) return;
  const int s = socket;
  socket = -1;
  Forget(s);
  if (::shutdown(s, SHUT_WR) != 0 && errno != ENOTCONN) {
    const int err = errno;
    ::close(s);
    Raise(err);
  }
  for (int i = 0; i < kDrainReads; ++i)
    if (::recv(s, FReadBuffer, sizeof FReadBuffer, MSG_DONTWAIT) <= 0) break;
  ::close(s);
}

// ---- TTCPServer

TTCPServer::TTCPServer(QWidget* errorParent) : TCustomWSocket(IPPROTO_TCP, SOCK_STREAM, errorParent) {}

TTCPServer::~TTCPServer() {
  try {
    Close();
  } catch (const std::exception&) {  // a destructor closes what it can
  }
}

void TTCPServer::Open() {
  if (FSocketState != TSocketState::ssClosed) return;
  const int s = CreateBound(false);
  if (::listen(s, kListenBacklog) != 0) {
    const int err = errno;
    ::close(s);
    Raise(err);
  }
  FLocalSocket = s;
  Notify(s, [this] { Accept(); });
  FSocketState = TSocketState::ssListening;
}

void TTCPServer::Accept() {
  const int s = ::accept4(FLocalSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (s < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED) return;  // the peer gave up
    Raise(errno);
  }
  const int on = 1;
  if (setsockopt(s, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on) != 0) {
    const int err = errno;
    ::close(s);
    Raise(err);
  }
  if (!Clients.Add(s)) {
    ::close(s);
    return;
  }
  Notify(s, [this, s] { ClientReady(s); });
  if (OnAccept) OnAccept(*this, s);
}

// Readable: data, or the peer's end (a read of nothing) or a reset.
void TTCPServer::ClientReady(int socket) {
  char probe;
  const ssize_t n = ::recv(socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) {
    if (OnData)
      OnData(*this, socket);
    else
      Read(socket);  // nobody listens: the data go, so the event does not repeat
    return;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (n < 0 && errno == ENETDOWN) {
    ClientClosed(socket);
    RaiseCode(10050);
  }
  ClientClosed(socket);
}

void TTCPServer::ClientClosed(int socket) {
  if (OnClose) OnClose(*this, socket);
  Clients.Delete(socket);
  int s = socket;
  CloseSocket(s);
}

std::string TTCPServer::Read(int socket) {
  const ssize_t n = ::recv(socket, FReadBuffer, sizeof FReadBuffer, MSG_DONTWAIT);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
    Raise(errno);
  }
  return std::string(FReadBuffer, static_cast<std::size_t>(n));
}

void TTCPServer::Close() {
  if (FSocketState == TSocketState::ssNotStarted || FSocketState == TSocketState::ssClosed) return;
  // Every client goes, in the order they came, even when one fails to close.
  std::vector<int> clients;
  for (int i = 0; i < Clients.Count(); ++i) clients.push_back(Clients.Sockets(i));
  Clients.Clear();
  int firstError = 0;
  for (int s : clients) {
    try {
      CloseSocket(s);
    } catch (const ESocketError& e) {
      if (!firstError) firstError = e.Code();
    }
  }
  CloseSocket(FLocalSocket);
  FSocketState = TSocketState::ssClosed;
  if (firstError) RaiseCode(firstError);
}

// ---- TUDPServer

TUDPServer::TUDPServer(QWidget* errorParent) : TCustomWSocket(IPPROTO_UDP, SOCK_DGRAM, errorParent) {}

TUDPServer::~TUDPServer() {
  try {
    Close();
  } catch (const std::exception&) {  // a destructor closes what it can
  }
}

void TUDPServer::Open() {
  if (FSocketState != TSocketState::ssClosed) return;
  const int s = CreateBound(true);
  FLocalSocket = s;
  Notify(s, [this, s] {
    if (OnData)
      OnData(*this, s);
    else
      Read(s);
  });
  FSocketState = TSocketState::ssListening;
}

// One datagram; MSG_TRUNC gives its whole length, so a longer one than the
// buffer is seen (and dropped) instead of shown cut.
std::string TUDPServer::Read(int socket) {
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  const ssize_t n = ::recvfrom(socket, FReadBuffer, sizeof FReadBuffer, MSG_DONTWAIT | MSG_TRUNC,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
    Raise(errno);
  }
  if (n > static_cast<ssize_t>(sizeof FReadBuffer)) RaiseCode(SocketErrorCode(EMSGSIZE));
  return std::string(FReadBuffer, static_cast<std::size_t>(n));
}

void TUDPServer::Close() {
  if (FSocketState == TSocketState::ssNotStarted || FSocketState == TSocketState::ssClosed) return;
  CloseSocket(FLocalSocket);
  FSocketState = TSocketState::ssClosed;
}

}  // namespace zel::tb
