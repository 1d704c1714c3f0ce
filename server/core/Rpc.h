#pragma once
// The IZelserv members over TCP: newline-delimited JSON-RPC 2.0. The decoder
// turns one request line into checked calls (or a ready error response); a
// session runs them on its own TZelserv object.
#include <QJsonValue>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class TZelserv;

// Members of IZelserv, with their DISPIDs.
enum class TRpcMethod : int {
  OpenPort = 1,
  ClosePort = 2,
  ResultCode = 3,
  LockPort = 4,
  SendData = 5,
  UnlockPort = 6,
  FileVersion = 7,
  ResultDescription = 8,
  AdminUnlockPort = 9,
  AdminUnlockPorts = 10,
  OpenCheck = 13,
  CloseCheck = 14,
  Connect = 15,
  GetComputerName = 21,
  ProtocolType = 201,
  RawAnswer = 202,
  RawTxData = 203,
};

// JSON-RPC error codes used by the server.
enum TRpcError : int {
  kRpcParseError = -32700,
  kRpcInvalidRequest = -32600,
  kRpcMethodNotFound = -32601,
  kRpcInvalidParams = -32602,
  kRpcInternalError = -32603,
  kRpcAccessKeyRequired = -32001,  // a plain client of a listener that needs the access key
  // Refusals of a whole connection (id null, then the server closes):
  kRpcBusy = -32000,        // a connection cap is reached
  kRpcNoThread = -32003,    // no thread could be started for the connection
  kRpcNotAllowed = -32004,  // the client's address is outside the allow-list
  kRpcKeyRevoked = -32005,  // the client's key was removed while it was connected
  kRpcNotPermitted = -32006,  // the client's key does not allow this member or COM number
};

struct TRpcArg {
  int Int = 0;
  std::string Text;
};

struct TRpcCall {
  std::optional<QJsonValue> Id;  // absent: a notification, answered by nothing
  TRpcMethod Method{};
  std::vector<TRpcArg> Args;     // checked against the member's parameters
  std::optional<QJsonValue> Error;  // a ready error response object for this entry
};

struct TRpcRequest {
  bool Batch = false;
  std::vector<TRpcCall> Calls;
  std::optional<QJsonValue> Error;  // the whole line failed (parse error, empty batch)
};

TRpcRequest RpcDecode(std::string_view line);

// Error response object {"jsonrpc":"2.0","id":...,"error":{code,message}}.
QJsonValue RpcErrorResponse(const QJsonValue& id, int code, const char* message);

class TRpcSession {
 public:
  explicit TRpcSession(TZelserv& server) : FServer(server) {}
  // The response line (no newline) to one request line; empty when the line
  // held only notifications. keepGoing, when given, is asked before each entry
  // of a batch; false leaves the rest of the batch unrun (the client is gone).
  std::string Handle(std::string_view line, const std::function<bool()>& keepGoing = {});
  // Restricted: every member but FileVersion answers kRpcAccessKeyRequired.
  void SetRestricted(bool value) { FRestricted = value; }
  // What the client's key allows: the administrator members, and which COM
  // numbers (an empty check: every one). Others answer kRpcNotPermitted.
  void SetRights(bool admin, std::function<bool(int com)> allowsPort, std::string keyName) {
    FAdmin = admin;
    FAllowsPort = std::move(allowsPort);
    FKeyName = std::move(keyName);
  }
  // Connect has been called.
  bool Connected() const { return FConnected; }
  // Response to a request too long to read.
  static std::string OversizedResponse();

 private:
  // The response to a lone SendData with a whole-number id, written directly;
  // nullopt for any other request.
  std::optional<std::string> QuickSendData(const TRpcRequest& request);
  QJsonValue Run(const TRpcCall& call);
  QJsonValue Invoke(const TRpcCall& call);
  TZelserv& FServer;
  // The reason call is not permitted by the key; empty when it is.
  std::string Forbidden(const TRpcCall& call) const;
  bool FRestricted = false;
  bool FConnected = false;
  bool FAdmin = true;
  std::function<bool(int)> FAllowsPort;
  std::string FKeyName;
};

}  // namespace zel
