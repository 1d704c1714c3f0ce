// The text codecs: UTF-8 decoding at its edges, both code pages byte by byte
// against glibc's converter, and what each mode does with text it cannot take.
#include <gtest/gtest.h>

#include <functional>

#include "common/TextCodec.h"
#include "common/Translate.h"
#include "tests/support/Iconv.h"

namespace zel {
namespace {

// Strict mode throws ETextEncoding at the first byte or character it cannot take; lenient mode
// writes a substitute (U+FFFD or '?') and carries on.
constexpr ECodecMode kStrict = ECodecMode::Strict;
constexpr ECodecMode kLenient = ECodecMode::Lenient;

// Runs a conversion that is expected to fail and returns the ETextEncoding message so its exact
// wording can be compared; any other exception type propagates and fails the test.
std::string Refusal(const std::function<void()>& convert) {
  try {
    convert();
  } catch (const ETextEncoding& e) {
    return e.what();
  }
  return "(nothing refused)";
}

TEST(Utf8, DecodesEveryLengthUpToItsBounds) {
  // Each code point sits at an edge of a UTF-8 length (0x7F/0x80, 0x7FF/0x800, 0xFFFF/0x10000) or
  // on either side of the surrogate gap, plus the highest code point, 0x10FFFF.
  const struct {
    const char* Utf8;
    char32_t CodePoint;
  } cases[] = {
      {"\x7F", 0x7F},           {"\xC2\x80", 0x80},           {"\xDF\xBF", 0x7FF},          {"\xE0\xA0\x80", 0x800},
      {"\xED\x9F\xBF", 0xD7FF}, {"\xEE\x80\x80", 0xE000},     {"\xEF\xBF\xBD", 0xFFFD},     {"\xEF\xBF\xBF", 0xFFFF},
      {"\xF0\x90\x80\x80", 0x10000},                          {"\xF4\x8F\xBF\xBF", 0x10FFFF}, {"я", 0x044F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Utf8);
    // The 'a' and 'b' around the sequence show that the decoder takes exactly its bytes and
    // nothing after them.
    const std::string text = std::string("a") + c.Utf8 + "b";
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(Utf8ToUtf32(text, kStrict), (std::u32string{U'a', c.CodePoint, U'b'}));
    EXPECT_EQ(Utf32ToUtf8(Utf8ToUtf32(text, kStrict)), text);
  }
  // DecodeUtf8 reads one character at pos and moves pos past it: '€' is three bytes, so pos goes
  // from 1 to 4.
  std::size_t pos = 1;
  EXPECT_EQ(DecodeUtf8("a€b", pos, kStrict), U'€');
  EXPECT_EQ(pos, 4u);
  // An embedded NUL is an ordinary one-byte character, not an end of text; its length comes from
  // the string, not from a terminator.
  EXPECT_EQ(Utf8ToUtf32(std::string("\0x", 2), kStrict), std::u32string(U"\0x", 2));
}

// Lenient decoding turns each byte that does not begin a well-formed sequence
// into one U+FFFD and goes on with the next byte; strict refuses at that byte.
TEST(Utf8, MalformedSequencesAreRefusedOrReplacedByteByByte) {
  const struct {
    const char* Name;
    std::string Bytes;
    std::size_t Replaced;  // U+FFFD between the 'a' and the 'b' around the bytes
  } cases[] = {
      {"overlong 2-byte '/'", "\xC0\xAF", 2},
      {"overlong 2-byte NUL", "\xC1\x80", 2},
      {"overlong 3-byte", "\xE0\x80\xAF", 3},
      {"overlong 4-byte", "\xF0\x80\x80\xAF", 4},
      {"high surrogate", "\xED\xA0\x80", 3},
      {"low surrogate", "\xED\xBF\xBF", 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"lead byte F5", "\xF5\x80\x80\x80", 4},
      {"bytes FE FF", "\xFE\xFF", 2},
      {"stray continuation", "\x80", 1},
      {"2-byte cut short", "\xC3", 1},
      {"3-byte cut short", "\xE2\x82", 2},
      {"4-byte cut short", "\xF0\x9F\x98", 3},
      {"lead byte before ASCII", "\xD0", 1},
  };
  // Replaced equals the number of bytes in every case, so even a valid-looking prefix such as F0
  // 9F 98 cut short by 'b' gives three replacements, one per byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = "a" + c.Bytes + "b";
    EXPECT_FALSE(IsValidUtf8(text));
    EXPECT_EQ(Utf8ToUtf32(text, kLenient), U"a" + std::u32string(c.Replaced, kReplacementChar) + U"b");
    EXPECT_THROW(Utf8ToUtf32(text, kStrict), ETextEncoding);
    // The Windows-1251 encoder in lenient mode writes one '?' for each byte the decoder would turn
    // into U+FFFD.
    EXPECT_EQ(Utf8ToCp1251(text, kLenient), "a" + std::string(c.Replaced, '?') + "b");
    EXPECT_THROW(Utf8ToCp1251(text, kStrict), ETextEncoding);
  }
  // The offset is a byte offset: 'a' and 'b' take 0 and 1, so the cut-off C3 is at 2.
  EXPECT_EQ(Refusal([] { Utf8ToUtf32("ab\xC3", kStrict); }), "Некорректный текст UTF-8 по смещению 2");
  // At the end of the text a cut sequence never reads past it.
  EXPECT_EQ(Utf8ToUtf32("\xF0\x9F", kLenient), std::u32string(2, kReplacementChar));
}

TEST(Utf8, CodePointsUtf8CannotCarryBecomeReplacements) {
  // Surrogates and values above 0x10FFFF have no UTF-8 form; Utf32ToUtf8 takes no mode and writes
  // U+FFFD for each of them.
  EXPECT_EQ(Utf32ToUtf8(std::u32string{U'a', 0xD800, 0xDFFF, 0x110000, U'b'}), "a\uFFFD\uFFFD\uFFFDb");
}

// Every byte of both code pages against glibc: decoded the same, encoded back
// to the same byte; a byte glibc leaves unassigned (0x98 in Windows-1251) is
// refused or read as '?'.
TEST(CodePages, AgreeWithGlibcOnEveryByte) {
  // Each page is compared with glibc's iconv one byte at a time, then as one string of all
  // assigned bytes, in both directions.
  for (const auto& [page, name] : {std::pair{ECodePage::Cp1251, "CP1251"}, std::pair{ECodePage::Cp866, "CP866"}}) {
    std::string all, allUtf8;
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(std::string(name) + " byte " + std::to_string(b));
      const std::string byte(1, static_cast<char>(b));
      // An empty result marks a byte that glibc leaves unassigned in this page.
      const auto expected = test::Iconv(name, "UTF-8", byte);
      if (!expected) {
        EXPECT_THROW(CodePageToUtf8(byte, page, kStrict), ETextEncoding);
        EXPECT_EQ(CodePageToUtf8(byte, page, kLenient), "?");
        continue;
      }
      EXPECT_EQ(CodePageToUtf8(byte, page, kStrict), *expected);
      EXPECT_EQ(CodePageToUtf8(byte, page, kLenient), *expected);
      // Encoding back must give the very same single byte, so no two assigned bytes share a
      // character.
      EXPECT_EQ(Utf8ToCodePage(*expected, page, kStrict), byte);
      all += byte;
      allUtf8 += *expected;
    }
    // The whole-string pass catches any state carried from byte to byte that the single-byte
    // checks would miss.
    EXPECT_EQ(CodePageToUtf8(all, page, kStrict), allUtf8);
    EXPECT_EQ(Utf8ToCodePage(allUtf8, page, kStrict), all);
  }
}

