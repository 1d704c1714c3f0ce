#include "driver/ServerTransport.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "common/ConfigDir.h"
#include "common/ConnectionParams.h"
#include "common/Hex.h"
#include "common/tls/PskKey.h"
#include "driver/ZelvoxInternal.h"

namespace zel {

namespace {

constexpr int kCallMargin = 2000;  // ms a server call may take beyond the device's own timeout

void SplitHost(const std::string& name, std::string& host, int& port) {
  host = name.empty() ? "127.0.0.1" : name;
  port = kDefaultServerPort;
  const auto colon = host.rfind(':');
  if (colon != std::string::npos && host.find(':') == colon) {
    try {
      port = std::stoi(host.substr(colon + 1));
    } catch (const std::exception&) {
      RaiseCode(kServerUnavailable, name);
    }
    host.resize(colon);
  }
}

// The program this driver runs in, as the server shows a lock's holder.
std::string ProgramName() {
  const char* name = program_invocation_short_name;
  return name && *name ? name : "zelvox";
}

std::string HostName() {
  char buf[256] = {};
  ::gethostname(buf, sizeof buf - 1);
  return buf;
}

// JSON-RPC errors of the server: it wants the access key; and the refusals
// of a whole connection, answered with id null before the server closes.
constexpr int kRpcAccessKeyRequired = -32001;
constexpr int kRpcBusy = -32000;
constexpr int kRpcNoThread = -32003;
constexpr int kRpcNotAllowed = -32004;
constexpr int kRpcKeyRevoked = -32005;
constexpr int kRpcNotPermitted = -32006;  // the key does not allow that member or COM number

// The driver's code for a refusal of the connection, 0 for another error.
int RefusalCode(double rpcCode) {
  if (rpcCode == kRpcBusy) return kServerBusy;
  if (rpcCode == kRpcNoThread) return kServerNoThread;
  if (rpcCode == kRpcNotAllowed) return kServerNotAllowed;
  if (rpcCode == kRpcKeyRevoked) return kServerAccessDenied;
  return 0;
}

}  // namespace

std::optional<TJson> ReadServerAnswer(const std::string& line, std::int64_t id, const std::string& method) {
  TJson answer;
  try {
    answer = TJson::Parse(line);
  } catch (const std::exception& e) {
    RaiseCode(kServerUnavailable, e.what());
  }
  const TJson* answerId = answer.Find("id");
  if (answerId && answerId->IsNull()) {
    // The server turns the whole connection away.
    const TJson* error = answer.Find("error");
    const TJson* code = error ? error->Find("code") : nullptr;
    if (code && code->IsNumber())
      if (const int refusal = RefusalCode(code->Number())) {
        const TJson* message = error->Find("message");
        RaiseCode(refusal, message && message->IsString() ? message->Text() : std::string());
      }
    return std::nullopt;
  }
  if (!answerId || !answerId->IsNumber() || answerId->Number() != static_cast<double>(id)) return std::nullopt;
  if (const TJson* error = answer.Find("error")) {
    const TJson* message = error->Find("message");
    const std::string text = message && message->IsString() ? message->Text() : error->Dump();
    const TJson* code = error->Find("code");
    if (code && code->IsNumber() && (code->Number() == kRpcAccessKeyRequired || code->Number() == kRpcNotPermitted))
      RaiseCode(kServerAccessDenied, text);
    RaiseCode(kServerUnavailable, method + ": " + text);
  }
  const TJson* result = answer.Find("result");
  return result ? *result : TJson();
}

TSendDataResult ReadSendDataResult(const TJson& result) {
  const TJson* code = result.Find("ResultCode");
  const TJson* retval = result.Find("retval");
  // A code must be a whole 32-bit number; anything else is not this server.
  if (!code || !retval || !code->IsNumber() || !retval->IsString() || code->Number() < INT32_MIN ||
      code->Number() > INT32_MAX || code->Number() != static_cast<double>(static_cast<std::int64_t>(code->Number())))
    RaiseCode(kServerUnavailable, "SendData");
  TSendDataResult out;
  out.Code = static_cast<int>(code->Number());
  if (out.Code < 0) return out;
  std::optional<Bytes> answer = TryHexToBytes(retval->Text());
  if (!answer) RaiseCode(kServerUnavailable, "SendData");
  out.Answer = std::move(*answer);
  return out;
}

namespace {

// A JSON integer as the strict reader takes it (no leading zeros), at most 18
// digits; advances pos past it.
std::optional<std::int64_t> PlainInteger(std::string_view text, std::size_t& pos) {
  const bool negative = pos < text.size() && text[pos] == '-';
  std::size_t at = pos + (negative ? 1 : 0);
  const std::size_t first = at;
  std::int64_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 18) value = value * 10 + (text[at++] - '0');
  if (at == first || (text[first] == '0' && at - first > 1)) return std::nullopt;
  if (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.' || text[at] == 'e' || text[at] == 'E'))
    return std::nullopt;
  pos = at;
  return negative ? -value : value;
}

bool Skip(std::string_view text, std::size_t& pos, std::string_view expected) {
  if (text.substr(pos, expected.size()) != expected) return false;
  pos += expected.size();
  return true;
}

}  // namespace

std::optional<TSendDataResult> ReadPlainSendDataAnswer(std::string_view line, std::int64_t id) {
  std::size_t pos = 0;
  if (!Skip(line, pos, R"({"id":)")) return std::nullopt;
  const std::optional<std::int64_t> answerId = PlainInteger(line, pos);
  if (!answerId || *answerId != id || !Skip(line, pos, R"(,"jsonrpc":"2.0","result":{"ResultCode":)"))
    return std::nullopt;
  const std::optional<std::int64_t> code = PlainInteger(line, pos);
  if (!code || *code < INT32_MIN || *code > INT32_MAX || !Skip(line, pos, R"(,"retval":")")) return std::nullopt;
  const std::size_t hexStart = pos;
  while (pos < line.size() && std::isxdigit(static_cast<unsigned char>(line[pos]))) ++pos;
  const std::string_view hex = line.substr(hexStart, pos - hexStart);
  if (!Skip(line, pos, R"("}})") || pos != line.size()) return std::nullopt;
  TSendDataResult out;
  out.Code = static_cast<int>(*code);
  if (out.Code < 0) return out;
  std::optional<Bytes> answer = TryHexToBytes(std::string(hex));
  if (!answer) return std::nullopt;
  out.Answer = std::move(*answer);
  return out;
}

std::string DefaultServerKeyFile() { return UserConfigDir() + "/Veltrona/Zelvox/Zelserv.key"; }

TServerTransport::TServerTransport(TServerLinkSettings settings) : FSettings(std::move(settings)) {}

void TServerTransport::Open() {
  if (IsOpen()) return;
  std::string host;
  int port = 0;
  SplitHost(FSettings.ComputerName, host, port);
  FSocket = std::make_unique<TTcpPort>(host, port, FSettings.ConnectTimeout);
  FPending.clear();
  try {
    FSocket->Open();
  } catch (const EDriverError&) {
    FSocket.reset();
    RaiseCode(kServerUnavailable, FSettings.ComputerName);
  }
  FOpen = true;
  try {
    StartTls();
    Check(Call("Connect", TJson::Array({static_cast<int>(::getpid()), ProgramName(), HostName()}), FSettings.Timeout));
    Call("ProtocolType", TJson::Array({FSettings.ProtocolType}), FSettings.Timeout);
    Check(Call("OpenPort", TJson::Array({FSettings.ComNumber, FSettings.BaudRate, FSettings.Timeout}), FSettings.Timeout));
  } catch (...) {
    Close();
    throw;
  }
}

void TServerTransport::StartTls() {
  if (FSettings.KeyFile.empty() || ::access(FSettings.KeyFile.c_str(), F_OK) != 0) return;
  std::string error;
  const std::optional<TPskEntry> key = LoadPskEntry(FSettings.KeyFile, error);
  if (!key) RaiseCode(kServerAccessDenied, error);
  FTls = std::make_unique<TTlsChannel>(FSocket->Handle(), key->Name, key->Key);
  if (!FTls->Handshake(std::max(FSettings.ConnectTimeout, 1000), error)) {
    // The server says why with its alert; silence or a close without a word
    // is a server that is stalled or dropped us before we were done.
    int code = kServerAccessDenied;
    switch (FTls->Failure()) {
      case TTlsChannel::EFailure::Alert:
        switch (FTls->PeerAlert()) {
          case static_cast<int>(ETlsRefusal::Busy): code = kServerBusy; break;
          case static_cast<int>(ETlsRefusal::NotAllowed): code = kServerNotAllowed; break;
          case static_cast<int>(ETlsRefusal::Failed): code = kServerNoThread; break;
          default: break;  // the key: another one, or a name the server does not have
        }
        break;
      case TTlsChannel::EFailure::Timeout:
      case TTlsChannel::EFailure::Closed: code = kServerHandshakeTimeout; break;
      default: break;
    }
    FTls.reset();
    FSocket->Close();
    RaiseCode(code, error);
  }
}

void TServerTransport::WriteText(const std::string& text, int timeoutMs) {
  if (!FTls) {
    FSocket->Write(Bytes(text.begin(), text.end()));
    return;
  }
  if (FTls->Write(text.data(), text.size(), timeoutMs) != TTlsChannel::EIo::Done) {
    FTls.reset();
    FSocket->Close();
    RaiseCode(kNoLink, FSettings.ComputerName);
  }
}

void TServerTransport::Close() {
  if (FOpen && FSocket && FSocket->GetOpened()) {
    try {
      Call("ClosePort", TJson::Array({}), 1000);
    } catch (const std::exception&) {
      // closing the connection releases the port on the server anyway
    }
  }
  FOpen = false;
  if (FTls) FTls->Shutdown();
  FTls.reset();
  if (FSocket) FSocket->Close();
  FSocket.reset();
}

std::string TServerTransport::ReadLine(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    const auto nl = FPending.find('\n');
    if (nl != std::string::npos) {
      std::string line = FPending.substr(0, nl);
      FPending.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) return line;
      continue;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) RaiseCode(kNoLink, FSettings.ComputerName);
    if (FTls) {
      char chunk[4096];
      std::size_t n = 0;
      const TTlsChannel::EIo io = FTls->Read(chunk, sizeof chunk, n, static_cast<int>(left.count()));
      if (io == TTlsChannel::EIo::Closed) {
        FTls.reset();
        FSocket->Close();
        RaiseCode(kNoLink, FSettings.ComputerName);
      }
      if (io == TTlsChannel::EIo::Done) FPending.append(chunk, n);
      continue;
    }
    // A whole segment at a time: the answer line usually comes in one.
    std::uint8_t chunk[4096];
    const std::size_t n = FSocket->ReadAvailable(chunk, sizeof chunk, static_cast<int>(left.count()));
    FPending.append(reinterpret_cast<const char*>(chunk), n);
  }
}

