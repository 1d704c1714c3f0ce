#include "server/core/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "common/Logger.h"
#include "common/Translate.h"
#include "common/tls/PskKey.h"
#include "common/tls/TlsChannel.h"
#include "server/core/Rpc.h"
#include "server/core/ServerTexts.h"
#include "server/core/Settings.h"
#include "server/core/Zelserv.h"

namespace zel {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void RaiseSocketError(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

void SetOption(int fd, int level, int name, int value) {
  setsockopt(fd, level, name, &value, sizeof value);
}

// Finds half-open peers: first probe after 60 s of silence, then every 10 s, 5 tries.
void EnableKeepAlive(int fd) {
  SetOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
  SetOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, 60);
  SetOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, 10);
  SetOption(fd, IPPROTO_TCP, TCP_KEEPCNT, 5);
}

// Writes the whole text; false when the peer is gone or does not read for 10 s.
bool SendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;  // gone, or not reading for the send timeout
  }
  return true;
}

// The error line that turns a whole connection away (id null).
std::string RefusalLine(int code, const char* text) {
  return "{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":" + std::to_string(code) + ",\"message\":\"" +
         text + "\"}}\n";
}

std::string PeerAddress(const sockaddr_storage& peer) {
  char text[INET6_ADDRSTRLEN] = {};
  if (peer.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
  } else if (peer.ss_family == AF_INET6) {
    const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&a))
      inet_ntop(AF_INET, a.s6_addr + 12, text, sizeof text);
    else
      inet_ntop(AF_INET6, &a, text, sizeof text);
  }
  return text;
}

int MsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Turns a connection away at once with the reason: a TLS alert for a
// listener that may have TLS clients, else a JSON-RPC error line. What the
// client sent is read first, so the close is a clean one and the client gets
// to read the reason.
void Refuse(int fd, bool tls, ETlsRefusal why) {
  if (tls) {
    TTlsChannel::SendRefusal(fd, why);
  } else {
    const int code = why == ETlsRefusal::Busy ? kRpcBusy : why == ETlsRefusal::NotAllowed ? kRpcNotAllowed : kRpcNoThread;
    const char* text = why == ETlsRefusal::Busy         ? "Too many connections"
                       : why == ETlsRefusal::NotAllowed ? "Address not allowed"
                                                        : "No thread for the connection";
    const std::string line = RefusalLine(code, text);
    (void)send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  shutdown(fd, SHUT_WR);
  char drain[4096];
  while (recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
  }
  close(fd);
}

// The peer closed its side: nothing more of its requests is worth running.
bool PeerGone(int fd) {
  pollfd p{fd, POLLRDHUP, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

// One connection's byte stream: the socket itself, or TLS over it.
class TStream {
 public:
  explicit TStream(int fd) : FFd(fd) {}
  void UseTls(std::unique_ptr<TTlsChannel> tls) { FTls = std::move(tls); }
  // Bytes read (> 0), 0 when nothing came within timeoutMs, -1 when closed.
  ssize_t Read(char* buf, std::size_t size, int timeoutMs) {
    if (FTls) {
      std::size_t n = 0;
      switch (FTls->Read(buf, size, n, timeoutMs)) {
        case TTlsChannel::EIo::Done: return static_cast<ssize_t>(n);
        case TTlsChannel::EIo::Timeout: return 0;
        case TTlsChannel::EIo::Closed: return -1;
      }
    }
    pollfd p{FFd, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) return 0;
    if (ready == 0) return 0;
    const ssize_t n = recv(FFd, buf, size, 0);
    if (n < 0 && errno == EINTR) return 0;
    return n > 0 ? n : -1;
  }
  bool Send(const std::string& text) {
    if (FTls) return FTls->Write(text.data(), text.size(), 10000) == TTlsChannel::EIo::Done;
    return SendAll(FFd, text);
  }
  void Close() {
    if (FTls) FTls->Shutdown();
  }

 private:
  int FFd;
  std::unique_ptr<TTlsChannel> FTls;
};

}  // namespace

TTCPServer::TTCPServer()
    : FThreadStarter([](std::function<void()> body) { return std::thread(std::move(body)); }) {}

TTCPServer::~TTCPServer() {
  for (;;) {
    try {
      Stop();
      return;
    } catch (...) {
      // Connections busy with a device exchange: wait for them.
    }
  }
}

void TTCPServer::SetLimits(const std::string& allowedNetworks, int maxConnections, int maxLineLength) {
  TNetFilter filter = TNetFilter::Parse(allowedNetworks);
  std::lock_guard lock(FCS);
  FFilter = std::move(filter);
  FAllowed = allowedNetworks;
  FMaxConnections = maxConnections > 0 ? maxConnections : 1;
  FMaxLine = static_cast<std::size_t>(maxLineLength > 0 ? maxLineLength : 1);
}

void TTCPServer::SetMaxPerAddress(int value) {
  std::lock_guard lock(FCS);
  FMaxPerAddress = value > 0 ? value : 1;
}

void TTCPServer::SetUnauthenticatedLimits(int pool, int perAddress) {
  std::lock_guard lock(FCS);
  FMaxPending = pool > 0 ? pool : 1;
  FMaxPendingPerAddress = perAddress > 0 ? perAddress : 1;
}

void TTCPServer::SetRefusalLog(TRefusalLog::TSink sink, std::chrono::milliseconds window) {
  FRefusals = std::make_unique<TRefusalLog>(std::move(sink), window);
}

void TTCPServer::SetAccess(const std::string& keyFile, bool insecure) {
  FKeyFile = keyFile;
  FInsecure = insecure;
}

void TTCPServer::SetThreadStarter(TThreadStarter starter) {
  std::lock_guard lock(FCS);
  FThreadStarter = std::move(starter);
}

void TTCPServer::Configure(const TServerSettings& s) {
  SetPort(s.TCPPort);
  SetEnabled(s.TCPEnabled);
  SetBindAddress(s.BindAddress);
  SetAccess(EffectiveKeyFile(s), s.Insecure);
  SetLimits(s.AllowedNetworks, s.MaxConnections, s.MaxLineLength);
  SetMaxPerAddress(s.MaxConnectionsPerAddress);
}

bool TTCPServer::Secured() {
  std::lock_guard lock(FCS);
  return FListener && FListener->Secured;
}

std::string TTCPServer::Warning() {
  std::lock_guard lock(FCS);
  return FListener ? FListener->Warning : std::string();
}

std::string TTCPServer::Exposure() {
  std::string text;
  std::lock_guard lock(FCS);
  if (!FListener) return "TCP is off";
  const TListener& l = *FListener;
  if (l.Secured) {
    std::string names, admins;
    for (const auto& [name, key] : *l.Keys->Keys()) {
      names += (names.empty() ? "" : ", ") + name + (key.Ports.empty() ? std::string() : " (some ports)");
      if (key.Admin) admins += (admins.empty() ? "" : ", ") + name;
    }
    text = "TLS clients with the keys " + names + (admins.empty() ? std::string() : "; administrators: " + admins);
  } else if (IsLoopbackAddress(l.BindAddress)) {
    text = "every program on this machine";
  } else {
    text = "ANYONE who reaches the port (--insecure)";
  }
  text += "; allow-list: " + (FAllowed.empty() ? std::string("everyone") : FAllowed);
  text += "; at most " + std::to_string(FMaxConnections) + " clients, " + std::to_string(FMaxPerAddress) +
          " per address";
  if (l.Secured)
    text += ", " + std::to_string(FMaxPending) + " unauthenticated (" + std::to_string(FMaxPendingPerAddress) +
            " per address, " + std::to_string(FHandshakeLimit.count()) + " ms each)";
  return text;
}

bool TTCPServer::Stopping() {
  std::lock_guard lock(FCS);
  return FStopping;
}

bool TTCPServer::Active() {
  std::lock_guard lock(FCS);
  return FListener != nullptr;
}

int TTCPServer::BoundPort() {
  std::lock_guard lock(FCS);
  return FListener ? FListener->BoundPort : 0;
}

int TTCPServer::ConnectionCount() {
  std::lock_guard lock(FCS);
  return FLive;
}

bool TTCPServer::Update(const TConfirm& confirm) {
  bool changed;
  int live;
  {
    std::lock_guard lock(FCS);
    changed = !FListener ? FEnabled
                         : (FListener->Port != FPort || FListener->BindAddress != FBindAddress || !FEnabled ||
                            FListener->KeyFile != FKeyFile || FListener->Insecure != FInsecure);
    live = FLive;
  }
  if (!changed) return true;  // a running listener with unchanged settings keeps its clients
  if (Active() && live > 0 && confirm && !confirm(live)) return false;
  Stop();
  if (FEnabled) Start();
  return true;
}

void TTCPServer::Start() {
  if (FPort < 0 || FPort > 65535) throw std::runtime_error("TCP port out of range: " + std::to_string(FPort));
  // Access: anybody on this machine may use a loopback listener; any other
  // address needs the access key, so strangers get nothing and the traffic
  // (operator passwords among it) is encrypted.
  auto listener = std::make_unique<TListener>();
  listener->KeyFile = FKeyFile;
  listener->Insecure = FInsecure;
  const bool loopback = IsLoopbackAddress(FBindAddress);
  if (!FKeyFile.empty()) {
    listener->Keys = std::make_shared<TKeyRing>(FKeyFile, KeyFolderOf(FKeyFile));
    const std::string error = listener->Keys->KeyFileError();
    if (!error.empty()) throw std::runtime_error("access key (setting Network\\KeyFile): " + error);
    for (const std::string& problem : listener->Keys->Problems()) FRefusals->Say(4, "key left out: " + problem);
    listener->HasKeys = !listener->Keys->Keys()->empty();
  }
  const std::string where = FBindAddress.empty() ? std::string("every address") : FBindAddress;
  if (!loopback && !listener->HasKeys) {
    if (!FInsecure)
      throw std::runtime_error("TCP access on " + where + " needs an access key; none in " + FKeyFile +
                               " (setting Network\\KeyFile) nor in " + KeyFolderOf(FKeyFile) +
                               ". Create one with zelserv --new-key, or set Network\\BindAddress=127.0.0.1");
    listener->Warning = "WARNING: --insecure: TCP access on " + where +
                        " without an access key; anyone who reaches this port uses the registers and "
                        "reads the traffic";
    std::fprintf(stderr, "<4>zelserv: %s\n", listener->Warning.c_str());
    TLogger("TTCPServer").Error(listener->Warning);
  }
  listener->Secured = !loopback && listener->HasKeys;
  sockaddr_storage address{};
  socklen_t length = 0;
  int family = AF_INET6;
  if (FBindAddress.empty()) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
    in6->sin6_family = AF_INET6;
    in6->sin6_addr = in6addr_any;
    in6->sin6_port = htons(static_cast<std::uint16_t>(FPort));
    length = sizeof(sockaddr_in6);
  } else {
    auto* in = reinterpret_cast<sockaddr_in*>(&address);
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, FBindAddress.c_str(), &in->sin_addr) == 1) {
      family = AF_INET;
      in->sin_family = AF_INET;
      in->sin_port = htons(static_cast<std::uint16_t>(FPort));
      length = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, FBindAddress.c_str(), &in6->sin6_addr) == 1) {
      in6->sin6_family = AF_INET6;
      in6->sin6_port = htons(static_cast<std::uint16_t>(FPort));
      length = sizeof(sockaddr_in6);
    } else {
      throw std::runtime_error("bad bind address: " + FBindAddress);
    }
  }
  int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 && FBindAddress.empty() && errno == EAFNOSUPPORT) {
    // No IPv6 on this host: every IPv4 address instead.
    family = AF_INET;
    address = {};
    auto* in = reinterpret_cast<sockaddr_in*>(&address);
    in->sin_family = AF_INET;
    in->sin_addr.s_addr = htonl(INADDR_ANY);
    in->sin_port = htons(static_cast<std::uint16_t>(FPort));
    length = sizeof(sockaddr_in);
    fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  }
  if (fd < 0) RaiseSocketError("socket", errno);
  SetOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
  if (family == AF_INET6 && FBindAddress.empty()) SetOption(fd, IPPROTO_IPV6, IPV6_V6ONLY, 0);
  // A deep queue of connections not yet accepted: when a flood fills a short
  // one, the system drops a real client's connection request and it tries
  // again only a second later.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, SOMAXCONN) != 0) {
    const int error = errno;
    close(fd);
    RaiseSocketError("TCP port " + std::to_string(FPort), error);
  }
  sockaddr_storage bound{};
  socklen_t boundLength = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
  listener->Fd = fd;
  listener->WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  listener->Port = FPort;
  listener->BindAddress = FBindAddress;
  listener->BoundPort = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                                         : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
  if (listener->WakeFd < 0) {
    const int error = errno;
    close(fd);
    RaiseSocketError("eventfd", error);
  }
  TListener& ref = *listener;
  {
    std::lock_guard lock(FCS);
    FListener = std::move(listener);
    FStopping = false;  // a stop that gave up on busy connections is over
  }
  ref.Thread = std::thread([this, &ref] { AcceptLoop(ref); });
  TLogger("TTCPServer").Info("listening on port " + std::to_string(ref.BoundPort));
}

