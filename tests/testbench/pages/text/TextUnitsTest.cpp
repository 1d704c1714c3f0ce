// The plain functions behind the text, encoding and test pages.
#include <gtest/gtest.h>

#include "testbench/pages/text/EncodingTables.h"
#include "testbench/pages/text/PrintTestPage.h"

namespace zel::tb {
namespace {

TEST(EncodingTables, RowsPrefixesAndPlaceholders) {
  const auto pc = PcCodePageLines();
  ASSERT_EQ(pc.size(), 16u);
  // 16 rows of 16 codes each, so row 4 starts at 0x40 and row 12 at 0xc0; row 0 shows control
  // codes as placeholder symbols.
  EXPECT_EQ(pc[0].rfind("0x00 \u2400\u2401", 0), 0u);
  EXPECT_EQ(pc[4], "0x40 @ABCDEFGHIJKLMNO");
  EXPECT_EQ(pc[12], "0xc0 АБВГДЕЖЗИЙКЛМНОП");
  EXPECT_NE(pc[9].find("\uFFFD"), std::string::npos);  // 0x98, undefined in Windows-1251
  // The explicit length 3 keeps the NUL in the search set; a plain string literal would stop at
  // it.
  for (const auto& line : pc) EXPECT_EQ(line.find_first_of(std::string("\0\r\n", 3)), std::string::npos) << line;
  EXPECT_EQ(CodePlaceholder(0x0A), "\u240A");
  EXPECT_EQ(CodePlaceholder(0x41), "");

  const auto device = DeviceCodePageLines();
  // 32 rows of 8 codes written as &#n; entities: row 31 starts at 31 * 8 = 248, 0xf8.
  ASSERT_EQ(device.size(), 32u);
  EXPECT_EQ(device[0], "0x00 &#0;&#1;&#2;&#3;&#4;&#5;&#6;&#7;");
  EXPECT_EQ(device[31], "0xf8 &#248;&#249;&#250;&#251;&#252;&#253;&#254;&#255;");

  const auto armenian = ArmenianLines();
  // 12 rows of 8 from 0x0530: row 11 starts at 0x0530 + 11 * 8 = 0x0588.
  ASSERT_EQ(armenian.size(), 12u);
  EXPECT_EQ(armenian[0].rfind("0x0530: ", 0), 0u);
  EXPECT_EQ(armenian[1], "0x0538: \u0538\u0539\u053A\u053B\u053C\u053D\u053E\u053F");
  EXPECT_EQ(armenian[11].rfind("0x0588: ", 0), 0u);
}

TEST(PrintTest, FontLineWidthAndLoopFigures) {
  EXPECT_EQ(FontTestWidth(576, 0), 40);
  EXPECT_EQ(FontTestWidth(576, 12), 48);
  EXPECT_EQ(FontTestWidth(576, 11), 52);  // the fraction cut off
  // With 7, 2 and 3500: 7 * 1000 / 3500 = 2 per second, 2 * 100 / 7 = 28.57, 3500 ms is 3 whole
  // seconds, and 3500 / 7 = 500 ms each.
  const TLoopFigures f = LoopFigures(7, 2, 3500);
  EXPECT_EQ(f.CommandsPerSecond, 2);
  EXPECT_EQ(f.ErrorPercent, "28.57");
  EXPECT_EQ(f.TestSeconds, 3);
  EXPECT_EQ(f.CommandMs, 500);
}

}  // namespace
}  // namespace zel::tb
