#pragma once
// The tag types the tag page offers, which inputs each one takes, and the
// range of its integer input and the bytes of its binary one. Texts are message ids.
#include <cstdint>
#include <span>
#include <string>

namespace zel {

enum ETagInput : unsigned {
  kTagInputInt = 1,
  kTagInputStr = 2,
  kTagInputFvln = 4,
  kTagInputBin = 8,
  kTagInputLength = 16,
  kTagInputDateTime = 32,
};

struct TTagTypeEntry {
  const char* Text;
  int Code;         // TagType
  unsigned Inputs;  // ETagInput bits
};

extern const std::span<const TTagTypeEntry> kTagTypes;

// Index of the entry with this TagType, -1 when the list has none.
int TagTypeIndex(int code);

// The largest integer input of a tag of this type: byte 255, 16-bit 65535,
// 32-bit and every other type 2^32-1 (the smallest is 0).
std::int64_t TagIntMax(int code);

// The binary input: the number written in `length` bytes, little-endian;
// empty for a length outside 1..8.
std::string TagBinValue(std::int64_t value, std::int64_t length);

}  // namespace zel
