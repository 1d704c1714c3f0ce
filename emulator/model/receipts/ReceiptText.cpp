/*
 * Shared receipt helpers: mapping between the two numberings of a receipt's kind, grouping
 * positions by VAT rate, and formatting kopecks and positions as printed text.
 */
#include "emulator/model/receipts/ReceiptText.h"

namespace zel::emu {

// Sign 1 maps to 0, 2 to 2, 3 to 1, and anything else to 3; SignOfReceiptType reverses this for
// types 0..3.
int ReceiptTypeOfSign(int sign) { return sign == 1 ? 0 : sign == 2 ? 2 : sign == 3 ? 1 : 3; }
int SignOfReceiptType(int type) { return type == 0 ? 1 : type == 2 ? 2 : type == 1 ? 3 : 4; }

int RateOf(const TPosition& p) { return p.tax >= 1 && p.tax <= kTaxRates ? p.tax : kNoVatRate; }

bool RateUsed(const TReceiptContent& c, int rate) {
  for (const TPosition& p : c.positions)
    if (RateOf(p) == rate) return true;
  return false;
}

std::int64_t PositionsSumAt(const TReceiptContent& c, int rate) {
  std::int64_t sum = 0;
  for (const TPosition& p : c.positions) sum += RateOf(p) == rate ? p.sum : 0;
  return sum;
}

std::string Money(std::int64_t kopecks) {
  const char* sign = kopecks < 0 ? "-" : "";
  if (kopecks < 0) kopecks = -kopecks;
  const std::string k = std::to_string(kopecks % 100);
  return sign + std::to_string(kopecks / 100) + "." + (k.size() < 2 ? "0" + k : k);
}

std::vector<std::string> PositionLines(const TPosition& p) {
  std::string quantity;
  if (p.denominator) {
    quantity = std::to_string(p.numerator) + "/" + std::to_string(p.denominator);
  } else {
    // Adding 1000 and dropping the first digit pads to three places: 2500 gives 2.500, and 7 gives
    // 0.007.
    const std::string milli = std::to_string(1000 + p.quantityMilli % 1000).substr(1);
    quantity = std::to_string(p.quantityMilli / 1000) + "." + milli;
  }
  return {p.name, quantity + " X " + Money(p.price) + " = " + Money(p.sum)};
}

}  // namespace zel::emu
