// Receipts: opening and cancelling one, cash in and out, positions, tags sent
// to the receipt or its current position, the subtotal, the register's tag
// dictionary, closing with payments, the copy of the last receipt, and
// correction receipts (opened and built with positions like a receipt, or
// built in one step from sums).
#include <algorithm>
#include <cmath>
#include <iterator>

#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/Registers.h"
#include "emulator/model/fndocuments/RequisiteTable.h"
#include "emulator/model/marking/MarkingModel.h"
#include "emulator/model/receipts/ReceiptClose.h"
#include "emulator/model/receipts/ReceiptMath.h"
#include "emulator/model/receipts/ReceiptText.h"
#include "fiscal/TagDictionary.h"

namespace zel::emu {
namespace {

using enum EPassword;

constexpr std::int64_t kMaxSum = 99999999999LL;  // what five bytes of kopecks hold, rounded to 11 digits
constexpr std::int64_t kMaxQuantityMilli = 99999999;
constexpr int kInternetSign = 1125;              // taken only with the system administrator's password

// Quantity in thousandths: the field is a fraction, or an integer in thousandths.
std::int64_t QuantityMilliOf(const TFieldValues& in) {
  const zel::TFieldValue* v = in.Find("Quantity");
  if (!v) return 1000;
  if (auto* d = std::get_if<double>(v)) return std::llround(*d * 1000.0);
  return in.Int("Quantity", 1000);
}

// The records of TLVData; nothing when they do not decode or there are none.
std::optional<std::vector<zel::TTlv>> TlvRecords(const TFieldValues& in) {
  try {
    std::vector<zel::TTlv> records = zel::DecodeTlvList(in.Bin("TLVData"));
    if (!records.empty()) return records;
  } catch (const zel::ECodecError&) {
    // not TLV records
  }
  return std::nullopt;
}

int OperatorOf(const TOpContext& c, const TFieldValues& in) { return c.OperatorOf(in.Int("Password", -1)); }

std::uint8_t OpenCheck(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t type = in.Int("CheckType", 0);
  if (type < 0 || type > 3) return kBadParameter;
  const int mode = c.Mode();
  if (mode == kModeReceiptOpen) return kReceiptIsOpen;
  if (mode == kModeShiftExpired) return kShiftOver24h;
  if (mode != kModeShiftOpen) return kShiftNotOpen;
  if (c.state.fn.openDocument != 0) return kFnWrongState;
  auto& receipt = c.state.receipt;
  receipt = {};
  receipt.open = true;
  receipt.type = static_cast<int>(type);
  receipt.operatorNumber = OperatorOf(c, in);
  receipt.content.sign = SignOfReceiptType(receipt.type);
  return kOk;
}

std::uint8_t CancelCheck(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (!c.state.receipt.open) return kReceiptClosed;
  c.state.receipt = {};
  c.state.fn.pendingTags.clear();
  TMarkingModel(c.state.fn.marking).OnReceiptCancelled();  // the codes of its positions are dropped
  c.state.operationRegisters[reg::kOpCancelled]++;
  c.PrintLine("ЧЕК АННУЛИРОВАН", 2);
  c.EndDocument();
  return kOk;
}

// Cash paid into the drawer or taken out of it, in an open shift; no more
// out than the drawer holds.
template <bool Income>
std::uint8_t MoveCash(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  auto& cash = c.state.cashRegisters;
  const std::int64_t sum = in.Int("Summ1", -1);
  if (sum < 0 || sum > kMaxSum) return kBadParameter;
  if (c.Mode() != kModeShiftOpen) return c.state.receipt.open ? kReceiptIsOpen : kShiftNotOpen;
  if (!Income && sum > cash[reg::kCashInDrawer]) return kBadParameter;
  cash[reg::kCashInDrawer] += Income ? sum : -sum;
  cash[Income ? reg::kCashIncome : reg::kCashOutcome] += sum;
  c.state.operationRegisters[Income ? reg::kOpCashIncome : reg::kOpCashOutcome]++;
  c.PrintLine((Income ? "ВНЕСЕНИЕ " : "ВЫПЛАТА ") + Money(sum));
  return kOk;
}

std::uint8_t FNOperation(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  auto& receipt = c.state.receipt;
  const std::int64_t sign = in.Int("CheckType", 1);
  if (sign < 1 || sign > 4) return kBadParameter;
  TPosition p;
  p.name = in.Str("StringForPrinting");
  p.price = in.Int("Price", -1);
  const std::int64_t department = in.Int("Department", 1), tax = in.Int("Tax1");
  if (p.price < 0 || p.price > kMaxSum || department < 0 || department > 16 || tax < 0 || tax > kTaxRates)
    return kBadParameter;
  std::optional<std::int64_t> sum;
  if (in.Int("DivisionalQuantity")) {
    p.numerator = in.Int("Numerator");
    p.denominator = in.Int("Denominator");
    sum = FractionSum(p.price, p.numerator, p.denominator);
  } else {
    p.quantityMilli = QuantityMilliOf(in);
    if (p.quantityMilli > kMaxQuantityMilli) return kBadParameter;
    sum = MilliSum(p.price, p.quantityMilli);
  }
  if (!sum) return kBadParameter;
  p.sum = in.Int("Summ1Enabled") ? in.Int("Summ1", -1) : *sum;
  if (p.sum < 0 || p.sum > kMaxSum) return kBadParameter;
  p.tax = static_cast<int>(tax);
  p.taxSum = in.Int("TaxValueEnabled") ? in.Int("TaxValue", -1) : (tax ? TaxOf(p.tax, p.sum).value_or(0) : 0);
  if (p.taxSum < 0 || p.taxSum > p.sum) return kBadParameter;
  p.paymentTypeSign = static_cast<int>(in.Int("PaymentTypeSign"));
  p.paymentItemSign = static_cast<int>(in.Int("PaymentItemSign"));
  p.measureUnit = static_cast<int>(in.Int("MeasureUnit"));
  p.department = static_cast<int>(department);
  if (!receipt.open) {
    const int mode = c.Mode();
    if (mode == kModeShiftExpired) return kShiftOver24h;
    if (mode != kModeShiftOpen) return kShiftNotOpen;
    if (c.state.fn.openDocument != 0) return kFnWrongState;
    receipt = {};
    receipt.open = true;
    receipt.type = ReceiptTypeOfSign(static_cast<int>(sign));
    receipt.operatorNumber = OperatorOf(c, in);
    receipt.content.sign = static_cast<int>(sign);
  } else if (SignOfReceiptType(receipt.type) != sign) {
    return kNotInThisMode;  // one receipt, one kind of operation
  }
  if (receipt.total + p.sum > kMaxSum) return kBadParameter;
  receipt.total += p.sum;
  receipt.content.total = receipt.total;
  for (const std::string& line : PositionLines(p)) c.PrintLine(line);
  receipt.content.positions.push_back(std::move(p));
  // an accepted code goes with this position, with the requisites of the format registered
  if (const std::optional<TSoldCode> code = TMarkingModel(c.state.fn.marking).TakeCodeForPosition()) {
    std::vector<TTagRecord>& tags = receipt.content.positions.back().tags;
    for (TTagRecord& t : TMarkingModel::PositionRequisites(*code, FfdInForce(c.state.fn))) tags.push_back(std::move(t));
  }
  return kOk;
}

// Tag records for the open document, each of a tag the storage takes (nothing
// is kept when one is refused): a receipt (or a correction in
// preparation) keeps every record in order, repeats included; the
// registration reports keep the last value of each tag.
std::uint8_t FNSendTLV(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  auto& fn = c.state.fn;
  auto& receipt = c.state.receipt;
  if (fn.openDocument == 0 && !receipt.open) return kFnWrongState;
  const std::optional<std::vector<zel::TTlv>> records = TlvRecords(in);
  if (!records) return kFnBadParameter;
  const bool toReceipt = receipt.open || fn.openDocument == kCorrectionDocument;
  constexpr int kRegistrationReports[] = {1, 18, 19};  // FNCurrentDocument: registration, with and without FN replacement
  const bool toRegistration = std::find(std::begin(kRegistrationReports), std::end(kRegistrationReports), fn.openDocument) !=
                              std::end(kRegistrationReports);
  const ETagPlace place = toReceipt ? ETagPlace::Receipt : toRegistration ? ETagPlace::Registration : ETagPlace::OtherReport;
  for (const auto& r : *records) {
    if (r.Value.size() > 1024) return kFnTlvTooLarge;
    if (!TagRecordAccepted(r.Tag, std::string(r.Value.begin(), r.Value.end()))) return kFnBadRequisite;
    if (!TagAllowedIn(r.Tag, place)) return kFnForbiddenRequisite;
    if (r.Tag == kInternetSign && !c.IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  }
  for (const auto& r : *records) {
    std::string value(r.Value.begin(), r.Value.end());
    if (toReceipt)
      receipt.content.tags.push_back({r.Tag, std::move(value)});
    else
      fn.pendingTags[r.Tag] = std::move(value);
  }
  return kOk;
}

// Tag records for the receipt's last position.
std::uint8_t FNSendTLVOperation(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  auto& receipt = c.state.receipt;
  if (!receipt.open) return kReceiptClosed;
  if (receipt.content.positions.empty()) return kNotInThisMode;  // no position to attach them to
  const std::optional<std::vector<zel::TTlv>> records = TlvRecords(in);
  if (!records) return kFnBadParameter;
  for (const auto& r : *records) {
    if (r.Value.size() > 1024 || r.Tag == kInternetSign) return r.Tag == kInternetSign ? kFnBadParameter : kFnTlvTooLarge;
    if (!TagRecordAccepted(r.Tag, std::string(r.Value.begin(), r.Value.end()))) return kFnBadRequisite;
    if (!TagAllowedIn(r.Tag, ETagPlace::Position)) return kFnForbiddenRequisite;
  }
  auto& tags = receipt.content.positions.back().tags;
  for (const auto& r : *records) tags.push_back({r.Tag, std::string(r.Value.begin(), r.Value.end())});
  return kOk;
}

std::uint8_t CheckSubTotal(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (!c.state.receipt.open) return kReceiptClosed;
  out.Set("OperatorNumber", OperatorOf(c, in));
  out.Set("Summ1", c.state.receipt.total);
  return kOk;
}

std::uint8_t FNGetTagDescription(TOpContext&, const TFieldValues& in, TFieldValues& out) {
  const TTagInfo* info = FindTagInfo(static_cast<int>(in.Int("TagNumber", -1)));
  if (!info) return kFnNoData;
  out.Set("TagType", info->type);
  out.Set("TagValueLength", info->length);
  out.Set("TagDescription", std::string(info->name));
  return kOk;
}

// The closing commands differ in how many tax sums they carry.
template <int TaxRates>
std::uint8_t CloseCheck(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  return CloseWithPayments(c, in, out, TaxRates);
}

std::uint8_t RepeatDocument(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  if (c.state.receipt.open) return kReceiptIsOpen;
  const auto& documents = c.state.fn.documents;
  for (auto d = documents.rbegin(); d != documents.rend(); ++d)
    if (d->type == fndoc::kReceipt || d->type == kCorrectionReceiptDocument) {
      PrintReceipt(c, *d, true);
      out.Set("OperatorNumber", OperatorOf(c, in));
      return kOk;
    }
  return kFnNoData;
}

std::uint8_t FNOpenCheckCorrection(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const std::uint8_t r = OpenCheck(c, in, out);
  if (r != kOk) return r;
  c.state.receipt.content.correction = true;
  return kOk;
}

std::uint8_t FNBeginCorrectionReceipt(TOpContext& c, const TFieldValues&, TFieldValues&) {
  if (c.state.fn.phase != kFnFiscal) return kFnLifePhase;
  const int mode = c.Mode();
  if (mode == kModeReceiptOpen) return kReceiptIsOpen;
  if (mode == kModeShiftExpired) return kShiftOver24h;
  if (mode != kModeShiftOpen) return kShiftNotOpen;
  if (c.state.fn.openDocument != 0) return kFnWrongState;
  c.state.fn.openDocument = kCorrectionDocument;
  c.state.receipt.content = {};
  return kOk;
}

// The one-step correction commands differ in how many sums they carry.
template <int Sums>
std::uint8_t BuildCorrectionReceipt(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  return BuildCorrection(c, in, out, Sums);
}

}  // namespace

void AddReceiptsOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"OpenCheck", OpenCheck, Operator},
      {"CancelCheck", CancelCheck, Operator},
      {"SysAdminCancelCheck", CancelCheck, Admin},
      {"CashIncome", MoveCash<true>, Operator},
      {"CashOutcome", MoveCash<false>, Operator},
      {"FNOperation", FNOperation, Operator},
      {"FNSendTLV", FNSendTLV, Operator},
      {"FNSendTLVOperation", FNSendTLVOperation, Operator},
      {"CheckSubTotal", CheckSubTotal, Operator},
      {"FNGetTagDescription", FNGetTagDescription, Operator, kBusyExempt},
      {"FNCloseCheckEx", CloseCheck<6>, Operator},
      {"FNCloseCheckEx3", CloseCheck<10>, Operator},
      {"FNCloseCheckEx4", CloseCheck<12>, Operator},
      {"RepeatDocument", RepeatDocument, Operator},
      {"FNOpenCheckCorrection", FNOpenCheckCorrection, Operator},
      {"FNBeginCorrectionReceipt", FNBeginCorrectionReceipt, Operator},
      {"FNBuildCorrectionReceipt", BuildCorrectionReceipt<1>, Operator},
      {"FNBuildCorrectionReceipt2", BuildCorrectionReceipt<12>, Operator},
      {"FNBuildCorrectionReceipt3", BuildCorrectionReceipt<16>, Operator},
  });
}

}  // namespace zel::emu