std::int64_t TServerTransport::Request(const std::string& method, const std::string& params, int timeoutMs) {
  if (!FSocket || !FSocket->GetOpened()) RaiseCode(kServerUnavailable, FSettings.ComputerName);
  const std::int64_t id = FNextId++;
  // The members in the order a JSON object of them would write them; the
  // method names are plain words.
  WriteText("{\"id\":" + std::to_string(id) + ",\"jsonrpc\":\"2.0\",\"method\":\"" + method + "\",\"params\":" +
                params + "}\n",
            timeoutMs + kCallMargin);
  return id;
}

int TServerTransport::MsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

TJson TServerTransport::Call(const std::string& method, TJson params, int timeoutMs) {
  const std::int64_t id = Request(method, params.Dump(), timeoutMs);
  // One deadline for the whole call, however many stale lines come first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs + kCallMargin);
  while (true)
    if (std::optional<TJson> result = ReadServerAnswer(ReadLine(MsUntil(deadline)), id, method)) return std::move(*result);
}

void TServerTransport::Check(const TJson& result) {
  const int code = result.IsNumber() ? static_cast<int>(result.Number()) : 0;
  if (code == 0) return;
  const TJson text = Call("ResultDescription", TJson::Array({}), FSettings.Timeout);
  throw EDriverError(code, text.IsString() && !text.Text().empty() ? text.Text() : LibTr(ErrorText(code)));
}

