/*
 * Builds a registration number: the three texts are padded or cut to fixed widths, and a CRC-16 of
 * all of them is appended to the padded number.
 */
#include "testbench/fn/Rnm.h"

#include <cstdio>

#include "common/Crc.h"

namespace zel {
namespace {

std::string Fixed(std::string_view text, std::size_t width) {
  // A cut keeps the leading characters; "123" at width 10 becomes "0000000123".
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), '0') + std::string(text);
}

}  // namespace

std::string GenerateRNM(std::string_view number, std::string_view inn, std::string_view serial) {
  const std::string n = Fixed(number, 10);
  const std::string all = n + Fixed(inn, 12) + Fixed(serial, 20);
  const std::uint16_t crc = Crc16CcittFalse(reinterpret_cast<const std::uint8_t*>(all.data()), all.size());
  char digits[8];
  // The CRC is at most 65535, so six digits always hold it and always start with at least one
  // zero.
  std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(crc));
  return n + digits;
}

}  // namespace zel
