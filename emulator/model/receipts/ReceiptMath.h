#pragma once
// The register's arithmetic of a receipt.
//
// Rounding rule: a position's sum is price x quantity rounded to the nearest
// kopeck, halves away from zero; a fractional quantity n/d gives
// round(price x n / d) computed in integers (1/3 of 100.00 is 33.33, 2/3 is
// 66.67). A tax sum is computed on the position's sum the same way: for the
// rates that are parts of the sum (20/120, 10/110, 5/105, 7/107, 22/122, and
// the plain rates, which the register also takes as included in the price)
// it is sum x r / (100 + r); 0% and "no VAT" give 0.
#include <cstdint>
#include <optional>

namespace zel::emu {

// Sum of a position; nothing when it overflows or the fraction is bad
// (denominator 0, numerator 0 or above the denominator).
std::optional<std::int64_t> FractionSum(std::int64_t price, std::int64_t numerator, std::int64_t denominator);
std::optional<std::int64_t> MilliSum(std::int64_t price, std::int64_t quantityMilli);
// Tax sum of `sum` at rate 1..12; nothing for a rate outside 1..12.
std::optional<std::int64_t> TaxOf(int rate, std::int64_t sum);

}  // namespace zel::emu