void TTCPServer::Stop() { StopFor(FStopTimeout); }

void TTCPServer::StopFor(std::chrono::milliseconds wait) {
  // The listener goes first: a client accepted now would hold the stop up.
  CloseListener();
  std::unique_lock lock(FCS);
  FStopping = true;  // lines read but not yet run are not run
  for (auto& c : FConnections)
    if (c->Fd >= 0) shutdown(c->Fd, SHUT_RDWR);
  const bool ended = FConnectionEnded.wait_for(lock, wait, [this] { return FLive == 0; });
  if (ended) FStopping = false;
  lock.unlock();
  if (!ended) throw std::runtime_error(Tr(kTextCloseTimeout));
  Reap(true);
  FRefusals->Flush();  // the counts held back go out with the stop
}

bool TTCPServer::StopWithin(std::chrono::milliseconds bound) {
  // Each try waits no longer than what is left, so the bound holds.
  const auto giveUp = Clock::now() + bound;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
    try {
      StopFor(std::max(std::chrono::milliseconds(0), std::min(FStopTimeout, left)));
      return true;
    } catch (const std::exception&) {
      if (Clock::now() >= giveUp) return false;
    }
  }
}

void TTCPServer::CloseListener() {
  std::unique_ptr<TListener> listener;
  {
    std::lock_guard lock(FCS);
    listener = std::move(FListener);
  }
  if (!listener) return;
  const std::uint64_t one = 1;
  if (write(listener->WakeFd, &one, sizeof one) < 0) {
    // The accept loop also ends when the socket is shut down.
  }
  shutdown(listener->Fd, SHUT_RDWR);
  if (listener->Thread.joinable()) listener->Thread.join();
  close(listener->Fd);
  close(listener->WakeFd);
}

