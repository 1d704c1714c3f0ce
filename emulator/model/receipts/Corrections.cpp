// Correction receipts: opened and built with positions like a receipt
// (FNOpenCheckCorrection), or built in one step from sums (FNBuildCorrectionReceipt,
// 2 and 3), optionally after FNBeginCorrectionReceipt and the basis tags.
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/Registers.h"
#include "emulator/model/receipts/ReceiptText.h"

namespace zel::emu {
namespace {

constexpr std::int64_t kMaxSum = 99999999999LL;

// Payment sums of a built correction: Summ2 cash, Summ3 cashless, Summ4
// advance, Summ5 credit, Summ6 counter-provision, as payments 1, 2, 14, 15, 16.
constexpr int kPaymentOfSumm[] = {1, 2, 14, 15, 16};

}  // namespace

std::uint8_t TDeviceModel::FNOpenCheckCorrection(const TFieldValues& in, TFieldValues& out) {
  const std::uint8_t r = OpenCheck(in, out);
  if (r != kOk) return r;
  s_.receipt.content.correction = true;
  return kOk;
}

std::uint8_t TDeviceModel::FNBeginCorrectionReceipt(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (s_.fn.phase != kFnFiscal) return kFnLifePhase;
  const int mode = ModeLocked();
  if (mode == kModeReceiptOpen) return kReceiptIsOpen;
  if (mode == kModeShiftExpired) return kShiftOver24h;
  if (mode != kModeShiftOpen) return kShiftNotOpen;
  if (s_.fn.openDocument != 0) return kFnWrongState;
  s_.fn.openDocument = kCorrectionDocument;
  s_.receipt.content = {};
  return kOk;
}

std::uint8_t TDeviceModel::FNBuildCorrectionReceipt(const TFieldValues& in, TFieldValues& out) {
  return BuildCorrection(in, out, 1);
}
std::uint8_t TDeviceModel::FNBuildCorrectionReceipt2(const TFieldValues& in, TFieldValues& out) {
  return BuildCorrection(in, out, 12);
}
std::uint8_t TDeviceModel::FNBuildCorrectionReceipt3(const TFieldValues& in, TFieldValues& out) {
  return BuildCorrection(in, out, 16);
}

// `sums` 1: Summ1 paid in cash, CheckType the sign. 12 or 16: Summ1 the
// total, Summ2..Summ6 by payment (all 0: the total in cash, else they must
// make the total), Summ7.. the sums by tax rate 1, 2, ...
std::uint8_t TDeviceModel::BuildCorrection(const TFieldValues& in, TFieldValues& out, int sums) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (s_.fn.openDocument != kCorrectionDocument) {
    const int mode = ModeLocked();
    if (mode == kModeReceiptOpen) return kReceiptIsOpen;
    if (mode == kModeShiftExpired) return kShiftOver24h;
    if (mode != kModeShiftOpen) return kShiftNotOpen;
    if (s_.fn.openDocument != 0) return kFnWrongState;
    s_.receipt.content = {};
  }
  TReceiptContent c;
  c.tags = s_.receipt.content.tags;
  c.correction = true;
  c.sign = static_cast<int>(in.Int(sums == 1 ? "CheckType" : "CalculationSign", -1));
  if (c.sign < 1 || c.sign > 4 || (sums == 1 && c.sign != 1 && c.sign != 3)) return kBadParameter;
  c.correctionType = sums == 1 ? 0 : static_cast<int>(in.Int("CorrectionType"));
  if (c.correctionType < 0 || c.correctionType > 1) return kBadParameter;
  c.taxType = static_cast<int>(in.Int("TaxType"));
  std::int64_t values[16] = {};
  for (int i = 0; i < sums; ++i) {
    values[i] = in.Int("Summ" + std::to_string(i + 1), -1);
    if (values[i] < 0 || values[i] > kMaxSum) return kBadParameter;
  }
  c.total = values[0];
  std::int64_t paid = 0;
  for (int i = 0; i < 5; ++i) {
    c.payments[static_cast<std::size_t>(kPaymentOfSumm[i] - 1)] = values[i + 1];
    paid += values[i + 1];
  }
  if (paid == 0)
    c.payments[0] = c.total;
  else if (paid != c.total)
    return kBadParameter;
  for (int i = 6; i < sums; ++i) c.taxes[static_cast<std::size_t>(i - 6)] = values[i];
  const bool incoming = c.sign == 1 || c.sign == 4;
  if (!incoming && c.payments[0] > s_.cashRegisters[reg::kCashInDrawer]) return kBadParameter;
  const TFnDocument& doc = CloseReceiptLocked(std::move(c), kCorrectionReceiptDocument);
  out.Set("ReceiptNumber", doc.receipt.number);
  out.Set("DocumentNumber", static_cast<std::int64_t>(doc.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(doc.fiscalSign));
  return kOk;
}

void TDeviceModel::AddCorrectionOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"FNOpenCheckCorrection", &M::FNOpenCheckCorrection, false},
      {"FNBeginCorrectionReceipt", &M::FNBeginCorrectionReceipt, false},
      {"FNBuildCorrectionReceipt", &M::FNBuildCorrectionReceipt, false},
      {"FNBuildCorrectionReceipt2", &M::FNBuildCorrectionReceipt2, false},
      {"FNBuildCorrectionReceipt3", &M::FNBuildCorrectionReceipt3, false},
  });
}

}  // namespace zel::emu
