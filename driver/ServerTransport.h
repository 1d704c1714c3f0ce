#pragma once
// TServerTransport: the register behind a device server (ConnectionType 1
// and 2), reached as a JSON-RPC client over TCP (one request per line).
// ComputerName is the server's host, optionally with ":port" (default 211;
// empty means this computer). Open sends Connect and OpenPort for ComNumber;
// each command is one SendData with the bytes as hex text.
// With a key file in the driver's per-user settings
// ($XDG_CONFIG_HOME/Veltrona/Zelvox/Zelserv.key, a copy of the server's) the
// connection is TLS with that key; a server that refuses the key, or wants
// one the driver does not have, gives kServerAccessDenied (-19).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/tls/TlsChannel.h"
#include "driver/Json.h"
#include "driver/TcpPort.h"
#include "driver/Transport.h"

namespace zel {

inline constexpr int kDefaultServerPort = 211;

// The access key file of the driver's server transport.
std::string DefaultServerKeyFile();

// What the server's lines mean to the driver (outside bytes, fuzzed):
// the result of the answer to request id, nullopt when the line answers
// another (a stale) request; raises kServerAccessDenied or
// kServerUnavailable for an error answer or a line that is not JSON.
std::optional<TJson> ReadServerAnswer(const std::string& line, std::int64_t id, const std::string& method);
// A SendData result {"retval": hex, "ResultCode": n}; the answer bytes are
// read only when the code is not negative. Raises kServerUnavailable when malformed.
struct TSendDataResult {
  int Code = 0;
  Bytes Answer;
};
TSendDataResult ReadSendDataResult(const TJson& result);
// The answer to SendData request id as the server writes it,
// {"id":N,"jsonrpc":"2.0","result":{"ResultCode":C,"retval":"HEX"}} exactly,
// read without the JSON reader; nullopt for any other line (which then takes
// ReadServerAnswer and ReadSendDataResult, with the same outcome).
std::optional<TSendDataResult> ReadPlainSendDataAnswer(std::string_view line, std::int64_t id);

// How the driver reaches a register through Zelserv: the server's address and
// the port and line settings it asks the server for.
struct TServerLinkSettings {
  std::string ComputerName;
  int ComNumber = 1;
  int BaudRate = 6;
  int Timeout = 3000;
  int ProtocolType = 0;
  int ConnectTimeout = 5000;
  std::string KeyFile = DefaultServerKeyFile();  // used when it exists
};

class TServerTransport : public ITransport {
 public:
  explicit TServerTransport(TServerLinkSettings settings);
  void Open() override;
  void Close() override;
  bool IsOpen() const override { return FOpen && FSocket && FSocket->GetOpened(); }
  Bytes Send(const Bytes& command, int timeoutMs) override;
  void Lock() override;
  void Unlock() override;
  // Administrator: frees another client's lock of a port, or of every port.
  void AdminUnlockPort(int comNumber);
  void AdminUnlockPorts();

 private:
  // One request and its answer's result; raises -9 when the server cannot be
  // reached or answers with a JSON-RPC error.
  TJson Call(const std::string& method, TJson params, int timeoutMs);
  // Writes one request with its parameters as JSON text; its id.
  std::int64_t Request(const std::string& method, const std::string& params, int timeoutMs);
  // Raises the server's code with its description unless it is 0.
  void Check(const TJson& result);
  std::string ReadLine(int timeoutMs);
  static int MsUntil(std::chrono::steady_clock::time_point deadline);
  void WriteText(const std::string& text, int timeoutMs);
  // The TLS handshake with the key file's key, when there is a key file.
  void StartTls();

  TServerLinkSettings FSettings;
  std::unique_ptr<TTcpPort> FSocket;
  std::unique_ptr<TTlsChannel> FTls;
  std::string FPending;
  bool FOpen = false;
  std::int64_t FNextId = 1;
};

}  // namespace zel
