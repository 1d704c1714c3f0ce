// Closing a receipt: the payments and taxes of the closing commands, and the
// one place where a receipt or a correction receipt becomes an FN document.
#include "emulator/model/receipts/ReceiptClose.h"

#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/Registers.h"
#include "emulator/model/receipts/ReceiptText.h"

namespace zel::emu {
namespace {

constexpr std::int64_t kMaxSum = 99999999999LL;

using TCloseHook = void (*)(TOpContext&, const TFnDocument&);
// One line per area that reacts to a closed receipt.
constexpr TCloseHook kCloseHooks[] = {UpdateWareRegisters, MakeSaleNotification};

std::string Summ(int i) { return "Summ" + std::to_string(i); }

}  // namespace

TFnDocument& CloseReceipt(TOpContext& c, TReceiptContent content, int documentType) {
  auto& fn = c.state.fn;
  // cash in the drawer: what stays of the cash payment after the change
  const std::int64_t cashNet = content.payments[0] - content.change;
  const bool incoming = content.sign == 1 || content.sign == 4;
  c.state.cashRegisters[reg::kCashInDrawer] += incoming ? cashNet : -cashNet;
  // non-resettable sums: by payment for receipts, by settlement sign for corrections
  if (content.correction) {
    fn.totals[4][static_cast<std::size_t>(content.sign - 1)] += content.total;
  } else {
    auto& totals = fn.totals[static_cast<std::size_t>(content.sign - 1)];
    for (std::size_t i = 0; i < totals.size(); ++i) totals[i] += i == 0 ? cashNet : content.payments[i];
  }
  content.number = ++fn.receiptNumber;
  TFnDocument& added = c.AddDocument(documentType);
  added.operationType = content.sign;
  added.sum = content.total;
  for (const TTagRecord& t : content.tags) added.tags[t.tag] = t.value;
  added.receipt = std::move(content);
  added.fiscalSign = FiscalSignOf(fn.serial, added);
  const std::size_t index = fn.documents.size() - 1;
  c.state.receipt = {};
  if (fn.openDocument == kCorrectionDocument) fn.openDocument = 0;
  for (TCloseHook hook : kCloseHooks) hook(c, fn.documents[index]);
  PrintReceipt(c, fn.documents[index], false);
  return fn.documents[index];
}

// Payments below what is due are refused and the receipt stays open; change
// is given from the cash payment only; RoundingSumm kopecks (0..99) come off
// the total. Tax sums sent with the closing replace the computed sums of their rates.
std::uint8_t CloseWithPayments(TOpContext& c, const TFieldValues& in, TFieldValues& out, int taxRates) {
  const auto& receipt = c.state.receipt;
  if (!receipt.open) return kReceiptClosed;
  TReceiptContent content = receipt.content;
  std::int64_t paid = 0;
  for (int i = 1; i <= kPaymentKinds; ++i) {
    const std::int64_t p = in.Int(Summ(i));
    if (p < 0 || p > kMaxSum) return kBadParameter;
    content.payments[static_cast<std::size_t>(i - 1)] = p;
    paid += p;
  }
  content.total = receipt.total;
  content.rounding = in.Int("RoundingSumm");
  if (content.rounding < 0 || content.rounding > 99 || content.rounding > content.total) return kBadParameter;
  const std::int64_t due = content.total - content.rounding;
  if (paid < due) return kBadParameter;  // not paid in full
  content.change = paid - due;
  if (content.change > content.payments[0]) return kBadParameter;  // change is given in cash only
  const bool incoming = content.sign == 1 || content.sign == 4;
  if (!incoming && content.payments[0] - content.change > c.state.cashRegisters[reg::kCashInDrawer])
    return kBadParameter;
  content.taxes = {};
  for (const TPosition& p : content.positions)
    if (p.tax) content.taxes[static_cast<std::size_t>(p.tax - 1)] += p.taxSum;
  for (int r = 1; r <= taxRates; ++r) {
    const std::int64_t t = in.Int("TaxValue" + std::to_string(r));
    if (t < 0 || t > kMaxSum) return kBadParameter;
    if (t) content.taxes[static_cast<std::size_t>(r - 1)] = t;
  }
  content.taxType = static_cast<int>(in.Int("TaxType"));
  if (const std::string text = in.Str("StringForPrinting"); !text.empty()) c.PrintLine(text);
  const int type = content.correction ? kCorrectionReceiptDocument : fndoc::kReceipt;
  const TFnDocument& doc = CloseReceipt(c, std::move(content), type);
  out.Set("Change", doc.receipt.change);
  out.Set("DocumentNumber", static_cast<std::int64_t>(doc.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(doc.fiscalSign));
  out.Set("ReceiptNumber", c.state.fn.receiptNumber);
  return kOk;
}

}  // namespace zel::emu
