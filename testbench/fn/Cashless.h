#pragma once
// The cashless payment blocks of a receipt (structure 1234 holding one 1235
// per payment): checking what the user typed and the amount in kopecks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct TCashlessBlock {
  bool Enabled = false;
  std::string Amount;   // roubles, "." or "," before the kopecks
  std::string Method;   // payment method sign, 0..255
  std::string Ids;      // payment identifiers, not blank
  std::string Details;  // additional details
};

// The largest amount tag 1082 holds: six bytes of kopecks.
inline constexpr std::int64_t kMaxCashlessKopecks = (std::int64_t{1} << 48) - 1;

// Kopecks of an amount text, the same in every locale; nothing for a text that
// is not a non-negative number or is above kMaxCashlessKopecks.
std::optional<std::int64_t> CashlessKopecks(std::string_view text);

// The message of the first enabled block (in order) that is wrong, empty when
// all are right. The block's name is "Оплата безналичными N" (translated).
std::string CashlessError(const std::vector<TCashlessBlock>& blocks);

}  // namespace zel
