// The plain functions behind the text, encoding, test and firmware pages.
#include <gtest/gtest.h>

#include "testbench/print/firmware/UpdatePlan.h"
#include "testbench/print/text/EncodingTables.h"
#include "testbench/print/text/PrintTestPage.h"

namespace zel::tb {
namespace {

TEST(EncodingTables, RowsPrefixesAndPlaceholders) {
  const auto pc = PcCodePageLines();
  ASSERT_EQ(pc.size(), 16u);
  EXPECT_EQ(pc[0].rfind("0x00 \u2400\u2401", 0), 0u);
  EXPECT_EQ(pc[4], "0x40 @ABCDEFGHIJKLMNO");
  EXPECT_EQ(pc[12], "0xc0 АБВГДЕЖЗИЙКЛМНОП");
  EXPECT_NE(pc[9].find("\uFFFD"), std::string::npos);  // 0x98, undefined in Windows-1251
  for (const auto& line : pc) EXPECT_EQ(line.find_first_of(std::string("\0\r\n", 3)), std::string::npos) << line;
  EXPECT_EQ(CodePlaceholder(0x0A), "\u240A");
  EXPECT_EQ(CodePlaceholder(0x41), "");

  const auto device = DeviceCodePageLines();
  ASSERT_EQ(device.size(), 32u);
  EXPECT_EQ(device[0], "0x00 &#0;&#1;&#2;&#3;&#4;&#5;&#6;&#7;");
  EXPECT_EQ(device[31], "0xf8 &#248;&#249;&#250;&#251;&#252;&#253;&#254;&#255;");

  const auto armenian = ArmenianLines();
  ASSERT_EQ(armenian.size(), 12u);
  EXPECT_EQ(armenian[0].rfind("0x0530: ", 0), 0u);
  EXPECT_EQ(armenian[1], "0x0538: \u0538\u0539\u053A\u053B\u053C\u053D\u053E\u053F");
  EXPECT_EQ(armenian[11].rfind("0x0588: ", 0), 0u);
}

TEST(PrintTest, FontLineWidthAndLoopFigures) {
  EXPECT_EQ(FontTestWidth(576, 0), 40);
  EXPECT_EQ(FontTestWidth(576, 12), 48);
  EXPECT_EQ(FontTestWidth(576, 11), 52);  // the fraction cut off
  const TLoopFigures f = LoopFigures(7, 2, 3500);
  EXPECT_EQ(f.CommandsPerSecond, 2);
  EXPECT_EQ(f.ErrorPercent, "28.57");
  EXPECT_EQ(f.TestSeconds, 3);
  EXPECT_EQ(f.CommandMs, 500);
}

TEST(FirmwarePlan, Fn12Compatibility) {
  EXPECT_TRUE(IsFn12Compatible("fn_v_1_2 build 7"));
  EXPECT_TRUE(IsFn12Compatible("zn fn 1.2"));
  EXPECT_FALSE(IsFn12Compatible("FN 1.2"));
  EXPECT_FALSE(IsFn12Compatible("FN_V_1_2"));
  EXPECT_FALSE(IsFn12Compatible("fn_v_1_1"));
}

// GCC 12 at -O2 takes the optional strings of the table below for
// uninitialized where it destroys them (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(FirmwarePlan, QuestionsByWhatWasRead) {
  const std::optional<int> unread;
  const std::optional<std::string> noFn;
  const std::string ok = "fn_v_1_2", old = "FN 1.1";
  struct Case {
    TUpdateFacts Facts;
    std::vector<int> Want;
  };
  const Case cases[] = {
      {{0, unread, ok, 4}, {1}},        // serial link
      {{3, 0, ok, 4}, {3}},             // USB, table 14 at 0
      {{3, 1, ok, 4}, {2}},             // USB, table 14 at 1
      {{3, unread, ok, 4}, {2}},        // USB, table 14 unreadable: the risky one
      {{2, unread, ok, 4}, {}},         // another interface asks nothing
      {{unread, unread, ok, 4}, {1}},   // status unreadable
      {{2, unread, old, 4}, {4}},       // FN not for 1.2
      {{2, unread, noFn, 4}, {4}},      // FN version unreadable
      {{2, unread, ok, 2}, {5}},        // shift open
      {{2, unread, ok, unread}, {5}},   // mode unreadable
      {{0, unread, old, 2}, {1, 4, 5}},
  };
  for (const auto& c : cases) EXPECT_EQ(UpdateQuestions(c.Facts), c.Want) << ::testing::PrintToString(c.Want);

  // The complex update: a known open shift ends it, an unknown one asks.
  EXPECT_EQ(ComplexUpdatePlan({unread, unread, old, 4}).Questions, std::vector<int>{4});
  EXPECT_FALSE(ComplexUpdatePlan({unread, unread, old, 4}).ShiftOpen);
  EXPECT_TRUE(ComplexUpdatePlan({unread, unread, ok, 2}).ShiftOpen);
  EXPECT_EQ(ComplexUpdatePlan({unread, unread, noFn, unread}).Questions, (std::vector<int>{4, 5}));
  EXPECT_EQ(QuestionLines(3)[1], std::string("Прошейте через меню \"10. Сервис - SD-Карта"));
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace zel::tb
