#pragma once
// TTCPServer: the TCP listener for IZelserv clients. One thread per
// connection; each connection has its own TZelserv, released (unlock, close)
// when the connection ends. Requests are newline-delimited JSON-RPC 2.0.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/Bytes.h"
#include "server/core/KeyRing.h"
#include "server/core/NetFilter.h"
#include "server/core/RefusalLog.h"

namespace zel {

struct TServerSettings;

class TTCPServer {
 public:
  // Asked before connected clients are dropped; false keeps everything as it was.
  using TConfirm = std::function<bool(int connections)>;

  TTCPServer();
  ~TTCPServer();  // stops the listener, waiting for every connection to end
  TTCPServer(const TTCPServer&) = delete;
  TTCPServer& operator=(const TTCPServer&) = delete;

  int Port() const { return FPort; }
  void SetPort(int value) { FPort = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  const std::string& BindAddress() const { return FBindAddress; }
  void SetBindAddress(const std::string& value) { FBindAddress = value; }
  // Allow-list, connection cap and request-line cap; they apply at once to new
  // connections and lines, without a restart. Raises on a bad allow-list.
  void SetLimits(const std::string& allowedNetworks, int maxConnections, int maxLineLength);
  // Cap on live connections from one client address (0 or less: 1); an IPv6
  // client counts by its /64.
  void SetMaxPerAddress(int value);
  // A listener that wants the key keeps connections that have not finished
  // the handshake apart: at most pool of them (full: one of them, chosen at
  // random, gives its place to the newcomer), perAddress of them from one
  // client. They never take a place of an authenticated client.
  void SetUnauthenticatedLimits(int pool, int perAddress);
  // Where refusals are written (stderr and the process log by default) and
  // how often per source; set it before the listener starts.
  void SetRefusalLog(TRefusalLog::TSink sink, std::chrono::milliseconds window);
  TRefusalLog& Refusals() { return *FRefusals; }
  // Access key file, and whether a non-loopback address may be served without
  // one (--insecure). The key file and the key folder beside it (KeyRing.h)
  // are read when the listener starts and again whenever a client comes.
  void SetAccess(const std::string& keyFile, bool insecure);
  // Port, state, bind address and access from the settings, then the limits.
  void Configure(const TServerSettings& settings);

  // Applies Port, Enabled and BindAddress. A running listener is restarted only
  // when one of them changed; dropping connected clients asks confirm first.
  // False: confirm declined and nothing changed. Raises when the listener
  // cannot start or stop.
  bool Update(const TConfirm& confirm = {});
  // Closes the listener first, so nothing is accepted while stopping, then
  // every connection. Raises "Истек таймаут. Не удается закрыть COM вызов"
  // when connections are still busy after StopTimeout; they end by themselves
  // once their exchange is over (a later Stop or the destructor waits for them).
  void Stop();

  // Stop, tried again until bound has passed; false when exchanges still run
  // then (the program may leave them to the system: a stop is bounded).
  bool StopWithin(std::chrono::milliseconds bound);
  // The bound of the service stop and of closing the window.
  static constexpr std::chrono::seconds kStopBound{10};

  bool Active();
  int BoundPort();  // the port actually bound (useful with port 0)
  int ConnectionCount();

  // True while the listener serves a non-loopback address: clients must come
  // over TLS with the access key.
  bool Secured();
  // The warning of a listener started by --insecure (empty otherwise).
  std::string Warning();
  // What a running listener lets in, in one line for the log: who gets past
  // FileVersion (everyone on this machine, the holders of which keys, or
  // anyone), the allow-list and the caps.
  std::string Exposure();

  // Timings (defaults: 100 min idle limit counted in requests, 60 s between
  // idle checks, 10 s to call Connect, 2.5 s from accept to a finished TLS
  // handshake (the plain client of a listener that wants the key gets as
  // long in all), 1 s stop wait).
  void SetIdleLimit(std::chrono::milliseconds value) { FIdleLimit = value; }
  void SetIdleCheck(std::chrono::milliseconds value) { FIdleCheck = value; }
  void SetConnectLimit(std::chrono::milliseconds value) { FConnectLimit = value; }
  void SetHandshakeLimit(std::chrono::milliseconds value) { FHandshakeLimit = value; }
  void SetStopTimeout(std::chrono::milliseconds value) { FStopTimeout = value; }

  // Starts a connection's thread; raising refuses that connection only. Tests
  // replace it to inject a failure.
  using TThreadStarter = std::function<std::thread(std::function<void()>)>;
  void SetThreadStarter(TThreadStarter starter);

 private:
  struct TConnection {
    int Fd = -1;
    std::string Address;  // the peer's numeric address
    std::string Group;    // what per-address limits count (ClientGroup)
    std::chrono::steady_clock::time_point Accepted;
    bool Pending = false;  // in the unauthenticated pool
    bool Dropped = false;  // made room in that pool; ending
    std::atomic<bool> Silent{true};  // nothing received yet
    std::thread Thread;
    std::atomic<bool> Done{false};
  };
  struct TListener {
    int Fd = -1;
    int WakeFd = -1;
    int Port = 0;
    int BoundPort = 0;
    std::string BindAddress;
    std::string KeyFile;
    bool Insecure = false;
    bool Secured = false;       // clients must use TLS with Key
    std::shared_ptr<TKeyRing> Keys;  // the access keys, when a key file is set
    bool HasKeys = false;            // there were keys at the start: TLS is served
    std::string Warning;
    std::thread Thread;
  };

  void Start();
  void StopFor(std::chrono::milliseconds wait);
  bool Stopping();
  void AcceptLoop(TListener& listener);
  void Serve(const std::shared_ptr<TConnection>& connection, bool secured, const std::shared_ptr<TKeyRing>& keys);
  // Room for a new unauthenticated connection from group (under FCS); false
  // when it is to be refused.
  bool MakePendingRoom(const std::string& group);
  // An authenticated connection leaves the pool, when there is room (under FCS).
  bool Authenticate(TConnection& connection);
  void Reap(bool all);
  void CloseListener();

  int FPort = 211;
  bool FEnabled = false;
  std::string FBindAddress;
  std::string FKeyFile;
  bool FInsecure = false;

  std::mutex FCS;  // listener, connections and limits
  std::condition_variable FConnectionEnded;
  std::unique_ptr<TListener> FListener;
  std::list<std::shared_ptr<TConnection>> FConnections;
  int FLive = 0;
  TNetFilter FFilter;
  std::string FAllowed;  // the allow-list as given
  int FMaxConnections = 64;
  int FMaxPerAddress = 16;
  bool FStopping = false;  // a stop is waiting for the connections
  int FMaxPending = 64;
  int FMaxPendingPerAddress = 8;
  std::uint32_t FRandom = 0x9e3779b9u;
  std::unique_ptr<TRefusalLog> FRefusals = std::make_unique<TRefusalLog>();
  TThreadStarter FThreadStarter;
  std::size_t FMaxLine = 65536;
  std::chrono::milliseconds FIdleLimit{100 * 60 * 1000};
  std::chrono::milliseconds FIdleCheck{60 * 1000};
  std::chrono::milliseconds FConnectLimit{10 * 1000};
  std::chrono::milliseconds FHandshakeLimit{2500};
  std::chrono::milliseconds FStopTimeout{1000};
};

}  // namespace zel
