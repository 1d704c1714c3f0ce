#pragma once
// Plain text helpers: blanks at the ends, lines, whole-text integers, UTF-8 characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The text without blanks and control characters (bytes up to ' ') at the ends.
std::string Trim(std::string_view text);
std::string TrimRight(std::string_view text);

// Lines of a text; CR, LF and CR LF each end a line, a final line needs no
// ending ("ab\n\n" is "ab" and "").
std::vector<std::string> SplitLines(std::string_view text);

// True for one or more ASCII digits and nothing else.
bool IsDigits(std::string_view text);
// The whole text as a decimal integer with an optional sign; nothing for an
// empty text, any other character (blanks too) or a value outside 64 bits.
std::optional<std::int64_t> ParseInt(std::string_view text);

// The code point as UTF-8 (one to four bytes).
void AppendUtf8(std::string& out, char32_t codePoint);
// Characters (code points) in UTF-8 text: continuation bytes are not counted.
std::size_t Utf8Length(std::string_view text);
// Byte offset of the character with the 0-based index `chars`; the size when
// the text is shorter.
std::size_t Utf8Offset(std::string_view text, std::size_t chars);
// The first `chars` characters of UTF-8 text, never cut inside one.
std::string Utf8Left(std::string_view text, std::size_t chars);
// The text followed by blanks up to `width` characters; never cut.
std::string PadRight(std::string_view text, std::size_t width);

}  // namespace zel
