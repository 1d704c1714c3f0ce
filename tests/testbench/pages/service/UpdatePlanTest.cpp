// The firmware page's plan: which questions come before an update.
#include <gtest/gtest.h>

#include "testbench/pages/service/UpdatePlan.h"

namespace zel::tb {
namespace {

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
