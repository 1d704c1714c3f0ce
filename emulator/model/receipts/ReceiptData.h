#pragma once
// What a receipt holds while it is built and, once closed, inside its fiscal
// document: positions with their attributes and tags, the document's own tags
// in the order they came, payments, taxes and correction data.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::emu {

// One tag record as it came: number and raw value (an STLV keeps its children encoded).
struct TTagRecord {
  int tag = 0;
  std::string value;
  bool operator==(const TTagRecord&) const = default;
};

struct TPosition {
  std::string name;
  std::int64_t price = 0;          // kopecks
  std::int64_t quantityMilli = 0;  // thousandths; 0 for a fractional quantity
  std::int64_t numerator = 0, denominator = 0;  // fractional quantity, both 0 otherwise
  std::int64_t sum = 0;            // kopecks
  int tax = 0;                     // rate 1..12
  std::int64_t taxSum = 0;         // kopecks
  int paymentTypeSign = 0, paymentItemSign = 0, department = 0, measureUnit = 0;
  std::vector<TTagRecord> tags;    // tags sent for this position, in order
  bool operator==(const TPosition&) const = default;
};

inline constexpr int kTaxRates = 12;
inline constexpr int kPaymentKinds = 16;

struct TReceiptContent {
  int sign = 0;                    // 1 sale, 2 sale return, 3 purchase, 4 purchase return
  bool correction = false;
  std::vector<TPosition> positions;
  std::vector<TTagRecord> tags;    // document tags, in order
  std::array<std::int64_t, kPaymentKinds> payments{};  // Summ1..Summ16 as confirmed
  std::array<std::int64_t, kTaxRates> taxes{};         // tax sums by rate 1..12
  std::int64_t total = 0, change = 0, rounding = 0;
  int taxType = 0;
  int correctionType = 0;          // corrections: 0 self-made, 1 by order
  int number = 0;                  // receipt number in the shift, set at closing
  bool operator==(const TReceiptContent&) const = default;
};

// Text form for the state file (one line per part, fields separated by tabs,
// text values hex-encoded); Parse throws std::runtime_error on a bad text.
std::string ReceiptContentText(const TReceiptContent& c);
TReceiptContent ParseReceiptContent(const std::string& text);

}  // namespace zel::emu
