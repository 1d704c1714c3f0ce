/*
 * Checks the receipt's cashless payment blocks in order and returns the first error among the
 * enabled ones. Amount texts become kopecks through a locale-independent parse.
 */
#include "testbench/fn/Cashless.h"

#include <charconv>
#include <cmath>

#include "common/Text.h"
#include "common/Translate.h"

namespace zel {

std::optional<std::int64_t> CashlessKopecks(std::string_view text) {
  std::string t = Trim(text);
  for (char& c : t)
    if (c == ',') c = '.';
  // Signs are refused outright: "-5", "+5" and "-0" all give nothing.
  if (t.empty() || t[0] == '-' || t[0] == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  // The amount is rounded to the nearest kopeck: "1,256" becomes 1.256, then 125.6, then 126
  // kopecks.
  const double kopecks = std::round(v * 100.0);
  if (kopecks > static_cast<double>(kMaxCashlessKopecks)) return std::nullopt;
  return static_cast<std::int64_t>(kopecks);
}

std::string CashlessError(const std::vector<TCashlessBlock>& blocks) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const TCashlessBlock& b = blocks[i];
    if (!b.Enabled) continue;
    // Blocks are numbered by position from 1, so the third entry is "Оплата безналичными 3" even
    // when earlier blocks are disabled.
    const std::string name = "\"" + Tr("Оплата безналичными ") + std::to_string(i + 1) + "\"";
    if (!CashlessKopecks(b.Amount)) return Tr("Неверно указана сумма в блоке ") + name;
    const std::optional<std::int64_t> method = ParseInt(Trim(b.Method));
    // The method sign must parse as an integer within 0..255.
    if (!method || *method < 0 || *method > 255)
      return Tr("Признак способа оплаты в блоке ") + name + Tr(" имеет недопустимое значение. [0..255]");
    if (Trim(b.Ids).empty()) return Tr("Не указан идентификатор оплаты в блоке ") + name;
  }
  return {};
}

}  // namespace zel
