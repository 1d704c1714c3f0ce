#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>

#include "server/core/Rpc.h"
#include "server/core/Zelserv.h"

namespace zel {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

std::string ToLine(const QJsonValue& value) {
  const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
  return doc.toJson(QJsonDocument::Compact).toStdString();
}

bool Answered(const TRpcCall& call) {
  if (call.Id) return true;
  // An entry too broken to tell whether it was a notification is answered.
  return call.Error && call.Error->toObject().value("error").toObject().value("code").toInt() ==
                           kRpcInvalidRequest;
}

// An id the exchange's fast answer writes itself: a whole number the generic
// writer prints as one too. Others (texts, null, fractions) take that writer.
std::optional<std::int64_t> PlainId(const std::optional<QJsonValue>& id) {
  if (!id || !id->isDouble()) return std::nullopt;
  const double d = id->toDouble();
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (!(d > -kExact && d < kExact) || std::floor(d) != d) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

}  // namespace

std::optional<std::string> TRpcSession::QuickSendData(const TRpcRequest& request) {
  if (request.Batch || request.Calls.size() != 1 || FRestricted) return std::nullopt;
  const TRpcCall& call = request.Calls.front();
  const std::optional<std::int64_t> id = PlainId(call.Id);
  if (call.Error || call.Method != TRpcMethod::SendData || !id) return std::nullopt;
  int resultCode = 0;
  std::string answer;
  try {
    answer = FServer.SendData(call.Args[0].Int, call.Args[1].Text, resultCode);
  } catch (const std::exception& e) {
    return ToLine(RpcErrorResponse(*call.Id, kRpcInternalError, e.what()));
  }
  // The text the generic writer gives (members in key order); the answer is
  // hex digits, nothing in it needs escaping.
  std::string line = "{\"id\":" + std::to_string(*id) + ",\"jsonrpc\":\"2.0\",\"result\":{\"ResultCode\":";
  line += std::to_string(resultCode);
  line += ",\"retval\":\"";
  line += answer;
  line += "\"}}";
  return line;
}

std::string TRpcSession::OversizedResponse() {
  return ToLine(RpcErrorResponse(QJsonValue::Null, kRpcInvalidRequest, "Request line too long"));
}

QJsonValue TRpcSession::Invoke(const TRpcCall& call) {
  const auto& a = call.Args;
  switch (call.Method) {
    case TRpcMethod::OpenPort:
      return FServer.OpenPort(a[0].Int, a[1].Int, a[2].Int);
    case TRpcMethod::ClosePort:
      return FServer.ClosePort();
    case TRpcMethod::ResultCode:
      return FServer.ResultCode();
    case TRpcMethod::LockPort:
      return FServer.LockPort(a[0].Int);
    case TRpcMethod::SendData: {
      int resultCode = 0;
      const std::string answer = FServer.SendData(a[0].Int, a[1].Text, resultCode);
      return QJsonObject{{"retval", Text(answer)}, {"ResultCode", resultCode}};
    }
    case TRpcMethod::UnlockPort:
      return FServer.UnlockPort();
    case TRpcMethod::FileVersion:
      return Text(FServer.FileVersion());
    case TRpcMethod::ResultDescription:
      return Text(FServer.ResultDescription());
    case TRpcMethod::AdminUnlockPort:
      return FServer.AdminUnlockPort(a[0].Int);
    case TRpcMethod::AdminUnlockPorts:
      return FServer.AdminUnlockPorts();
    case TRpcMethod::OpenCheck:
      return FServer.OpenCheck(a[0].Int, a[1].Int);
    case TRpcMethod::CloseCheck:
      return FServer.CloseCheck(a[0].Int);
    case TRpcMethod::Connect:
      return FServer.Connect(a[0].Int, a[1].Text, a[2].Text);
    case TRpcMethod::GetComputerName:
      return Text(FServer.GetComputerName());
    case TRpcMethod::ProtocolType:
      if (a.empty()) return FServer.ProtocolType();
      FServer.SetProtocolType(a[0].Int);
      return QJsonValue::Null;
    case TRpcMethod::RawAnswer:
      return Text(FServer.RawAnswer());
    case TRpcMethod::RawTxData:
      return Text(FServer.RawTxData());
  }
  return QJsonValue::Null;
}

std::string TRpcSession::Forbidden(const TRpcCall& call) const {
  const bool adminMember = call.Method == TRpcMethod::AdminUnlockPort || call.Method == TRpcMethod::AdminUnlockPorts;
  if (adminMember && !FAdmin) return "Not permitted: the key \"" + FKeyName + "\" is not an administrator's";
  const bool portMember = call.Method == TRpcMethod::OpenPort || call.Method == TRpcMethod::LockPort ||
                          call.Method == TRpcMethod::AdminUnlockPort;
  if (portMember && FAllowsPort && !FAllowsPort(call.Args[0].Int))
    return "Not permitted: the key \"" + FKeyName + "\" does not allow COM" + std::to_string(call.Args[0].Int);
  return {};
}

QJsonValue TRpcSession::Run(const TRpcCall& call) {
  const QJsonValue id = call.Id ? *call.Id : QJsonValue::Null;
  // Without the key a client learns nothing but the version, not even which
  // members or parameters exist.
  if (FRestricted && (call.Error || call.Method != TRpcMethod::FileVersion))
    return RpcErrorResponse(id, kRpcAccessKeyRequired, "Access key required: connect over TLS with the server's key");
  if (call.Error) return *call.Error;
  if (const std::string why = Forbidden(call); !why.empty()) return RpcErrorResponse(id, kRpcNotPermitted, why.c_str());
  if (call.Method == TRpcMethod::Connect) FConnected = true;
  try {
    return QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"result", Invoke(call)}};
  } catch (const std::exception& e) {
    return RpcErrorResponse(id, kRpcInternalError, e.what());
  }
}

std::string TRpcSession::Handle(std::string_view line, const std::function<bool()>& keepGoing) {
  const TRpcRequest request = RpcDecode(line);
  if (request.Error) return ToLine(*request.Error);
  // The exchange, nearly every request a client sends, is answered without
  // building a document: the answer leaves sooner after the device's last byte.
  // keepGoing is for the entries of a batch; a lone request's caller has just
  // looked whether its client is still there.
  if (std::optional<std::string> line = QuickSendData(request)) return std::move(*line);
  QJsonArray responses;
  for (const TRpcCall& call : request.Calls) {
    if (keepGoing && !keepGoing()) break;
    const QJsonValue response = Run(call);
    if (Answered(call)) responses.append(response);
  }
  if (responses.isEmpty()) return {};
  return request.Batch ? ToLine(responses) : ToLine(responses.first());
}

}  // namespace zel
