/*
 * Turns flags, empty identifiers and widths into display text. The fixed words go through LibTr,
 * while a non-empty given text is returned as it is, untranslated.
 */
#include "common/TextUtils.h"

#include "common/BinUtils.h"
#include "common/Text.h"
#include "common/Translate.h"

namespace zel {

namespace {
std::string OrDefault(std::string_view text, const char* whenEmpty) {
  return text.empty() ? LibTr(whenEmpty) : std::string(text);
}
}  // namespace

std::string BoolToYesNo(bool flag) { return flag ? LibTr("[да]") : LibTr("[нет]"); }
std::string GetBitStr(std::int64_t value, int bit) { return BoolToYesNo(TestBit(value, bit)); }

std::string GetINN(std::string_view inn) { return OrDefault(inn, "не задан"); }
std::string GetRNM(std::string_view rnm) { return OrDefault(rnm, "не задан"); }
std::string GetSerialNumber(std::string_view serialNumber) { return OrDefault(serialNumber, "не введен"); }

std::string AddLeadingZeros(std::string_view s, int n) {
  if (n <= 0) return {};
  const auto width = static_cast<std::size_t>(n);
  const std::size_t length = Utf8Length(s);
  // Counts characters, not bytes: ("42", 5) gives "00042", ("123456", 3) gives "123", and n <= 0
  // gives empty text.
  if (length < width) return std::string(width - length, '0') + std::string(s);
  return Utf8Left(s, width);
}

}  // namespace zel
