#pragma once
// The network monitor's own listeners over POSIX sockets: a TCP listener that
// accepts any number of clients and a UDP listener. QSocketNotifier delivers
// accept, read and close on the GUI thread, so the events run between other
// GUI events. A failure raises ESocketError (its code kept in LastError); a
// failure inside an event goes to the application's error box.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QWidget;

namespace zel::tb {

enum class TSocketState { ssNotStarted, ssClosed, ssConnected, ssListening, ssOpen };

// The accepted sockets in order of acceptance.
class TClientList {
 public:
  bool Add(int socket);  // false when it cannot add (already there, or no socket)
  void Delete(int socket);
  void Clear() { FSockets.clear(); }
  int IndexOf(int socket) const;
  int Count() const { return static_cast<int>(FSockets.size()); }
  int Sockets(int index) const { return FSockets.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<int> FSockets;
};

class TCustomWSocket : public QObject {
 public:
  static constexpr int kReadBufferSize = 2048;

  // errorParent: the window whose error box shows failures inside events.
  TCustomWSocket(int protocol, int type, QWidget* errorParent);
  ~TCustomWSocket() override;

  std::string Port;  // a service name or a decimal number
  int LocalSocket() const { return FLocalSocket; }
  TSocketState SocketState() const { return FSocketState; }
  int LastError() const { return FLastError; }

  virtual void Open() = 0;
  virtual void Close() = 0;
  // One receive of at most 2048 bytes, one character per byte; "Operation
  // would block" gives an empty text.
  virtual std::string Read(int socket) = 0;

  std::function<void(TCustomWSocket&, int socket)> OnData;

 protected:
  [[noreturn]] void Raise(int err);       // errno → ESocketError
  [[noreturn]] void RaiseCode(int code);  // a socket error code → ESocketError
  int CreateBound(bool broadcast);        // a socket of FType bound to Port on every local address
  // Cancels notifications, shuts down sending, drains without blocking, closes.
  void CloseSocket(int& socket);
  void Notify(int socket, std::function<void()> onReady);
  void Forget(int socket);
  void Guarded(const std::function<void()>& fn);
  const char* ProtocolName() const;

  int FProtocol;
  int FType;
  char FReadBuffer[kReadBufferSize];
  int FLocalSocket = -1;
  TSocketState FSocketState = TSocketState::ssNotStarted;
  int FLastError = 0;

 private:
  QWidget* FErrorParent;
  std::map<int, std::unique_ptr<QSocketNotifier>> FNotifiers;
};

class TTCPServer : public TCustomWSocket {
 public:
  explicit TTCPServer(QWidget* errorParent);
  ~TTCPServer() override;
  void Open() override;
  void Close() override;
  std::string Read(int socket) override;

  std::function<void(TCustomWSocket&, int socket)> OnAccept;
  std::function<void(TCustomWSocket&, int socket)> OnClose;
  TClientList Clients;

 private:
  void Accept();
  void ClientReady(int socket);
  void ClientClosed(int socket);
};

class TUDPServer : public TCustomWSocket {
 public:
  explicit TUDPServer(QWidget* errorParent);
  ~TUDPServer() override;
  void Open() override;
  void Close() override;
  std::string Read(int socket) override;
};

}  // namespace zel::tb