void TTCPServer::Reap(bool all) {
  std::list<std::shared_ptr<TConnection>> finished;
  {
    std::lock_guard lock(FCS);
    for (auto it = FConnections.begin(); it != FConnections.end();) {
      if (all || (*it)->Done) {
        finished.push_back(*it);
        it = FConnections.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& c : finished)
    if (c->Thread.joinable()) c->Thread.join();
}

bool TTCPServer::MakePendingRoom(const std::string& group) {
  int pool = 0, fromGroup = 0, leaving = 0, silent = 0;
  for (const auto& c : FConnections) {
    if (c->Done || !c->Pending) continue;
    if (c->Dropped) {
      ++leaving;
      continue;
    }
    ++pool;
    fromGroup += c->Group == group ? 1 : 0;
    silent += c->Silent ? 1 : 0;
  }
  if (fromGroup >= FMaxPendingPerAddress) return false;
  if (pool < FMaxPending) return true;
  // Full: one of them leaves, chosen at random among those that have sent
  // nothing yet when there are such (a real client sends its hello at once).
  // Those leaving still hold a thread: never more of them than the pool.
  if (leaving >= FMaxPending) return false;
  FRandom ^= FRandom << 13;
  FRandom ^= FRandom >> 17;
  FRandom ^= FRandom << 5;
  int pick = static_cast<int>(FRandom % static_cast<std::uint32_t>(silent > 0 ? silent : pool));
  for (const auto& c : FConnections) {
    if (c->Done || !c->Pending || c->Dropped || (silent > 0 && !c->Silent)) continue;
    if (pick-- > 0) continue;
    c->Dropped = true;
    if (c->Fd >= 0) shutdown(c->Fd, SHUT_RDWR);
    FRefusals->Refused(ERefusal::Dropped, c->Group, c->Address);
    break;
  }
  return true;
}

bool TTCPServer::Authenticate(TConnection& connection) {
  int keyed = 0, fromGroup = 0;
  for (const auto& c : FConnections) {
    if (c->Done || c->Pending) continue;
    ++keyed;
    fromGroup += c->Group == connection.Group ? 1 : 0;
  }
  if (keyed >= FMaxConnections || fromGroup >= FMaxPerAddress || connection.Dropped) return false;
  connection.Pending = false;
  return true;
}

void TTCPServer::AcceptLoop(TListener& listener) {
  for (;;) {
    pollfd fds[2] = {{listener.Fd, POLLIN, 0}, {listener.WakeFd, POLLIN, 0}};
    const int ready = poll(fds, 2, 1000);
    FRefusals->FlushExpired();
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (ready == 0) continue;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) {
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return;
      continue;
    }
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    const int fd = accept4(listener.Fd, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
      if (errno == EMFILE || errno == ENFILE) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      return;
    }
    const auto accepted = Clock::now();
    Reap(false);
    const std::string address = PeerAddress(peer);
    const std::string group = ClientGroup(reinterpret_cast<sockaddr*>(&peer));
    // A listener with a key may have TLS clients: they are refused with an
    // alert they understand, never with a plain line inside their handshake.
    const bool tls = listener.HasKeys;
    std::unique_lock lock(FCS);
    if (!FFilter.Allows(reinterpret_cast<sockaddr*>(&peer))) {
      lock.unlock();
      Refuse(fd, tls, ETlsRefusal::NotAllowed);
      FRefusals->Refused(ERefusal::NotAllowed, group, address);
      continue;
    }
    bool room;
    if (listener.Secured) {
      room = MakePendingRoom(group);
    } else {
      int fromGroup = 0;
      for (const auto& c : FConnections) fromGroup += (!c->Done && c->Group == group) ? 1 : 0;
      room = FLive < FMaxConnections && fromGroup < FMaxPerAddress;
    }
    if (!room) {
      lock.unlock();
      Refuse(fd, tls, ETlsRefusal::Busy);
      FRefusals->Refused(ERefusal::Busy, group, address);
      continue;
    }
    EnableKeepAlive(fd);
    SetOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    const timeval sendTimeout{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    auto connection = std::make_shared<TConnection>();
    connection->Fd = fd;
    connection->Address = address;
    connection->Group = group;
    connection->Accepted = accepted;
    connection->Pending = listener.Secured;
    ++FLive;
    FConnections.push_back(connection);
    const bool secured = listener.Secured;
    const std::shared_ptr<TKeyRing> keys = listener.HasKeys ? listener.Keys : nullptr;
    try {
      connection->Thread = FThreadStarter([this, connection, secured, keys] { Serve(connection, secured, keys); });
    } catch (const std::exception& e) {
      // No thread for this client: refuse it, keep serving the others.
      FConnections.remove(connection);
      --FLive;
      connection->Fd = -1;
      lock.unlock();
      Refuse(fd, tls, ETlsRefusal::Failed);
      FRefusals->Refused(ERefusal::NoThread, group, address + " (" + e.what() + ")");
    }
  }
}

void TTCPServer::Serve(const std::shared_ptr<TConnection>& connection, bool secured,
                       const std::shared_ptr<TKeyRing>& keys) {
  const int fd = connection->Fd;
  {
    TZelserv server;
    server.SetCancelled([this] { return Stopping(); });
    TRpcSession session(server);
    TStream stream(fd);
    std::chrono::milliseconds connectLimit, handshakeLimit;
    {
      std::lock_guard lock(FCS);
      connectLimit = FConnectLimit;
      handshakeLimit = FHandshakeLimit;
    }
    const auto started = connection->Accepted;
    // One bound from accept for the first byte and the whole handshake: a
    // client that trickles its hello gets no fresh window.
    const auto handshakeEnd = started + handshakeLimit;
    auto dropped = [&] {
      std::lock_guard lock(FCS);
      return connection->Dropped;
    };
    bool open = true;
    bool pending = secured;
    std::string keyName;  // the client's key, once its handshake is done
    Bytes secret;
    if (keys) {
      // A TLS client starts with a handshake record; anything else speaks
      // plain lines, which a secured listener answers for FileVersion only.
      // (On loopback, where a plain client is served, it has the connect limit.)
      pollfd p{fd, POLLIN, 0};
      std::uint8_t first = 0;
      const bool spoke = poll(&p, 1, MsUntil(secured ? handshakeEnd : started + connectLimit)) > 0;
      open = spoke && recv(fd, &first, 1, MSG_PEEK) == 1;
      connection->Silent = false;
      if (!spoke && secured && !dropped())  // (one that closes by itself is not refused)
        FRefusals->Refused(ERefusal::HandshakeTimeout, connection->Group, connection->Address + " sent nothing");
      if (open && first == kTlsHandshakeByte) {
        auto tls = std::make_unique<TTlsChannel>(fd, [keys](const std::string& name) { return keys->Secret(name); });
        std::string error;
        const auto tlsEnd = secured ? handshakeEnd : Clock::now() + handshakeLimit;
        if (tls->Handshake(MsUntil(tlsEnd), error)) {
          keyName = tls->PeerName();
          server.SetKeyName(keyName);
          const auto all = keys->Keys();
          const auto it = all->find(keyName);
          if (it != all->end()) {
            secret = it->second.Key;
            TPskEntry rights = it->second;
            OPENSSL_cleanse(rights.Key.data(), rights.Key.size());
            rights.Key.clear();
            // A loopback listener serves everyone on this machine as it always
            // has; elsewhere the administrator members need an admin key.
            session.SetRights(rights.Admin || !secured,
                              [rights](int com) { return rights.AllowsPort(com); }, keyName);
          }
          stream.UseTls(std::move(tls));
          if (pending) {
            std::unique_lock lock(FCS);
            if (Authenticate(*connection)) {
              pending = false;
            } else {
              lock.unlock();
              stream.Send(RefusalLine(kRpcBusy, "Too many connections"));
              FRefusals->Refused(ERefusal::Busy, connection->Group, connection->Address + " with a key");
              open = false;
            }
          }
        } else {
          open = false;
          if (!dropped()) {
            const std::string detail = connection->Address + ": " + error;
            switch (tls->Failure()) {
              case TTlsChannel::EFailure::Timeout:
                FRefusals->Refused(ERefusal::HandshakeTimeout, connection->Group, detail);
                break;
              case TTlsChannel::EFailure::UnknownName:
                FRefusals->Refused(ERefusal::WrongKey, connection->Group,
                                   connection->Address + ": no key named \"" + tls->PeerName() + "\"");
                break;
              case TTlsChannel::EFailure::WrongKey:
                FRefusals->Refused(ERefusal::WrongKey, connection->Group,
                                   connection->Address + ": not the key \"" + tls->PeerName() + "\"");
                break;
              default:
                FRefusals->Refused(ERefusal::NotTls, connection->Group, detail);
                break;
            }
          }
        }
      } else if (open && secured) {
        session.SetRestricted(true);
      }
    }
    std::string buffer;
    char chunk[4096];
    auto lastRequest = started;
    while (open) {
      std::size_t maxLine;
      std::chrono::milliseconds idleLimit, idleCheck;
      {
        std::lock_guard lock(FCS);
        maxLine = FMaxLine;
        idleLimit = FIdleLimit;
        idleCheck = FIdleCheck;
      }
      // A client that has not said who it is within the connect limit, or has
      // sent no whole request for the idle limit, gives its slot back; blank
      // lines and trickled bytes do not count as requests. A client without
      // the key of a secured listener has the handshake bound in all.
      // Connect is asked only of an idle client: one that keeps sending
      // requests is not dropped for not having called it.
      const auto now = Clock::now();
      const auto dropAt = pending ? handshakeEnd : lastRequest + connectLimit;
      if ((pending || !session.Connected()) && now >= dropAt) break;
      if (now - lastRequest > idleLimit) break;
      auto wait = idleCheck;
      if (pending || !session.Connected())
        wait = std::min(wait, std::chrono::milliseconds(MsUntil(dropAt) + 1));
      const ssize_t n = stream.Read(chunk, sizeof chunk, static_cast<int>(wait.count()));
      if (n < 0) break;
      if (n == 0) continue;
      buffer.append(chunk, static_cast<std::size_t>(n));
      std::size_t start = 0;
      for (std::size_t end; open && (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string_view line(buffer.data() + start, end - start);
        if (line.size() > maxLine) {
          stream.Send(TRpcSession::OversizedResponse() + "\n");
          open = false;
          break;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        // A client gone does not get the rest of its pipelined lines run.
        if (PeerGone(fd)) {
          open = false;
          break;
        }
        if (Stopping()) {
          open = false;
          break;
        }
        // A key removed while its client is connected: the client goes at
        // its next request.
        if (!keyName.empty() && !keys->Holds(keyName, secret)) {
          stream.Send(RefusalLine(kRpcKeyRevoked, "Access key revoked"));
          FRefusals->Refused(ERefusal::Revoked, connection->Group, connection->Address + ": key \"" + keyName + "\"");
          open = false;
          break;
        }
        const std::string response = session.Handle(line, [fd] { return !PeerGone(fd); });
        if (!response.empty() && !stream.Send(response + "\n")) open = false;
        lastRequest = Clock::now();
      }
      buffer.erase(0, start);
      if (open && buffer.size() > maxLine) {
        stream.Send(TRpcSession::OversizedResponse() + "\n");
        open = false;
      }
    }
    stream.Close();
    // The server object goes here: the client's lock is dropped and its port closed.
  }
  std::lock_guard lock(FCS);
  close(fd);  // under the lock: Stop() shuts down only descriptors still open
  connection->Fd = -1;
  connection->Done = true;
  --FLive;
  FConnectionEnded.notify_all();
}

}  // namespace zel
