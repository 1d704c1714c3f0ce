// Items and closing of a receipt.
#include <cmath>

#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/Registers.h"
#include "emulator/model/marking/MarkingModel.h"

namespace zel::emu {
namespace {

// FN operation sign (1 sale, 2 sale return, 3 purchase, 4 purchase return) of a receipt type and back.
int ReceiptTypeOfSign(std::int64_t sign) { return sign == 1 ? 0 : sign == 2 ? 2 : sign == 3 ? 1 : 3; }
// The two orders differ: type 1 is sign 3 and type 2 is sign 2. Any type outside 0 to 2 maps to 4.
int SignOfReceiptType(int type) { return type == 0 ? 1 : type == 2 ? 2 : type == 1 ? 3 : 4; }

// Quantity as a multiplier: a fraction, or an integer in thousandths.
double QuantityOf(const TFieldValues& in) {
  // No Quantity means 1. A double is used as given, so 0.5 stays 0.5, while an integer is in
  // thousandths, so 1500 means 1.5.
  const zel::TFieldValue* v = in.Find("Quantity");
  if (!v) return 1.0;
  if (auto* d = std::get_if<double>(v)) return *d;
  return static_cast<double>(in.Int("Quantity", 1000)) / 1000.0;
}

// Turns kopecks into text: 12305 gives "123.05", and a single-digit kopeck part gets a leading
// zero.
std::string Money(std::int64_t k) {
  std::string c = std::to_string(k % 100);
  return std::to_string(k / 100) + "." + (c.size() < 2 ? "0" : "") + c;
}

constexpr std::int64_t kMaxSum = 99999999999LL;  // what five bytes of kopecks hold, rounded to 11 digits

}  // namespace

// The first item opens a receipt when none is open, using the same shift checks as OpenCheck.
// Later items must have the receipt's sign. The sum is Summ1 when Summ1Enabled is set, otherwise
// price times quantity rounded half away from zero: 1999 × 1.5 = 2998.5 gives 2999.
std::uint8_t TDeviceModel::FNOperation(const TFieldValues& in, TFieldValues&) {
  const int op = OperatorOf(in.Int("Password", -1));
  if (op == 0) return kWrongPassword;
  const std::int64_t sign = in.Int("CheckType", 1);
  if (sign < 1 || sign > 4) return kBadParameter;
  const std::int64_t price = in.Int("Price", -1), department = in.Int("Department", 1);
  const double quantity = QuantityOf(in);
  // !(quantity > 0) also rejects NaN, which a plain quantity <= 0 test would let through.
  if (price < 0 || price > kMaxSum || !(quantity > 0) || quantity > 99999.0 || department < 0 || department > 16)
    return kBadParameter;
  const std::int64_t sum = in.Int("Summ1Enabled") ? in.Int("Summ1", -1)
                                                  : std::llround(static_cast<double>(price) * quantity);
  if (sum < 0 || sum > kMaxSum) return kBadParameter;
  if (!s_.receipt.open) {
    const int mode = ModeLocked();
    if (mode == kModeShiftExpired) return kShiftOver24h;
    if (mode != kModeShiftOpen) return kShiftNotOpen;
    if (s_.fn.openDocument != 0) return kFnWrongState;
    s_.receipt = {true, ReceiptTypeOfSign(sign), op, 0};
  } else if (SignOfReceiptType(s_.receipt.type) != sign) {
    return kNotInThisMode;  // one receipt, one kind of operation
  }
  // The total cap is checked before anything changes, so a rejected item leaves no trace in the
  // receipt or the registers.
  if (s_.receipt.total + sum > kMaxSum) return kBadParameter;
  s_.receipt.total += sum;
  const int d = department == 0 ? 0 : static_cast<int>(department) - 1;
  // There are 16 registers per receipt type, one per department. Type 1 with department 3 goes to
  // 16 + 2 = 18, and department 0 shares department 1's register.
  s_.cashRegisters[static_cast<std::size_t>(16 * s_.receipt.type + d)] += sum;
  TMarkingModel(s_.fn.marking).TakeCodeForPosition();  // marking: an accepted code goes with this position
  PrintLine(in.Str("StringForPrinting"));
  // Quantity is shown with three decimals, so 1.500000 is printed as "1.500".
  PrintLine(std::to_string(quantity).substr(0, std::to_string(quantity).find('.') + 4) + " X " + Money(price) + " = " +
            Money(sum));
  return kOk;
}

// Summ1 to Summ16 are payment sums, and Summ1 is cash. Payment must cover the total, and change
// comes only out of cash: a total of 950 paid with Summ1 = 1000 gives change 50 and cashNet 950.
// For outgoing types, cashNet must be in the drawer.
std::uint8_t TDeviceModel::FNCloseCheckEx(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (!s_.receipt.open) return kReceiptClosed;
  std::int64_t paid = 0;
  for (int i = 1; i <= 16; ++i) {
    const std::int64_t p = in.Int("Summ" + std::to_string(i));
    if (p < 0 || p > kMaxSum) return kBadParameter;
    paid += p;
  }
  const std::int64_t total = s_.receipt.total, cash = in.Int("Summ1");
  if (paid < total) return kBadParameter;                // not paid in full
  const std::int64_t change = paid - total;
  if (change > cash) return kBadParameter;               // change is given in cash only
  // Type 0 (sale) and type 3 (purchase return) bring cash in; types 1 and 2 pay it out.
  const bool incoming = s_.receipt.type == 0 || s_.receipt.type == 3;  // sale, purchase return
  const std::int64_t cashNet = cash - change;
  if (!incoming && cashNet > s_.cashRegisters[reg::kCashInDrawer]) return kBadParameter;

  s_.cashRegisters[reg::kCashInDrawer] += incoming ? cashNet : -cashNet;
  // Storage totals are kept per operation sign, with 16 payment slots each. Slot 1 gets the net
  // cash after change, not Summ1.
  auto& totals = s_.fn.totals[static_cast<std::size_t>(SignOfReceiptType(s_.receipt.type) - 1)];
  for (int i = 1; i <= 16; ++i) totals[static_cast<std::size_t>(i - 1)] += i == 1 ? cashNet : in.Int("Summ" + std::to_string(i));
  if (s_.receipt.type == 0) s_.cashRegisters[reg::kCumulativeSales] += total;
  s_.operationRegisters[static_cast<std::size_t>(reg::kOpReceiptsBase + s_.receipt.type)]++;
  s_.fn.receiptNumber++;
  TFnDocument& doc = AddDocument(fndoc::kReceipt);
  doc.operationType = SignOfReceiptType(s_.receipt.type);
  doc.sum = total;
  // The pending tags go into the document before its fiscal sign is computed, and are cleared only
  // afterwards.
  doc.tags = s_.fn.pendingTags;
  doc.fiscalSign = FiscalSignOf(s_.fn.serial, doc);
  s_.fn.pendingTags.clear();
  // marking: the codes sold in this receipt make a sale notification
  TMarkingModel(s_.fn.marking).OnReceiptClosed(s_.fn.marking.receiptCodes, doc.number, doc.time, s_.fn.serial,
                                               doc.operationType);
  // The receipt is cleared before printing, so the printed lines use the total saved in the local
  // variable.
  s_.receipt = {};
  if (const std::string text = in.Str("StringForPrinting"); !text.empty()) PrintLine(text);
  PrintLine("ИТОГ " + Money(total), 2);
  if (change) PrintLine("СДАЧА " + Money(change));
  PrintLine("ЧЕК " + std::to_string(s_.fn.receiptNumber) + " СМЕНА " + std::to_string(s_.fn.sessionNumber));
  PrintDocumentFooter(doc);
  out.Set("Change", change);
  out.Set("DocumentNumber", static_cast<std::int64_t>(doc.number));
  out.Set("FiscalSign", static_cast<std::int64_t>(doc.fiscalSign));
  out.Set("ReceiptNumber", s_.fn.receiptNumber);
  return kOk;
}

// This file's rows of the operation table.
void TDeviceModel::AddSaleOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"FNOperation", &M::FNOperation, false},
      {"FNCloseCheckEx", &M::FNCloseCheckEx, false},
  });
}

}  // namespace zel::emu
