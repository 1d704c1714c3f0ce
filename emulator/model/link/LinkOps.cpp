// Exchange settings of the register's interfaces (RS-232, USB, TCP).
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"

namespace zel::emu {
namespace {

using enum EPassword;

// Every field is validated before any state changes, so a rejected call leaves all three
// interfaces as they were. TCPPort defaults to 0 when absent, which fails the range check for
// interface 2. For example, PortNumber 2, BaudRate 9, Timeout 0 and no TCPPort returns
// kBadParameter.
std::uint8_t SetExchangeParam(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t port = in.Int("PortNumber", -1), baud = in.Int("BaudRate", -1), timeout = in.Int("Timeout", -1);
  const std::int64_t tcp = in.Int("TCPPort", 0);
  if (port < 0 || port > 2 || baud < 0 || baud > 9 || timeout < 0 || timeout > 65535) return kBadParameter;
  if (port == 2 && (tcp < 1 || tcp > 65535)) return kBadParameter;
  c.state.exchange[static_cast<std::size_t>(port)] = {static_cast<int>(baud), static_cast<int>(timeout)};
  if (port == 2) c.SetCell(cell::kTcpPort, std::to_string(tcp));
  return kOk;
}

// TCPPort comes from the TCP port cell only for interface 2; RS-232 and USB report 0.
std::uint8_t GetExchangeParam(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const std::int64_t port = in.Int("PortNumber", -1);
  if (port < 0 || port > 2) return kBadParameter;
  const TExchangeParams& p = c.state.exchange[static_cast<std::size_t>(port)];
  out.Set("BaudRate", p.baudRate);
  out.Set("Timeout", p.timeout);
  out.Set("TCPPort", port == 2 ? c.CellInt(cell::kTcpPort.Table, cell::kTcpPort.Row, cell::kTcpPort.Field) : 0);
  return kOk;
}

}  // namespace

void AddLinkOps(TOpRows& ops) {
  // Only the setter is registered with the Admin password.
  ops.insert(ops.end(), {
      {"SetExchangeParam", SetExchangeParam, Admin},
      {"GetExchangeParam", GetExchangeParam},
  });
}

}  // namespace zel::emu
