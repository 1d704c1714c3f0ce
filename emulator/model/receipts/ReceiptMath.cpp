#include "emulator/model/receipts/ReceiptMath.h"

namespace zel::emu {
namespace {

constexpr std::int64_t kLimit = 99999999999LL;

// a x b / c, halves away from zero, for non-negative a, b and positive c in range.
std::optional<std::int64_t> MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
  const __int128 p = static_cast<__int128>(a) * b;
  const __int128 q = (2 * p + c) / (2 * c);
  if (q > kLimit) return std::nullopt;
  return static_cast<std::int64_t>(q);
}

// Percent of each rate 1..12 (included in the sum); 0 where no tax is due.
constexpr int kPercent[] = {20, 10, 0, 0, 20, 10, 5, 7, 5, 7, 22, 22};

}  // namespace

std::optional<std::int64_t> FractionSum(std::int64_t price, std::int64_t numerator, std::int64_t denominator) {
  if (price < 0 || denominator <= 0 || numerator <= 0 || numerator > denominator) return std::nullopt;
  return MulDivRound(price, numerator, denominator);
}

std::optional<std::int64_t> MilliSum(std::int64_t price, std::int64_t quantityMilli) {
  if (price < 0 || quantityMilli <= 0) return std::nullopt;
  return MulDivRound(price, quantityMilli, 1000);
}

std::optional<std::int64_t> TaxOf(int rate, std::int64_t sum) {
  if (rate < 1 || rate > 12 || sum < 0) return std::nullopt;
  const int r = kPercent[rate - 1];
  return r == 0 ? 0 : MulDivRound(sum, r, 100 + r).value_or(0);
}

}  // namespace zel::emu