TEST(CodePages, CyrillicLettersBothWays) {
  const struct {
    const char* Utf8;
    const char* Cp1251;
    const char* Cp866;
  } cases[] = {
      {"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2", "\x8F\xE0\xA8\xA2\xA5\xE2"},
      {"АЯаяЁё", "\xC0\xDF\xE0\xFF\xA8\xB8", "\x80\x9F\xA0\xEF\xF0\xF1"},
      {"Чек №1", "\xD7\xE5\xEA \xB9" "1", "\x97\xA5\xAA \xFC" "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Utf8);
    EXPECT_EQ(Utf8ToCp1251(c.Utf8, kStrict), c.Cp1251);
    EXPECT_EQ(Cp1251ToUtf8(c.Cp1251, kStrict), c.Utf8);
    EXPECT_EQ(Utf8ToCp866(c.Utf8, kStrict), c.Cp866);
    EXPECT_EQ(Cp866ToUtf8(c.Cp866, kStrict), c.Utf8);
  }
  EXPECT_EQ(Cp866ToUtf8("\xB0\xC9\xDB\xFE", kStrict), "░╔█■") << "pseudo-graphics keep their shapes";
}

TEST(CodePages, CharactersAPageCannotHoldAreRefusedOrWrittenAsQuestionMarks) {
  // ✓ and 😀 exist in neither page, while € exists in Windows-1251 (as 0x88) but not in 866, which
  // is why the two lenient outputs differ at the third mark.
  const std::string text = "Кассир ✓ € ✓ 😀";
  EXPECT_EQ(Utf8ToCp1251(text, kLenient), "\xCA\xE0\xF1\xF1\xE8\xF0 ? \x88 ? ?");
  EXPECT_EQ(Utf8ToCp866(text, kLenient), "\x8A\xA0\xE1\xE1\xA8\xE0 ? ? ? ?");
  // Strict names each refused character once, in the order met.
  EXPECT_EQ(Refusal([&] { Utf8ToCp1251(text, kStrict); }),
            "Символы не поддерживаются кодировкой Windows-1251: \"✓\", \"😀\"");
  // Duplicates are named once: ✓ appears twice in the text but only once in the message.
  EXPECT_EQ(Refusal([&] { Utf8ToCp866(text, kStrict); }),
            "Символы не поддерживаются кодировкой 866: \"✓\", \"€\", \"😀\"");
  // When decoding, strict mode names the undefined byte in hex instead of a character.
  EXPECT_EQ(Refusal([] { Cp1251ToUtf8("ok\x98", kStrict); }), "Байт не определен в кодировке Windows-1251: 0x98");
  // Lenient decoding turns the byte into '?' and keeps converting through the NUL, so the whole
  // length is handled.
  EXPECT_EQ(Cp1251ToUtf8(std::string("\x98\0x", 3), kLenient), std::string("?\0x", 3));
  EXPECT_EQ(Utf8ToCp1251("日", kLenient), "?");
  EXPECT_EQ(Utf8ToCp1251("\xEF\xBF\xBD", kLenient), "?") << "U+FFFD itself is no character of the page";
}

TEST(CodePages, RefusalsReadInTheLibrariesLanguage) {
  // The language is process-wide state: each check depends on the SetLanguage call before it, and
  // the last call leaves a setting for the tests that follow.
  SetLanguage("en");
  EXPECT_EQ(Refusal([] { Utf8ToCp1251("✓", kStrict); }), "Characters not supported by the Windows-1251 encoding: \"✓\"");
  EXPECT_EQ(Refusal([] { Utf8ToUtf32("\xFF", kStrict); }), "Malformed UTF-8 at offset 0");
  SetLanguage("ru");
  EXPECT_EQ(Refusal([] { Utf8ToCp1251("✓", kStrict); }), "Символы не поддерживаются кодировкой Windows-1251: \"✓\"");
  SetLanguage("");
}

}  // namespace
}  // namespace zel
