// Amounts as the user types them and as the pages show them.
#include <gtest/gtest.h>

#include "testbench/fn/Amount.h"

namespace zel {
namespace {

TEST(Amounts, ReadAmountReadsRoundsAndRefuses) {
  // A digit-group space is dropped and a comma read as the point: "1 234,567" gives 1234.57,
  // rounded to two places. 10995116277 is still accepted and 10995116277.01 is not. Negatives are
  // out of range rather than not a number, while inf, nan, hex and a doubled sign are not numbers.
  const struct {
    const char* text;
    EAmountText result;
    double expected;  // when Ok
  } cases[] = {
      {"1 234,567", EAmountText::Ok, 1234.57},
      {"12.5", EAmountText::Ok, 12.5},
      {"+3", EAmountText::Ok, 3},
      {"0", EAmountText::Ok, 0},
      {"1e2", EAmountText::Ok, 100},
      {"10995116277", EAmountText::Ok, 10995116277.0},
      {"-1,004", EAmountText::OutOfRange, 0},
      {"10995116277.01", EAmountText::OutOfRange, 0},
      {"1e20", EAmountText::OutOfRange, 0},
      {"", EAmountText::NotNumber, 0},
      {" ", EAmountText::NotNumber, 0},
      {"abc", EAmountText::NotNumber, 0},
      {"1.2.3", EAmountText::NotNumber, 0},
      {"12р", EAmountText::NotNumber, 0},
      {"inf", EAmountText::NotNumber, 0},
      {"nan", EAmountText::NotNumber, 0},
      {"++1", EAmountText::NotNumber, 0},
      {"0x10", EAmountText::NotNumber, 0},
  };
  for (const auto& c : cases) {
    // The output starts at -7 so the check also proves that a refused text leaves it untouched.
    double value = -7;
    EXPECT_EQ(ReadAmount(c.text, value), c.result) << c.text;
    EXPECT_NEAR(value, c.result == EAmountText::Ok ? c.expected : -7, 1e-6) << c.text;
  }
}

TEST(Amounts, AmountToStrFollowsPointPosition) {
  EXPECT_EQ(AmountToStr(12.5, true), "12.50");
  EXPECT_EQ(AmountToStr(12.5, true, ','), "12,50");
  EXPECT_EQ(AmountToStr(12.5, false), "12");
  EXPECT_EQ(AmountToStr(13.99, false), "13");
  EXPECT_EQ(AmountToStr(-13.99, false), "-13");
  EXPECT_EQ(AmountToStr(-0.5, false), "0");
  EXPECT_EQ(AmountToStr(10995116277.0, true), "10995116277.00");
}

}  // namespace
}  // namespace zel
