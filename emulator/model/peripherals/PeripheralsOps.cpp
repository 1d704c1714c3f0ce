// The receipt presenter (output, hold, shutter) and the IBM-protocol status.
#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceModel.h"

namespace zel::emu {

using namespace result;

std::uint8_t TDeviceModel::OutputReceipt(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  switch (in.Int("ReceiptOutputType", -1)) {
    case 0: s_.presenterIn = s_.presenterOut = false; break;  // given out and taken
    case 1: s_.presenterIn = false, s_.presenterOut = true; break;  // held at the exit
    case 2: s_.presenterIn = false, s_.presenterOut = true; break;  // given out, the rest held
    default: return kBadParameter;
  }
  return kOk;
}

std::uint8_t TDeviceModel::OpenScreen(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  s_.screenOpen = true;
  return kOk;
}

std::uint8_t TDeviceModel::CloseScreen(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  s_.screenOpen = false;
  return kOk;
}

// Status bytes as an IBM-protocol printer reports them: byte 1 command
// complete and the station home positions, byte 2 buffer empty and the
// reserved 1, byte 6 the line count, byte 7 the drawer, byte 8 the fiscal
// offline mode while the storage is not fiscal.
void TDeviceModel::IBMStatusOut(TFieldValues& out) const {
  const int lines = static_cast<int>(tape_.Items().size() % 256);
  const int bytes[8] = {
      0x01 | 0x02 | 0x04,                              // command complete, home positions
      0x08 | 0x40,                                     // reserved 1, buffer empty
      0x80,                                            // command complete
      0,                                               // byte 4: reserved
      0x20,                                            // reserved, defaults to 1
      lines,                                           // byte 6: the current line count
      0x20,                                            // reserved, defaults to 1
      s_.fn.phase == kFnFiscal ? 0 : 0x01,             // fiscal offline mode
  };
  for (int i = 0; i < 8; ++i) out.Set("IBMStatusByte" + std::to_string(i + 1), bytes[i]);
  const int flags = (s_.identity.serial.empty() ? 0 : 1)           // serialised
                    | (s_.fn.phase != kFnSetUp ? 1 << 1 : 0)       // fiscalised
                    | (s_.fn.phase == kFnFiscal ? 1 << 2 : 0)      // activated
                    | (s_.fn.sessionOpen ? 1 << 3 : 0)             // shift open
                    | (ModeLocked() == kModeShiftExpired ? 1 << 4 : 0);  // 24 hours are over
  out.Set("IBMFlags", flags);
}

std::uint8_t TDeviceModel::GetShortIBMStatus(const TFieldValues& in, TFieldValues& out) {
  const int op = OperatorOf(in.Int("Password", -1));
  if (op == 0) return kWrongPassword;
  out.Set("OperatorNumber", op);
  IBMStatusOut(out);
  return kOk;
}

std::uint8_t TDeviceModel::GetIBMStatus(const TFieldValues& in, TFieldValues& out) {
  const int op = OperatorOf(in.Int("Password", -1));
  if (op == 0) return kWrongPassword;
  const std::int64_t now = NowLocked();
  out.Set("OperatorNumber", op);
  out.SetDate("Date", now);
  out.SetTime("Time", now);
  out.Set("SessionNumber", s_.fn.sessionOpen ? s_.fn.sessionNumber - 1 : s_.fn.sessionNumber);
  out.Set("IBMDocumentNumber", static_cast<std::int64_t>(s_.fn.documents.size()));
  static const char* const kCounters[] = {"IBMLastSaleReceiptNumber", "IBMLastBuyReceiptNumber",
                                          "IBMLastReturnSaleReceiptNumber", "IBMLastReturnBuyReceiptNumber"};
  static const int kOperation[] = {1, 3, 2, 4};  // the FN's operation type of each counter
  for (int i = 0; i < 4; ++i) {
    std::int64_t n = 0;
    for (const TFnDocument& d : s_.fn.documents) n += d.type == fndoc::kReceipt && d.operationType == kOperation[i];
    out.Set(kCounters[i], n);
  }
  const std::int64_t start = s_.fn.sessionOpen ? s_.fn.sessionOpenTime : 0;
  const std::string date = start ? DateText(start) : "00.00.0000";  // dd.mm.yyyy
  const std::string time = start ? TimeText(start) : "00:00:00";
  out.Set("IBMSessionDay", std::stoi(date.substr(0, 2)));
  out.Set("IBMSessionMonth", std::stoi(date.substr(3, 2)));
  out.Set("IBMSessionYear", std::stoi(date.substr(8, 2)));
  out.Set("IBMSessionHour", std::stoi(time.substr(0, 2)));
  out.Set("IBMSessionMin", std::stoi(time.substr(3, 2)));
  out.Set("IBMSessionSec", std::stoi(time.substr(6, 2)));
  out.Set("Summ1", s_.cashRegisters[reg::kCashInDrawer]);
  IBMStatusOut(out);
  return kOk;
}

// This file's rows of the operation table.
void TDeviceModel::AddPeripheralOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"OutputReceipt", &M::OutputReceipt, false},
      {"OpenScreen", &M::OpenScreen, false},
      {"CloseScreen", &M::CloseScreen, false},
      {"GetShortIBMStatus", &M::GetShortIBMStatus, true},
      {"GetIBMStatus", &M::GetIBMStatus, true},
  });
}

}  // namespace zel::emu
