#include <gtest/gtest.h>

#include "wizard/flow/core/TextCodec.h"

namespace zel::wiz {
namespace {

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
  for (const auto& c : cases) {
    try {
      DecodeTextFile(c);
      ADD_FAILURE() << "accepted " << c.size() << " bytes";
    } catch (const ETextEncoding& e) {
      EXPECT_STREQ(e.what(), "Некорректная кодировка текста файла") << c.size();
    }
  }
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF" "ФН"), "ФН");
  EXPECT_EQ(DecodeTextFile("\xD4\xCD"), "ФН");
}

}  // namespace
}  // namespace zel::wiz
