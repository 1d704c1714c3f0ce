/*
 * Check-digit arithmetic for taxpayer numbers and registration numbers. IsValidINN recomputes the
 * digits with INNCheckDigit, and IsValidRNM rebuilds the whole number with MakeRNM from its first
 * ten characters.
 */
#include "wizard/flow/core/RegChecks.h"

#include <cstdio>

#include "common/Crc.h"
#include "common/Text.h"

namespace zel::wiz {

namespace {
std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}
}  // namespace

int INNCheckDigit(int n, const std::string& text) {
  static constexpr int kWeights[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
  if (n < 10 || n > 12 || text.size() < static_cast<std::size_t>(n - 1)) return -1;
  // For n = 10 the weights start at 2, so "1000000000" sums to 1*2 = 2 and "1000000002" is a valid
  // 10-digit INN. For n = 12 all eleven weights are used.
  const int first = 12 - n;  // the last n-1 weights of the list
  int sum = 0;
  for (int i = 0; i < n - 1; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return -1;
    sum += (c - '0') * kWeights[first + i];
  }
  return sum % 11 % 10;
}

bool IsValidINN(const std::string& text) {
  if (!IsDigits(text)) return false;
  if (text.size() == 10) return text[9] - '0' == INNCheckDigit(10, text);
  // The 12th digit is computed over the first eleven, including the 11th check digit itself.
  if (text.size() == 12) return text[10] - '0' == INNCheckDigit(11, text) && text[11] - '0' == INNCheckDigit(12, text);
  return false;
}

std::string MakeRNM(const std::string& number, const std::string& inn, const std::string& serial) {
  const std::string head = PadLeft(number, 10);
  const std::string joined = head + PadLeft(inn, 12) + PadLeft(serial, 20);
  const std::uint16_t crc = Crc16CcittFalse(reinterpret_cast<const std::uint8_t*>(joined.data()), joined.size());
  char digits[8];
  // A 16-bit CRC is at most 65535, so the six digits always start with a zero. A number of ten
  // digits or fewer therefore gives a 16-character RNM.
  std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(crc));
  return head + digits;
}

bool IsValidRNM(const std::string& rnm, const std::string& inn, const std::string& serial) {
  if (rnm.size() < 10) return false;
  return MakeRNM(rnm.substr(0, 10), inn, serial) == rnm;
}

}  // namespace zel::wiz
