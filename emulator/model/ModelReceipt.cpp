// Receipts, cash in and out, shifts and their reports.
#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/marking/MarkingModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/Registers.h"
#include "emulator/model/TableDefs.h"
#include "emulator/model/receipts/ReceiptText.h"

namespace zel::emu {
namespace {
const char* const kReceiptTitles[] = {"ПРИХОД", "РАСХОД", "ВОЗВРАТ ПРИХОДА", "ВОЗВРАТ РАСХОДА"};
}  // namespace

// Document lines go only to the receipt tape, never to the journal.
void TDeviceModel::PrintLine(const std::string& text, int font) { tape_.Print(text, font); }

// Prints three lines: the kUser cell, the title in font 2, and the date and time. NowLocked is
// read once for the date and once for the time.
void TDeviceModel::PrintDocumentHeader(const std::string& title) {
  PrintLine(Cell(cell::kUser));
  PrintLine(title, 2);
  PrintLine(DateText(NowLocked()) + " " + TimeText(NowLocked()));
}

// Closes a fiscal document with the register and storage serials, the document number and the
// fiscal sign, then feeds three lines and cuts when the model has a cutter. doc.fiscalSign must be
// set before this call.
void TDeviceModel::PrintDocumentFooter(const TFnDocument& doc) {
  PrintLine("ЗН ККТ " + s_.identity.serial);
  PrintLine("ФН " + s_.fn.serial);
  PrintLine("ФД " + std::to_string(doc.number) + " ФП " + std::to_string(doc.fiscalSign));
  tape_.Feed(3);
  if (s_.identity.cutter) tape_.Cut();
}

// The checks run in a fixed order, so a wrong password wins over a bad CheckType, and an open
// receipt is reported before the shift state. A receipt can start only in an open, unexpired shift
// with no storage document in progress.
std::uint8_t TDeviceModel::OpenCheck(const TFieldValues& in, TFieldValues&) {
  const int op = OperatorOf(in.Int("Password", -1));
  if (op == 0) return kWrongPassword;
  const std::int64_t type = in.Int("CheckType", 0);
  if (type < 0 || type > 3) return kBadParameter;
  const int mode = ModeLocked();
  if (mode == kModeReceiptOpen) return kReceiptIsOpen;
  if (mode == kModeShiftExpired) return kShiftOver24h;
  if (mode != kModeShiftOpen) return kShiftNotOpen;
  if (s_.fn.openDocument != 0) return kFnWrongState;
  // Resetting first drops any items and total left from an earlier receipt before the new fields
  // are set.
  s_.receipt = {};
  s_.receipt.open = true;
  s_.receipt.type = static_cast<int>(type);
  s_.receipt.operatorNumber = op;
  // content.sign holds the storage operation sign, not the type: type 1 (ВОЗВРАТ of nothing) is
  // sign 3 and type 2 is sign 2.
  s_.receipt.content.sign = SignOfReceiptType(s_.receipt.type);
  return kOk;
}

// Drops the open receipt together with its pending tags and marking codes, counts it in
// kOpCancelled and prints a cancellation slip. No storage document is added and the drawer is not
// changed.
std::uint8_t TDeviceModel::CancelCheck(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (!s_.receipt.open) return kReceiptClosed;
  s_.receipt = {};
  s_.fn.pendingTags.clear();
  TMarkingModel(s_.fn.marking).OnReceiptCancelled();  // marking: codes of the positions are dropped
  s_.operationRegisters[reg::kOpCancelled]++;
  PrintLine("ЧЕК АННУЛИРОВАН", 2);
  tape_.Feed(3);
  if (s_.identity.cutter) tape_.Cut();
  return kOk;
}

std::uint8_t TDeviceModel::SysAdminCancelCheck(const TFieldValues& in, TFieldValues& out) {
  // The admin password is required first. CancelCheck then checks the same password through
  // OperatorOf, so it must also pass that check.
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  return CancelCheck(in, out);
}

std::uint8_t TDeviceModel::CashIncome(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t sum = in.Int("Summ1", -1);
  // Sums are in kopecks, up to 11 digits.
  if (sum < 0 || sum > 99999999999LL) return kBadParameter;
  // Refused outside an open shift. kReceiptIsOpen is returned when an open receipt is the reason,
  // and kShiftNotOpen otherwise.
  if (ModeLocked() != kModeShiftOpen) return s_.receipt.open ? kReceiptIsOpen : kShiftNotOpen;
  s_.cashRegisters[reg::kCashInDrawer] += sum;
  s_.cashRegisters[reg::kCashIncome] += sum;
  s_.operationRegisters[reg::kOpCashIncome]++;
  PrintLine("ВНЕСЕНИЕ " + Money(sum));
  return kOk;
}

std::uint8_t TDeviceModel::CashOutcome(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t sum = in.Int("Summ1", -1);
  if (sum < 0 || sum > 99999999999LL) return kBadParameter;
  if (ModeLocked() != kModeShiftOpen) return s_.receipt.open ? kReceiptIsOpen : kShiftNotOpen;
  // With 500.00 in the drawer, 50001 kopecks is refused.
  if (sum > s_.cashRegisters[reg::kCashInDrawer]) return kBadParameter;  // no more than is in the drawer
  s_.cashRegisters[reg::kCashInDrawer] -= sum;
  s_.cashRegisters[reg::kCashOutcome] += sum;
  s_.operationRegisters[reg::kOpCashOutcome]++;
  PrintLine("ВЫПЛАТА " + Money(sum));
  return kOk;
}

// First step of a two-step shift opening: it marks storage document 2 as in progress, and
// OpenSession accepts and clears it. Allowed only in the fiscal phase, with no shift open and no
// other document in progress.
std::uint8_t TDeviceModel::FNBeginOpenSession(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (s_.fn.phase != kFnFiscal) return kFnLifePhase;
  if (s_.fn.sessionOpen || s_.fn.openDocument != 0) return kFnWrongState;
  s_.fn.openDocument = 2;
  return kOk;
}

// Works with or without FNBeginOpenSession, since openDocument may be 0 or 2. Takes the next shift
// number, restarts receipt numbering at 0 and zeroes the per-shift counters. kOpShiftOpens and the
// drawer carry over. It then records and prints the opening document.
std::uint8_t TDeviceModel::OpenSession(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (s_.fn.phase != kFnFiscal) return kFnLifePhase;
  if (s_.fn.sessionOpen) return kShiftIsOpen;
  if (s_.fn.openDocument != 0 && s_.fn.openDocument != 2) return kFnWrongState;
  s_.fn.openDocument = 0;
  s_.fn.sessionOpen = true;
  s_.fn.sessionNumber++;
  s_.fn.receiptNumber = 0;
  s_.fn.sessionOpenTime = NowLocked();
  // One counter per receipt type 0 to 3, the same slots FNCloseCheckEx increments.
  for (int r = 0; r < 4; ++r) s_.operationRegisters[reg::kOpReceiptsBase + r] = 0;
  s_.operationRegisters[reg::kOpCancelled] = 0;
  s_.operationRegisters[reg::kOpCashIncome] = s_.operationRegisters[reg::kOpCashOutcome] = 0;
  s_.cashRegisters[reg::kCashIncome] = s_.cashRegisters[reg::kCashOutcome] = 0;
  s_.operationRegisters[reg::kOpShiftOpens]++;
  TFnDocument& doc = AddDocument(fndoc::kOpenShift);
  // The sign is computed after AddDocument has filled the document's number; PrintDocumentFooter
  // prints both.
  doc.fiscalSign = FiscalSignOf(s_.fn.serial, doc);
  PrintDocumentHeader("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");
  PrintLine("СМЕНА " + std::to_string(s_.fn.sessionNumber));
  PrintDocumentFooter(doc);
  out.Set("SessionNumber", s_.fn.sessionNumber);
  out.Set("DocumentNumber", static_cast<std::int64_t>(doc.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(doc.fiscalSign));
  return kOk;
}

// Marks storage document 8 as in progress; PrintReportWithCleaning accepts openDocument 0 or 8.
std::uint8_t TDeviceModel::FNBeginCloseSession(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (!s_.fn.sessionOpen || s_.receipt.open || s_.fn.openDocument != 0) return kFnWrongState;
  s_.fn.openDocument = 8;
  return kOk;
}

// Closes the shift with or without FNBeginCloseSession before it. An open receipt or a closed
// shift is reported before the document state.
std::uint8_t TDeviceModel::PrintReportWithCleaning(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (s_.receipt.open) return kReceiptIsOpen;
  if (!s_.fn.sessionOpen) return kShiftNotOpen;
  if (s_.fn.openDocument != 0 && s_.fn.openDocument != 8) return kFnWrongState;
  return CloseShift(out);
}

// Expects the caller to have checked state. The receipt count and drawer are printed but not
// reset; the per-shift counters are zeroed when the next shift opens.
std::uint8_t TDeviceModel::CloseShift(TFieldValues& out) {
  s_.fn.openDocument = 0;
  s_.fn.sessionOpen = false;
  s_.operationRegisters[reg::kOpShiftCloses]++;
  TFnDocument& doc = AddDocument(fndoc::kCloseShift);
  doc.fiscalSign = FiscalSignOf(s_.fn.serial, doc);
  PrintDocumentHeader("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ");
  PrintLine("СМЕНА " + std::to_string(s_.fn.sessionNumber));
  PrintLine("ЧЕКОВ ЗА СМЕНУ " + std::to_string(s_.fn.receiptNumber));
  PrintLine("НАЛИЧНОСТЬ В КАССЕ " + Money(s_.cashRegisters[reg::kCashInDrawer]));
  PrintDocumentFooter(doc);
  out.Set("SessionNumber", s_.fn.sessionNumber);
  out.Set("DocumentNumber", static_cast<std::int64_t>(doc.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(doc.fiscalSign));
  return kOk;
}

// Prints the shift number and drawer cash without changing any counter or adding a storage
// document. It works with the shift open or closed and has no fiscal footer.
std::uint8_t TDeviceModel::PrintReportWithoutCleaning(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (s_.receipt.open) return kReceiptIsOpen;
  PrintDocumentHeader("ОТЧЕТ БЕЗ ГАШЕНИЯ");
  PrintLine("СМЕНА " + std::to_string(s_.fn.sessionNumber));
  PrintLine("НАЛИЧНОСТЬ В КАССЕ " + Money(s_.cashRegisters[reg::kCashInDrawer]));
  tape_.Feed(3);
  if (s_.identity.cutter) tape_.Cut();
  return kOk;
}

// This file's rows of the operation table.
void TDeviceModel::AddReceiptOps(TOpRows& ops) {
  using M = TDeviceModel;
  // Each row pairs an operation name with its handler; the third field is false in every row here.
  ops.insert(ops.end(), {
      {"OpenCheck", &M::OpenCheck, false},
      {"CancelCheck", &M::CancelCheck, false},
      {"SysAdminCancelCheck", &M::SysAdminCancelCheck, false},
      {"CashIncome", &M::CashIncome, false},
      {"CashOutcome", &M::CashOutcome, false},
      {"FNBeginOpenSession", &M::FNBeginOpenSession, false},
      {"OpenSession", &M::OpenSession, false},
      {"FNBeginCloseSession", &M::FNBeginCloseSession, false},
      {"PrintReportWithCleaning", &M::PrintReportWithCleaning, false},
      {"PrintReportWithoutCleaning", &M::PrintReportWithoutCleaning, false},
  });
}

}  // namespace zel::emu