Bytes TServerTransport::Send(const Bytes& command, int timeoutMs) {
  if (!IsOpen()) Open();
  const std::string hex = BytesToPackedHex(command, THexCase::Upper);
  // The server's engine waits for a slow register as the local one does: the
  // answer time, then its enquiries of Timeout each. The call waits as long,
  // so an answer the register gives late is not reported as no link.
  const int serverWait = timeoutMs + (TConnectionParams{}.MaxENQCount + 1) * std::max(FSettings.Timeout, 0);
  // The hex digits need no escaping: the parameters are written as they are.
  const std::int64_t id = Request("SendData", "[" + std::to_string(timeoutMs) + ",\"" + hex + "\"]", serverWait);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(serverWait + kCallMargin);
  TSendDataResult answer;
  while (true) {
    // The server's own answer is read directly; anything else as any JSON.
    const std::string line = ReadLine(MsUntil(deadline));
    if (std::optional<TSendDataResult> plain = ReadPlainSendDataAnswer(line, id)) {
      answer = std::move(*plain);
      break;
    }
    if (std::optional<TJson> result = ReadServerAnswer(line, id, "SendData")) {
      answer = ReadSendDataResult(*result);
      break;
    }
  }
  if (answer.Code < 0) Check(TJson(static_cast<std::int64_t>(answer.Code)));
  return std::move(answer.Answer);
}

void TServerTransport::Lock() {
  Check(Call("LockPort", TJson::Array({FSettings.ComNumber}), FSettings.Timeout));
}

void TServerTransport::Unlock() { Check(Call("UnlockPort", TJson::Array({}), FSettings.Timeout)); }

void TServerTransport::AdminUnlockPort(int comNumber) {
  if (!IsOpen()) Open();
  Check(Call("AdminUnlockPort", TJson::Array({comNumber}), FSettings.Timeout));
}

void TServerTransport::AdminUnlockPorts() {
  if (!IsOpen()) Open();
  Check(Call("AdminUnlockPorts", TJson::Array({}), FSettings.Timeout));
}

}  // namespace zel
