// Closing a receipt: the payments and taxes of the closing commands, and the
// one place where a receipt or a correction receipt becomes an FN document.
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/Registers.h"
#include "emulator/model/marking/MarkingModel.h"
#include "emulator/model/receipts/ReceiptMath.h"
#include "emulator/model/receipts/ReceiptText.h"

namespace zel::emu {
namespace {

constexpr std::int64_t kMaxSum = 99999999999LL;

std::string Summ(int i) { return "Summ" + std::to_string(i); }

}  // namespace

const std::vector<TDeviceModel::TCloseHook>& TDeviceModel::ReceiptCloseHooks() {
  // One line per area that reacts to a closed receipt.
  static const std::vector<TCloseHook> hooks = {
      &TDeviceModel::UpdateWareRegisters,
      &TDeviceModel::MakeSaleNotification,  // marking
  };
  return hooks;
}

void TDeviceModel::UpdateWareRegisters(const TFnDocument& doc) {
  const TReceiptContent& c = doc.receipt;
  const int type = ReceiptTypeOfSign(c.sign);
  for (const TPosition& p : c.positions) {
    const int d = p.department == 0 ? 0 : p.department - 1;
    s_.cashRegisters[static_cast<std::size_t>(reg::kSaleBase + 16 * type + d)] += p.sum;
  }
  if (!c.correction && c.sign == 1) s_.cashRegisters[reg::kCumulativeSales] += c.total;
  s_.operationRegisters[static_cast<std::size_t>(reg::kOpReceiptsBase + type)]++;
}

// marking: the codes sold with this receipt's positions make a sale notification
void TDeviceModel::MakeSaleNotification(const TFnDocument& doc) {
  TMarkingModel(s_.fn.marking).OnReceiptClosed(s_.fn.marking.receiptCodes, doc.number, doc.time, s_.fn.serial,
                                               doc.operationType);
}

TFnDocument& TDeviceModel::CloseReceiptLocked(TReceiptContent content, int documentType) {
  // cash in the drawer: what stays of the cash payment after the change
  const std::int64_t cashNet = content.payments[0] - content.change;
  const bool incoming = content.sign == 1 || content.sign == 4;
  s_.cashRegisters[reg::kCashInDrawer] += incoming ? cashNet : -cashNet;
  // non-resettable sums: by payment for receipts, by settlement sign for corrections
  if (content.correction) {
    s_.fn.totals[4][static_cast<std::size_t>(content.sign - 1)] += content.total;
  } else {
    auto& totals = s_.fn.totals[static_cast<std::size_t>(content.sign - 1)];
    for (std::size_t i = 0; i < totals.size(); ++i) totals[i] += i == 0 ? cashNet : content.payments[i];
  }
  content.number = ++s_.fn.receiptNumber;
  TFnDocument& added = AddDocument(documentType);
  added.operationType = content.sign;
  added.sum = content.total;
  for (const TTagRecord& t : content.tags) added.tags[t.tag] = t.value;
  added.receipt = std::move(content);
  added.fiscalSign = FiscalSignOf(s_.fn.serial, added);
  const std::size_t index = s_.fn.documents.size() - 1;
  s_.receipt = {};
  if (s_.fn.openDocument == kCorrectionDocument) s_.fn.openDocument = 0;
  for (TCloseHook hook : ReceiptCloseHooks()) (this->*hook)(s_.fn.documents[index]);
  PrintReceipt(s_.fn.documents[index], false);
  return s_.fn.documents[index];
}

std::uint8_t TDeviceModel::FNCloseCheckEx(const TFieldValues& in, TFieldValues& out) {
  return CloseCheckWithTaxes(in, out, 6);
}
std::uint8_t TDeviceModel::FNCloseCheckEx3(const TFieldValues& in, TFieldValues& out) {
  return CloseCheckWithTaxes(in, out, 10);
}
std::uint8_t TDeviceModel::FNCloseCheckEx4(const TFieldValues& in, TFieldValues& out) {
  return CloseCheckWithTaxes(in, out, 12);
}

// Payments below what is due are refused and the receipt stays open; change
// is given from the cash payment only; RoundingSumm kopecks (0..99) come off
// the total. Tax sums sent with the closing replace the computed sums of their rates.
std::uint8_t TDeviceModel::CloseCheckWithTaxes(const TFieldValues& in, TFieldValues& out, int taxRates) {
  const int op = OperatorOf(in.Int("Password", -1));
  if (op == 0) return kWrongPassword;
  if (!s_.receipt.open) return kReceiptClosed;
  TReceiptContent c = s_.receipt.content;
  std::int64_t paid = 0;
  for (int i = 1; i <= kPaymentKinds; ++i) {
    const std::int64_t p = in.Int(Summ(i));
    if (p < 0 || p > kMaxSum) return kBadParameter;
    c.payments[static_cast<std::size_t>(i - 1)] = p;
    paid += p;
  }
  c.total = s_.receipt.total;
  c.rounding = in.Int("RoundingSumm");
  if (c.rounding < 0 || c.rounding > 99 || c.rounding > c.total) return kBadParameter;
  const std::int64_t due = c.total - c.rounding;
  if (paid < due) return kBadParameter;  // not paid in full
  c.change = paid - due;
  if (c.change > c.payments[0]) return kBadParameter;  // change is given in cash only
  const bool incoming = c.sign == 1 || c.sign == 4;
  if (!incoming && c.payments[0] - c.change > s_.cashRegisters[reg::kCashInDrawer]) return kBadParameter;
  c.taxes = {};
  for (const TPosition& p : c.positions)
    if (p.tax) c.taxes[static_cast<std::size_t>(p.tax - 1)] += p.taxSum;
  for (int r = 1; r <= taxRates; ++r) {
    const std::int64_t t = in.Int("TaxValue" + std::to_string(r));
    if (t < 0 || t > kMaxSum) return kBadParameter;
    if (t) c.taxes[static_cast<std::size_t>(r - 1)] = t;
  }
  c.taxType = static_cast<int>(in.Int("TaxType"));
  if (const std::string text = in.Str("StringForPrinting"); !text.empty()) PrintLine(text);
  const int type = c.correction ? kCorrectionReceiptDocument : fndoc::kReceipt;
  const TFnDocument& doc = CloseReceiptLocked(std::move(c), type);
  out.Set("Change", doc.receipt.change);
  out.Set("DocumentNumber", static_cast<std::int64_t>(doc.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(doc.fiscalSign));
  out.Set("ReceiptNumber", s_.fn.receiptNumber);
  return kOk;
}

}  // namespace zel::emu
