/*
 * Converts between integers and little-endian byte runs of 1 to 8 bytes, sets and tests single
 * bits and rounds to a step; bad arguments give 0, false, an empty result or an unchanged value
 * rather than an error.
 */
#include "common/BinUtils.h"

#include <cmath>

namespace zel {

namespace {
template <typename Data>
std::int64_t LittleEndian(const Data& data, int index, int count) {
  if (index < 1 || count < 1 || count > 8) return 0;
  const std::size_t start = static_cast<std::size_t>(index) - 1;
  // Written as count > size - start so the check cannot overflow; for example data 34 12 at index
  // 1 with count 2 gives 0x1234 = 4660.
  if (start >= data.size() || static_cast<std::size_t>(count) > data.size() - start) return 0;
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<std::uint8_t>(data[start + static_cast<std::size_t>(i)]);
  return static_cast<std::int64_t>(value);
}
}  // namespace

std::int64_t BinToInt(const Bytes& data, int index, int count) { return LittleEndian(data, index, count); }
std::int64_t BinToInt(std::string_view data, int index, int count) { return LittleEndian(data, index, count); }

Bytes IntToBin(std::int64_t value, int count) {
  if (count < 1 || count > 8) return {};
  Bytes out(static_cast<std::size_t>(count));
  auto bits = static_cast<std::uint64_t>(value);
  for (auto& b : out) {
    b = static_cast<std::uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
  return out;
}

void SetBit(std::uint8_t& value, int bit) {
  if (bit >= 0 && bit < 8) value = static_cast<std::uint8_t>(value | (1u << bit));
}

bool TestBit(std::int64_t value, int bit) {
  if (bit < 0 || bit > 63) return false;
  return ((static_cast<std::uint64_t>(value) >> bit) & 1u) != 0;
}

double ExRound(double value, double step) {
  if (step == 0 || !std::isfinite(step) || !std::isfinite(value)) return value;
  const double sign = value < 0 ? -1.0 : 1.0;
  const double q = std::trunc((value + sign * 0.00001) / step);
  // The 0.00001 nudge and the 0.49999 threshold send a remainder at or just under a half away from
  // zero: 2.5 with step 1 gives q 2 and remainder 0.5, so 3; -2.5 gives -3; 2.499995 also gives 3.
  if (std::fabs(value / step - q) > 0.49999) return step * (q + sign);
  return step * q;
}

}  // namespace zel
