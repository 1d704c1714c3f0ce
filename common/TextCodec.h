#pragma once
// Text codecs: UTF-8, the text every program holds, and the register's one-byte
// code pages, Windows-1251 (the wire, files of a retail chain's systems) and
// 866 (FN notifications, the network monitor). Bytes below 0x80 are ASCII in
// both code pages and pass unchanged.
//
// Every conversion takes a mode:
//   Strict  refuses: malformed UTF-8, a byte the code page leaves unassigned
//           (0x98 in Windows-1251) or a character the code page cannot hold
//           throws ETextEncoding, and nothing is converted;
//   Lenient replaces: each byte that does not begin a well-formed UTF-8
//           sequence decodes to U+FFFD and decoding goes on at the next byte;
//           a character a code page cannot hold (U+FFFD included) is written
//           as '?', and an unassigned byte reads as '?'.
// Well-formed UTF-8 is the shortest form of a code point up to U+10FFFF that is
// not a surrogate: overlong forms, encoded surrogates, lead bytes F5..FF and
// sequences cut short are malformed.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zel {

enum class ECodecMode { Strict, Lenient };
enum class ECodePage { Cp1251, Cp866 };

// Strict mode's refusal; the text says what was refused.
class ETextEncoding : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr char32_t kReplacementChar = 0xFFFD;

// The code point that starts at byte `pos` of utf8; `pos` moves past it. A byte
// that does not begin a well-formed sequence throws (Strict), or gives
// kReplacementChar and moves `pos` past that one byte (Lenient).
// Precondition: pos < utf8.size().
char32_t DecodeUtf8(std::string_view utf8, std::size_t& pos, ECodecMode mode);
std::u32string Utf8ToUtf32(std::string_view utf8, ECodecMode mode);
// UTF-8 of code points; a surrogate or a value above U+10FFFF, which UTF-8
// cannot carry, is written as U+FFFD.
std::string Utf32ToUtf8(std::u32string_view text);
// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Code page bytes of UTF-8 text. Strict names each character it refuses once.
std::string Utf8ToCodePage(std::string_view utf8, ECodePage page, ECodecMode mode);
// UTF-8 text of code page bytes.
std::string CodePageToUtf8(std::string_view bytes, ECodePage page, ECodecMode mode);

inline std::string Utf8ToCp1251(std::string_view utf8, ECodecMode mode) {
  return Utf8ToCodePage(utf8, ECodePage::Cp1251, mode);
}
inline std::string Cp1251ToUtf8(std::string_view bytes, ECodecMode mode) {
  return CodePageToUtf8(bytes, ECodePage::Cp1251, mode);
}
inline std::string Utf8ToCp866(std::string_view utf8, ECodecMode mode) {
  return Utf8ToCodePage(utf8, ECodePage::Cp866, mode);
}
// Every byte of code page 866 is assigned: its pseudo-graphics keep their shapes.
inline std::string Cp866ToUtf8(std::string_view bytes, ECodecMode mode) {
  return CodePageToUtf8(bytes, ECodePage::Cp866, mode);
}

}  // namespace zel
