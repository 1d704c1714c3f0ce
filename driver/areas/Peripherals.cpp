// The device server's connection and its administrator unlocks, and the token.
#include <iomanip>
#include <random>
#include <sstream>

#include "driver/ServerTransport.h"
#include "driver/Zelvox.h"
#include "driver/ZelvoxInternal.h"

namespace zel {

namespace {
constexpr int kTokenBytes = 16;
}  // namespace

// Opens the link to the device server of ComputerName (ConnectionType 1 or 2);
// a link already open there stays.
int TZelvox::DoServerConnect() {
  const std::int64_t type = FProps.GetInt(TPropId::ConnectionType);
  if (type != 1 && type != 2) RaiseCode(kBadConnectionType, std::to_string(type));
  CloseLink();
  OpenLink();
  return 0;
}

int TZelvox::DoServerDisconnect() {
  CloseLink();
  return 0;
}

int TZelvox::DoAdminUnlockPort() {
  OpenLink();
  auto* server = dynamic_cast<TServerTransport*>(FTransport.get());
  if (!server) RaiseCode(kBadConnectionType, std::to_string(FProps.GetInt(TPropId::ConnectionType)));
  server->AdminUnlockPort(static_cast<int>(FProps.GetInt(TPropId::ComNumber)));
  return 0;
}

int TZelvox::DoAdminUnlockPorts() {
  OpenLink();
  auto* server = dynamic_cast<TServerTransport*>(FTransport.get());
  if (!server) RaiseCode(kBadConnectionType, std::to_string(FProps.GetInt(TPropId::ConnectionType)));
  server->AdminUnlockPorts();
  return 0;
}

// Token: the register's serial number, "-" and 32 hexadecimal digits of
// random; a failed call leaves it empty.
int TZelvox::DoGenerateMonoToken() {
  FProps.SetText(TPropId::Token, "");
  const TFieldMap serial = Query("ReadSerialNumber", {});
  const auto it = serial.find("SerialNumber");
  const std::string number = it == serial.end() ? std::string() : std::get<std::string>(it->second);
  if (number.empty()) RaiseCode(kBadValue, "SerialNumber");
  std::random_device random;
  std::ostringstream token;
  token << number << '-' << std::hex << std::setfill('0');
  for (int i = 0; i < kTokenBytes; ++i) token << std::setw(2) << (random() & 0xFF);
  FProps.SetText(TPropId::Token, token.str());
  return 0;
}

void TZelvox::AddPeripheralHandlers(THandlerRows& rows) {
  rows.insert(rows.end(), {
      {TMethodId::ServerConnect, &TZelvox::DoServerConnect},
      {TMethodId::ServerDisconnect, &TZelvox::DoServerDisconnect},
      {TMethodId::AdminUnlockPort, &TZelvox::DoAdminUnlockPort},
      {TMethodId::AdminUnlockPorts, &TZelvox::DoAdminUnlockPorts},
      {TMethodId::GenerateMonoToken, &TZelvox::DoGenerateMonoToken},
  });
}

}  // namespace zel
