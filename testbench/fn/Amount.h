#pragma once
// Money amounts typed by the user and amounts shown to the user.
#include <string>
#include <string_view>

namespace zel {

// The largest amount a field accepts (the device keeps five-byte kopecks).
inline constexpr double kMaxSumm = 10995116277.0;

enum class EAmountText { Ok, NotNumber, OutOfRange };

// Reads an amount typed by the user: blanks are ignored and "," is taken as
// the decimal point ("1 234,567" gives 1234.57). A finite number in
// 0..kMaxSumm is Ok and comes back rounded to kopecks; `value` is left alone
// otherwise.
EAmountText ReadAmount(std::string_view text, double& value);

// With pointPosition: two decimals with the given separator; without: the
// whole part only, cut toward zero (13.99 gives "13").
std::string AmountToStr(double value, bool pointPosition, char decimalSeparator = '.');

}  // namespace zel
