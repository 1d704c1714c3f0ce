// Peripherals: the cash drawer, the receipt presenter (output, hold, shutter)
// and the IBM-protocol status.
#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/Registers.h"

namespace zel::emu {
namespace {

using enum EPassword;

std::uint8_t OpenDrawer(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t drawer = in.Int("DrawerNumber", -1);
  if (drawer < 0 || drawer > 1) return kBadParameter;
  c.peripherals.OpenDrawer(c.HostMs());
  return kOk;
}

std::uint8_t OutputReceipt(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  auto& s = c.state;
  switch (in.Int("ReceiptOutputType", -1)) {
    case 0: s.presenterIn = s.presenterOut = false; break;  // given out and taken
    case 1: s.presenterIn = false, s.presenterOut = true; break;  // held at the exit
    case 2: s.presenterIn = false, s.presenterOut = true; break;  // given out, the rest held
    default: return kBadParameter;
  }
  return kOk;
}

std::uint8_t OpenScreen(TOpContext& c, const TFieldValues&, TFieldValues&) {
  c.state.screenOpen = true;
  return kOk;
}

std::uint8_t CloseScreen(TOpContext& c, const TFieldValues&, TFieldValues&) {
  c.state.screenOpen = false;
  return kOk;
}

// Status bytes as an IBM-protocol printer reports them: byte 1 command
// complete and the station home positions, byte 2 buffer empty and the
// reserved 1, byte 6 the line count, byte 7 the drawer, byte 8 the fiscal
// offline mode while the storage is not fiscal.
void IBMStatusOut(const TOpContext& c, TFieldValues& out) {
  const auto& fn = c.state.fn;
  const int lines = static_cast<int>(c.tape.Items().size() % 256);
  const int bytes[8] = {
      0x01 | 0x02 | 0x04,                   // command complete, home positions
      0x08 | 0x40,                          // reserved 1, buffer empty
      0x80,                                 // command complete
      0,                                    // byte 4: reserved
      0x20,                                 // reserved, defaults to 1
      lines,                                // byte 6: the current line count
      0x20,                                 // reserved, defaults to 1
      fn.phase == kFnFiscal ? 0 : 0x01,     // fiscal offline mode
  };
  for (int i = 0; i < 8; ++i) out.Set("IBMStatusByte" + std::to_string(i + 1), bytes[i]);
  const int flags = (c.state.identity.serial.empty() ? 0 : 1)       // serialised
                    | (fn.phase != kFnSetUp ? 1 << 1 : 0)           // fiscalised
                    | (fn.phase == kFnFiscal ? 1 << 2 : 0)          // activated
                    | (fn.sessionOpen ? 1 << 3 : 0)                 // shift open
                    | (c.Mode() == kModeShiftExpired ? 1 << 4 : 0);  // 24 hours are over
  out.Set("IBMFlags", flags);
}

std::uint8_t GetShortIBMStatus(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  out.Set("OperatorNumber", c.OperatorOf(in.Int("Password", -1)));
  IBMStatusOut(c, out);
  return kOk;
}

std::uint8_t GetIBMStatus(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const auto& fn = c.state.fn;
  const std::int64_t now = c.Now();
  out.Set("OperatorNumber", c.OperatorOf(in.Int("Password", -1)));
  out.SetDate("Date", now);
  out.SetTime("Time", now);
  out.Set("SessionNumber", fn.sessionOpen ? fn.sessionNumber - 1 : fn.sessionNumber);
  out.Set("IBMDocumentNumber", static_cast<std::int64_t>(fn.documents.size()));
  static const char* const kCounters[] = {"IBMLastSaleReceiptNumber", "IBMLastBuyReceiptNumber",
                                          "IBMLastReturnSaleReceiptNumber", "IBMLastReturnBuyReceiptNumber"};
  static const int kOperation[] = {1, 3, 2, 4};  // the FN's operation type of each counter
  for (int i = 0; i < 4; ++i) {
    std::int64_t n = 0;
    for (const TFnDocument& d : fn.documents) n += d.type == fndoc::kReceipt && d.operationType == kOperation[i];
    out.Set(kCounters[i], n);
  }
  const std::int64_t start = fn.sessionOpen ? fn.sessionOpenTime : 0;
  const std::string date = start ? DateText(start) : "00.00.0000";  // dd.mm.yyyy
  const std::string time = start ? TimeText(start) : "00:00:00";
  out.Set("IBMSessionDay", std::stoi(date.substr(0, 2)));
  out.Set("IBMSessionMonth", std::stoi(date.substr(3, 2)));
  out.Set("IBMSessionYear", std::stoi(date.substr(8, 2)));
  out.Set("IBMSessionHour", std::stoi(time.substr(0, 2)));
  out.Set("IBMSessionMin", std::stoi(time.substr(3, 2)));
  out.Set("IBMSessionSec", std::stoi(time.substr(6, 2)));
  out.Set("Summ1", c.state.cashRegisters[reg::kCashInDrawer]);
  IBMStatusOut(c, out);
  return kOk;
}

}  // namespace

void AddPeripheralsOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"OpenDrawer", OpenDrawer, Operator},
      {"OutputReceipt", OutputReceipt, Operator},
      {"OpenScreen", OpenScreen, Operator},
      {"CloseScreen", CloseScreen, Operator},
      {"GetShortIBMStatus", GetShortIBMStatus, Operator, kBusyExempt},
      {"GetIBMStatus", GetIBMStatus, Operator, kBusyExempt},
  });
}

}  // namespace zel::emu
