/*
 * Holds the tag page's list of types with the inputs each one enables, finds entries by TagType
 * code, gives the integer limit of a type, and turns an integer into its little-endian bytes.
 */
#include "testbench/fn/TagTypes.h"

#include "common/Text.h"

namespace zel {
namespace {

// The order here is the page's order, not code order (11 sits after 3), so a list position has to
// be found with TagTypeIndex, never taken as a code.
constexpr TTagTypeEntry kTagTypesData[] = {
    {"0. Тип Byte", 0, kTagInputInt},
    {"1. Тип Uint16", 1, kTagInputInt},
    {"2. Тип UInt32", 2, kTagInputInt},
    {"3. Тип VLN", 3, kTagInputBin | kTagInputLength},
    {"11. Тип FVLN", 11, kTagInputFvln | kTagInputLength},
    {"5. Тип \"битовое поле\"", 5, kTagInputBin | kTagInputLength},
    {"6. Тип UnixTime\"", 6, kTagInputDateTime},
    {"7. Тип \"строка\"\"", 7, kTagInputStr},
    {"8. Тип STLV", 8, 0},
    {"9. Тип ByteArray", 9, 0},
};

}  // namespace

const std::span<const TTagTypeEntry> kTagTypes = kTagTypesData;

int TagTypeIndex(int code) {
  for (std::size_t i = 0; i < kTagTypes.size(); ++i)
    if (kTagTypes[i].Code == code) return static_cast<int>(i);
  return -1;
}

// Code 0 is one byte and code 1 two bytes; every other code, non-integer types included, gets the
// 32-bit limit.
std::int64_t TagIntMax(int code) { return code == 0 ? 0xFF : code == 1 ? 0xFFFF : 0xFFFFFFFFLL; }

std::string TagBinValue(std::int64_t value, std::int64_t length) {
  if (length < 1 || length > 8) return std::string();
  std::string out;
  // Byte i holds bits 8i..8i+7 of the value: value 0x0102 with length 3 gives the bytes 02 01 00.
  for (std::int64_t i = 0; i < length; ++i) out.push_back(static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i)));
  return out;
}

}  // namespace zel
