// Pair totals, quantity registers, register lines and the minimisation value.
#include <gtest/gtest.h>

#include "testbench/pages/params/RegisterText.h"

namespace zel::tb {
namespace {

TEST(RegisterTextTest, PairTotalPutsTheSecondAboveTheFirst) {
  // The second value forms the high 16 bits: 1 * 65536 + 65535 = 131071.
  EXPECT_EQ(PairTotal(65535, 1), 131071);
  // The values are cut to 0x2345 and 0x0002, so the total is 0x2345 + 0x20000 = 0x22345.
  EXPECT_EQ(PairTotal(0x12345, 0x10002), 0x00022345) << "only the low 16 bits of each";
  // 0xFFFF shifted into the high half is 0xFFFF0000, which reads as -65536 when signed.
  EXPECT_EQ(PairTotal(0, 0xFFFF), -65536) << "printed as a signed 32-bit number";
}

// With an FN, 196 starts a pair and 197 and 199 end one. Without an FN, 195 starts one and 198
// ends one, while 199 does not. 186 ends a pair either way.
TEST(RegisterTextTest, PairsDependOnTheFN) {
  EXPECT_TRUE(IsPairFirst(196, true));
  EXPECT_TRUE(IsPairSecond(197, true));
  EXPECT_TRUE(IsPairSecond(199, true));
  EXPECT_FALSE(IsPairSecond(198, true));
  EXPECT_TRUE(IsPairFirst(195, false));
  EXPECT_TRUE(IsPairSecond(198, false));
  EXPECT_FALSE(IsPairSecond(199, false));
  EXPECT_TRUE(IsPairSecond(186, false) && IsPairSecond(186, true));
}

TEST(RegisterTextTest, QuantityRegistersAreTheListedOnes) {
  // Only the listed numbers count; their neighbours, such as 4227 and 4231, and the ends of the
  // range do not.
  for (int n : {4228, 4230, 4293, 4361}) EXPECT_TRUE(IsQuantityRegister(n)) << n;
  for (int n : {4096, 4227, 4231, 4362, 4522}) EXPECT_FALSE(IsQuantityRegister(n)) << n;
}

TEST(RegisterTextTest, RegisterLinesAndCaption) {
  // "Имя" is padded to 6 characters with three spaces, then " : " follows; padding by UTF-8 bytes
  // would give a different width.
  EXPECT_EQ(RegisterLine(5, "Имя", 6, "1.00"), "   5.Имя    : 1.00") << "padded by characters, not bytes";
  // A four-digit number fills the number column, so only the leading space is left before it.
  EXPECT_EQ(RegisterLine(4522, "N", 1, "0"), " 4522.N : 0");
  const QStringList caption = RegisterCaption(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:");
  ASSERT_EQ(caption.size(), 3);
  EXPECT_EQ(caption[0], "");
  // The caption is a blank line, then the title, then a space and 54 dashes.
  EXPECT_EQ(caption[2], " " + QString(54, '-'));
}

TEST(RegisterTextTest, MinimisationValueAndBack) {
  // Bits 0, 2 and 12 give 1 + 4 + 4096 = 4101, and no bits give 0.
  EXPECT_EQ(MinimizeValue({0, 2, 12}), 4101);
  EXPECT_EQ(MinimizeValue({}), 0);
  std::vector<int> back;
  // MinimizeBit reads the bits back from 4101 in the order of the flag table.
  for (const TMinimizeFlag& f : MinimizeFlags())
    if (MinimizeBit(4101, f.Bit)) back.push_back(f.Bit);
  EXPECT_EQ(back, (std::vector<int>{0, 2, 12}));
  ASSERT_EQ(MinimizeFlags().size(), 9u);
  EXPECT_STREQ(MinimizeFlags()[0].Caption, "Не формировать тег 1048  \"Наименование пользователя\"");
}

}  // namespace
}  // namespace zel::tb
