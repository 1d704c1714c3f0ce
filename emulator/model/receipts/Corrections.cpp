// Correction receipts built in one step from sums (FNBuildCorrectionReceipt,
// 2 and 3), optionally after FNBeginCorrectionReceipt and the basis tags.
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/Registers.h"
#include "emulator/model/receipts/ReceiptClose.h"
#include "emulator/model/receipts/ReceiptText.h"

namespace zel::emu {
namespace {

constexpr std::int64_t kMaxSum = 99999999999LL;

// Payment sums of a built correction: Summ2 cash, Summ3 cashless, Summ4
// advance, Summ5 credit, Summ6 counter-provision, as payments 1, 2, 14, 15, 16.
constexpr int kPaymentOfSumm[] = {1, 2, 14, 15, 16};

}  // namespace

// `sums` 1: Summ1 paid in cash, CheckType the sign. 12 or 16: Summ1 the
// total, Summ2..Summ6 by payment (all 0: the total in cash, else they must
// make the total), Summ7.. the sums by tax rate 1, 2, ...
std::uint8_t BuildCorrection(TOpContext& c, const TFieldValues& in, TFieldValues& out, int sums) {
  if (c.state.fn.openDocument != kCorrectionDocument) {
    const int mode = c.Mode();
    if (mode == kModeReceiptOpen) return kReceiptIsOpen;
    if (mode == kModeShiftExpired) return kShiftOver24h;
    if (mode != kModeShiftOpen) return kShiftNotOpen;
    if (c.state.fn.openDocument != 0) return kFnWrongState;
    c.state.receipt.content = {};
  }
  TReceiptContent content;
  content.tags = c.state.receipt.content.tags;
  content.correction = true;
  content.sign = static_cast<int>(in.Int(sums == 1 ? "CheckType" : "CalculationSign", -1));
  if (content.sign < 1 || content.sign > 4 || (sums == 1 && content.sign != 1 && content.sign != 3)) return kBadParameter;
  content.correctionType = sums == 1 ? 0 : static_cast<int>(in.Int("CorrectionType"));
  if (content.correctionType < 0 || content.correctionType > 1) return kBadParameter;
  content.taxType = static_cast<int>(in.Int("TaxType"));
  std::int64_t values[16] = {};
  for (int i = 0; i < sums; ++i) {
    values[i] = in.Int("Summ" + std::to_string(i + 1), -1);
    if (values[i] < 0 || values[i] > kMaxSum) return kBadParameter;
  }
  content.total = values[0];
  std::int64_t paid = 0;
  for (int i = 0; i < 5; ++i) {
    content.payments[static_cast<std::size_t>(kPaymentOfSumm[i] - 1)] = values[i + 1];
    paid += values[i + 1];
  }
  if (paid == 0)
    content.payments[0] = content.total;
  else if (paid != content.total)
    return kBadParameter;
  for (int i = 6; i < sums; ++i) content.taxes[static_cast<std::size_t>(i - 6)] = values[i];
  const bool incoming = content.sign == 1 || content.sign == 4;
  if (!incoming && content.payments[0] > c.state.cashRegisters[reg::kCashInDrawer]) return kBadParameter;
  const TFnDocument& doc = CloseReceipt(c, std::move(content), kCorrectionReceiptDocument);
  out.Set("ReceiptNumber", doc.receipt.number);
  out.Set("DocumentNumber", static_cast<std::int64_t>(doc.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(doc.fiscalSign));
  return kOk;
}

}  // namespace zel::emu
