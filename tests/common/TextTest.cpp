// Trim, lines, whole-text integers and UTF-8 characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "common/Text.h"

namespace zel {
namespace {

TEST(Text, TrimDropsBlanksAndControlCharactersAtTheEnds) {
  // NUL and 0x1F count as control characters and are trimmed, so TrimRight keeps only the leading
  // NUL of that case; bytes of multi-byte characters are never trimmed, so the no-break space C2
  // A0 stays.
  const struct {
    std::string text, both, right;
  } cases[] = {
      {"  a b \t\r\n", "a b", "  a b"},
      {"", "", ""},
      {" \t\r\n\v\f", "", ""},
      {std::string("\0x\x1F", 3), "x", std::string("\0x", 2)},
      {"№ 5 ", "№ 5", "№ 5"},  // bytes of UTF-8 characters are never blanks
      {"\xC2\xA0", "\xC2\xA0", "\xC2\xA0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.text), c.both) << c.text;
    EXPECT_EQ(TrimRight(c.text), c.right) << c.text;
  }
}

TEST(Text, SplitLinesEndsALineAtCrLfOrCrLf) {
  // A line ends at CRLF, a lone CR or a lone LF; a final terminator adds no empty line, two
  // terminators in a row do, and empty text gives no lines at all.
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\nb\r\n", {"a", "", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(Text, ParseIntTakesTheWholeTextOrNothing) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  // Only a whole-text decimal number with at most one sign is accepted: no blanks, hex prefix or
  // fraction. Leading zeros are fine; the exact int64 limits parse, and one past either end gives
  // no value instead of wrapping.
  const struct {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"0", 0},       {"42", 42},    {"-7", -7},    {"+7", 7},          {"007", 7},
      {"9223372036854775807", kMax}, {"-9223372036854775808", kMin},
      {"", {}},       {"+", {}},     {"-", {}},     {" 1", {}},         {"1 ", {}},
      {"1x", {}},     {"0x10", {}},  {"1.0", {}},   {"+-1", {}},        {"--1", {}},
      {"++1", {}},    {"9223372036854775808", {}},  {"-9223372036854775809", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Text, IsDigitsWantsOnlyAsciiDigits) {
  // IsDigits checks bytes only and has no length limit, so a 23-digit number passes even though
  // ParseInt rejects one that long; the Arabic-Indic digit is not ASCII and fails.
  for (const char* text : {"0", "007", "12345678901234567890123"}) EXPECT_TRUE(IsDigits(text)) << text;
  for (const char* text : {"", "+7", "-7", " 1", "1 ", "1a", "١"}) EXPECT_FALSE(IsDigits(text)) << text;
}

TEST(Text, AppendUtf8WritesOneToFourBytes) {
  const struct {
    char32_t codePoint;
    const char* utf8;
  } cases[] = {
      {U'A', "A"},           {0x7F, "\x7F"},          {0x80, "\xC2\x80"},         {U'я', "я"},
      {0x7FF, "\xDF\xBF"},   {0x800, "\xE0\xA0\x80"}, {U'€', "€"},               {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},                  {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  // Utf8Length counts characters, not bytes: 'x' plus the appended code point gives 2 whatever the
  // byte count, which shows that each encoding is one well-formed character.
  for (const auto& c : cases) {
    std::string out = "x";
    AppendUtf8(out, c.codePoint);
    EXPECT_EQ(out, std::string("x") + c.utf8) << std::hex << static_cast<std::uint32_t>(c.codePoint);
    EXPECT_EQ(Utf8Length(out), 2u) << std::hex << static_cast<std::uint32_t>(c.codePoint);
  }
}

TEST(Text, CharactersAreCountedAndCutWhole) {
  EXPECT_EQ(Utf8Length("Номер ФН"), 8u);
  EXPECT_EQ(Utf8Length(""), 0u);
  // Utf8Offset maps a character index to a byte offset: я takes 2 bytes, a takes 1 and € takes 3,
  // so indexes 0 to 3 give 0, 2, 3 and 6, and larger indexes stop at the size.
  EXPECT_EQ(Utf8Offset("яa€", 0), 0u);
  EXPECT_EQ(Utf8Offset("яa€", 1), 2u);
  EXPECT_EQ(Utf8Offset("яa€", 2), 3u);
  EXPECT_EQ(Utf8Offset("яa€", 3), 6u);  // past the last character: the size
  EXPECT_EQ(Utf8Offset("яa€", 9), 6u);
  // Utf8Left and PadRight also count characters: "ФН" is four bytes but two characters, so padding
  // to 4 adds two spaces, and text that is already longer is left uncut.
  EXPECT_EQ(Utf8Left("Привет", 4), "Прив");
  EXPECT_EQ(Utf8Left("Привет", 0), "");
  EXPECT_EQ(Utf8Left("ab", 5), "ab");
  EXPECT_EQ(PadRight("ФН", 4), "ФН  ");
  EXPECT_EQ(PadRight("Номер", 3), "Номер");
}

}  // namespace
}  // namespace zel
