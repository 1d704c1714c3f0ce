#pragma once
// The tag types the tag page offers, which inputs each one takes, and the
// conversions of its integer and binary inputs. Texts are message ids.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The integer input of a tag of this type: byte 0..255, 16-bit 0..65535,
// 32-bit and every other type 0..2^32-1; nothing for a text out of range or not a number.
std::optional<std::int64_t> TagIntValue(int code, std::string_view text);

// The binary input: the text as a 64-bit number written in `length` bytes,
// little-endian; empty for a length outside 1..8. Nothing when the text is not a number.
std::optional<std::string> TagBinValue(std::string_view text, std::int64_t length);

}  // namespace zel
