// The link: connecting and disconnecting, the port lock, raw bytes, a ping,
// the connection window, and the device server's own methods. Finding and
// waiting for the register and the logical devices are in LinkDevices.cpp.
#include "common/TextCodec.h"
#include "common/Hex.h"
#include "driver/DriverDialogs.h"
#include "driver/Ping.h"
#include "driver/ServerTransport.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"

namespace zel {

void AddLinkDevicesHandlers(THandlerList& list);  // LinkDevices.cpp

namespace {

int DoConnect(TDriverCore& core) {
  core.OpenLink();
  return 0;
}

int DoDisconnect(TDriverCore& core) {
  core.CloseLink();
  return 0;
}

// A local or network link is held by this instance alone while it is open,
// so there locking the port is opening the link; through the device server
// the server's lock keeps other clients away too.
int DoLockPort(TDriverCore& core) {
  core.OpenLink();
  core.Transport()->Lock();
  return 0;
}

int DoUnlockPort(TDriverCore& core) {
  if (ITransport* link = core.Transport(); link && link->IsOpen()) link->Unlock();
  return 0;
}

// An ICMP echo to the host of URL within Timeout: PingResult 0 answered
// (PingTime in ms), 1 no answer, 2 host not found. No device is involved.
int DoPing(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  TPingResult result;
  try {
    result = PingHost(p.GetText(TPropId::URL), static_cast<int>(p.GetInt(TPropId::Timeout)));
  } catch (const std::runtime_error& e) {
    RaiseCode(kOtherFailure, e.what());
  }
  p.SetInt(TPropId::PingResult, result.Result);
  p.SetInt(TPropId::PingTime, result.TimeMs);
  return 0;
}

// Raw bytes: with BinaryConversion 1 TransferBytes is hex text both ways,
// otherwise it is the bytes themselves as Windows-1251 text. The result is the
// answer's error byte.
int DoExchangeBytes(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const bool hex = p.GetInt(TPropId::BinaryConversion) == 1;
  const std::string& text = p.GetText(TPropId::TransferBytes);
  Bytes command;
  if (hex) {
    const std::optional<Bytes> parsed = TryHexToBytes(text);
    if (!parsed) RaiseCode(kBadValue, "TransferBytes");
    command = *parsed;
  } else {
    const std::string raw = Utf8ToCp1251(text, ECodecMode::Lenient);
    command.assign(raw.begin(), raw.end());
  }
  if (command.empty()) RaiseCode(kBadValue, "TransferBytes");
  const Bytes answer = core.Exchange(command);
  p.SetText(TPropId::TransferBytes,
            hex ? BytesToHex(answer) : Cp1251ToUtf8(std::string(answer.begin(), answer.end()), ECodecMode::Lenient));
  const std::size_t codeSize = command[0] == 0xFF && command.size() > 1 ? 2 : 1;
  if (answer.size() < codeSize + 1) RaiseCode(kAnswerTooShort, "");
  if (!std::equal(command.begin(), command.begin() + codeSize, answer.begin())) RaiseCode(kAnswerMismatch, "");
  return answer[codeSize];
}

int DoShowProperties(TDriverCore& core) {
  IDriverDialogs* dialogs = DriverDialogs();
  if (!dialogs) RaiseCode(kNotSupported, "ShowProperties");
  return dialogs->ShowProperties(core.Driver());
}

// Opens the link to the device server of ComputerName (ConnectionType 1 or 2);
// a link already open there stays.
int DoServerConnect(TDriverCore& core) {
  const std::int64_t type = core.Props().GetInt(TPropId::ConnectionType);
  if (type != 1 && type != 2) RaiseCode(kBadConnectionType, std::to_string(type));
  core.CloseLink();
  core.OpenLink();
  return 0;
}

int DoServerDisconnect(TDriverCore& core) {
  core.CloseLink();
  return 0;
}

// The open link to the device server; raises for any other link.
TServerTransport& ServerLink(TDriverCore& core) {
  core.OpenLink();
  auto* server = dynamic_cast<TServerTransport*>(core.Transport());
  if (!server) RaiseCode(kBadConnectionType, std::to_string(core.Props().GetInt(TPropId::ConnectionType)));
  return *server;
}

int DoAdminUnlockPort(TDriverCore& core) {
  ServerLink(core).AdminUnlockPort(static_cast<int>(core.Props().GetInt(TPropId::ComNumber)));
  return 0;
}

int DoAdminUnlockPorts(TDriverCore& core) {
  ServerLink(core).AdminUnlockPorts();
  return 0;
}

}  // namespace

void AddLinkHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::Connect, DoConnect},
      {TMethodId::Disconnect, DoDisconnect},
      {TMethodId::LockPort, DoLockPort},
      {TMethodId::UnlockPort, DoUnlockPort},
      {TMethodId::Ping, DoPing},
      {TMethodId::ExchangeBytes, DoExchangeBytes},
      {TMethodId::ShowProperties, DoShowProperties},
      {TMethodId::ServerConnect, DoServerConnect},
      {TMethodId::ServerDisconnect, DoServerDisconnect},
      {TMethodId::AdminUnlockPort, DoAdminUnlockPort},
      {TMethodId::AdminUnlockPorts, DoAdminUnlockPorts},
  });
  AddLinkDevicesHandlers(list);
}

}  // namespace zel
