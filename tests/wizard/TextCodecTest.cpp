#include <gtest/gtest.h>

#include "tests/support/Iconv.h"
#include "wizard/flow/core/TextCodec.h"

namespace zel::wiz {
namespace {

using test::Iconv;

TEST(Cp1251, AgreesWithGlibcOnEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const auto expected = Iconv("CP1251", "UTF-8", byte);
    if (!expected) {
      EXPECT_THROW(Cp1251ToUtf8(byte), ETextEncoding) << b;
      continue;
    }
    EXPECT_EQ(Cp1251ToUtf8(byte), *expected) << b;
    EXPECT_EQ(Utf8ToCp1251(*expected), byte) << b;
  }
}

TEST(Cp1251, RefusesCharactersItCannotHoldNamingEachOnce) {
  try {
    Utf8ToCp1251("Кассир ✓ € ✓ 😀");
    FAIL() << "no refusal";
  } catch (const ETextEncoding& e) {
    EXPECT_EQ(std::string(e.what()), "Символы не поддерживаются кодировкой Windows-1251: \"✓\", \"😀\"");
  }
}

TEST(TextFile, RefusesMalformedText) {
  const std::string cases[] = {
      "\xEF\xBB\xBF\xC3",             // UTF-8 cut short
      "\xEF\xBB\xBF\xC0\xAF",         // overlong
      "\xEF\xBB\xBF\xED\xA0\x80",     // surrogate in UTF-8
      std::string("\xFF\xFE\x41", 3),  // odd UTF-16 length
      std::string("\xFF\xFE\x00\xDC", 4),  // lone low surrogate
      std::string("\xFE\xFF\xD8\x00\x00\x41", 6),  // high surrogate without its pair
      "\x98",                         // unassigned in Windows-1251
  };
  for (const auto& c : cases) EXPECT_THROW(DecodeTextFile(c), ETextEncoding) << c.size();
}

}  // namespace
}  // namespace zel::wiz
