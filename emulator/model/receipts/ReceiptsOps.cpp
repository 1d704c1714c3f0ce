// Positions of a receipt, tags sent to the receipt or its current position,
// the subtotal and the register's tag dictionary.
#include <cmath>

#include "catalogue/Cp1251.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/marking/MarkingModel.h"
#include "emulator/model/receipts/ReceiptMath.h"
#include "emulator/model/receipts/ReceiptText.h"
#include "emulator/model/receipts/TagDictionary.h"

namespace zel::emu {
namespace {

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

}  // namespace

std::uint8_t TDeviceModel::FNOperation(const TFieldValues& in, TFieldValues&) {
  const int op = OperatorOf(in.Int("Password", -1));
  if (op == 0) return kWrongPassword;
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
  if (!s_.receipt.open) {
    const int mode = ModeLocked();
    if (mode == kModeShiftExpired) return kShiftOver24h;
    if (mode != kModeShiftOpen) return kShiftNotOpen;
    if (s_.fn.openDocument != 0) return kFnWrongState;
    s_.receipt = {};
    s_.receipt.open = true;
    s_.receipt.type = ReceiptTypeOfSign(static_cast<int>(sign));
    s_.receipt.operatorNumber = op;
    s_.receipt.content.sign = static_cast<int>(sign);
  } else if (SignOfReceiptType(s_.receipt.type) != sign) {
    return kNotInThisMode;  // one receipt, one kind of operation
  }
  if (s_.receipt.total + p.sum > kMaxSum) return kBadParameter;
  s_.receipt.total += p.sum;
  s_.receipt.content.total = s_.receipt.total;
  for (const std::string& line : PositionLines(p)) PrintLine(line);
  s_.receipt.content.positions.push_back(std::move(p));
  TMarkingModel(s_.fn.marking).TakeCodeForPosition();  // marking: an accepted code goes with this position
  return kOk;
}

// Tag records for the open document: a receipt (or a correction in
// preparation) keeps every record in order, repeats included; the
// registration reports keep the last value of each tag.
std::uint8_t TDeviceModel::FNSendTLV(const TFieldValues& in, TFieldValues&) {
  const std::int64_t password = in.Int("Password", -1);
  if (OperatorOf(password) == 0) return kWrongPassword;
  if (s_.fn.openDocument == 0 && !s_.receipt.open) return kFnWrongState;
  std::vector<zel::TTlv> records;
  try {
    records = zel::DecodeTlvList(in.Bin("TLVData"));
  } catch (const zel::ECodecError&) {
    return kFnBadParameter;
  }
  if (records.empty()) return kFnBadParameter;
  for (const auto& r : records) {
    if (r.Value.size() > 1024) return kFnTlvTooLarge;
    if (r.Tag == kInternetSign && !IsAdmin(password)) return kWrongPassword;
  }
  const bool receipt = s_.receipt.open || s_.fn.openDocument == kCorrectionDocument;
  for (const auto& r : records) {
    std::string value(r.Value.begin(), r.Value.end());
    if (receipt)
      s_.receipt.content.tags.push_back({r.Tag, std::move(value)});
    else
      s_.fn.pendingTags[r.Tag] = std::move(value);
  }
  return kOk;
}

// Tag records for the receipt's last position.
std::uint8_t TDeviceModel::FNSendTLVOperation(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (!s_.receipt.open) return kReceiptClosed;
  if (s_.receipt.content.positions.empty()) return kNotInThisMode;  // no position to attach them to
  std::vector<zel::TTlv> records;
  try {
    records = zel::DecodeTlvList(in.Bin("TLVData"));
  } catch (const zel::ECodecError&) {
    return kFnBadParameter;
  }
  if (records.empty()) return kFnBadParameter;
  for (const auto& r : records)
    if (r.Value.size() > 1024 || r.Tag == kInternetSign) return r.Tag == kInternetSign ? kFnBadParameter : kFnTlvTooLarge;
  auto& tags = s_.receipt.content.positions.back().tags;
  for (const auto& r : records) tags.push_back({r.Tag, std::string(r.Value.begin(), r.Value.end())});
  return kOk;
}

std::uint8_t TDeviceModel::CheckSubTotal(const TFieldValues& in, TFieldValues& out) {
  const int op = OperatorOf(in.Int("Password", -1));
  if (op == 0) return kWrongPassword;
  if (!s_.receipt.open) return kReceiptClosed;
  out.Set("OperatorNumber", op);
  out.Set("Summ1", s_.receipt.total);
  return kOk;
}

std::uint8_t TDeviceModel::FNGetTagDescription(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const TTagInfo* info = FindTagInfo(static_cast<int>(in.Int("TagNumber", -1)));
  if (!info) return kFnNoData;
  out.Set("TagType", info->type);
  out.Set("TagValueLength", info->length);
  out.Set("TagDescription", std::string(info->name));
  return kOk;
}

// This file's rows of the operation table (closing and corrections: ReceiptClose.cpp, ModelCorrection.cpp).
void TDeviceModel::AddSaleOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"FNOperation", &M::FNOperation, false},
      {"FNSendTLV", &M::FNSendTLV, false},
      {"FNSendTLVOperation", &M::FNSendTLVOperation, false},
      {"CheckSubTotal", &M::CheckSubTotal, false},
      {"FNGetTagDescription", &M::FNGetTagDescription, true},
      {"FNCloseCheckEx", &M::FNCloseCheckEx, false},
      {"FNCloseCheckEx3", &M::FNCloseCheckEx3, false},
      {"FNCloseCheckEx4", &M::FNCloseCheckEx4, false},
      {"RepeatDocument", &M::RepeatDocument, false},
  });
}

}  // namespace zel::emu
