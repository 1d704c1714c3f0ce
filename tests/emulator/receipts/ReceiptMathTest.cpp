// The register's receipt arithmetic and the text form of a receipt.
#include <gtest/gtest.h>

#include "emulator/model/receipts/ReceiptData.h"
#include "emulator/model/receipts/ReceiptMath.h"

namespace zel::emu::test {
namespace {

TEST(ReceiptMath, TaxOfEachRateOnAnIncludedSum) {
  // Rate 1 takes 20/120 of 12000, giving 2000. Rate 2 takes 10/110, which is 1090.9 and rounds to
  // 1091. Rates 3 and 4 give no tax.
  const std::int64_t expected[] = {2000, 1091, 0, 0, 2000, 1091, 571, 785, 571, 785, 2164, 2164};
  for (int rate = 1; rate <= 12; ++rate) EXPECT_EQ(TaxOf(rate, 12000), expected[rate - 1]) << rate;
  // Rates outside 1 to 12 must give a result that tests false.
  EXPECT_FALSE(TaxOf(0, 100));
  EXPECT_FALSE(TaxOf(13, 100));
}

TEST(ReceiptMath, FractionsRoundHalvesUpAndRefuseBadParts) {
  // 10000 x 1/3 is 3333.33 and is kept as 3333. 2/3 is 6666.67 and rounds to 6667. 1 x 1/2 is
  // exactly half and rounds up to 1.
  EXPECT_EQ(FractionSum(10000, 1, 3), 3333);
  EXPECT_EQ(FractionSum(10000, 2, 3), 6667);
  EXPECT_EQ(FractionSum(1, 1, 2), 1);
  EXPECT_EQ(FractionSum(99999999999LL, 1, 1), 99999999999LL);
  // A zero numerator, a numerator above the denominator and a zero denominator are all refused.
  EXPECT_FALSE(FractionSum(100, 0, 3));
  EXPECT_FALSE(FractionSum(100, 4, 3));
  EXPECT_FALSE(FractionSum(100, 1, 0));
  // MilliSum multiplies by thousandths: 10000 x 2.500 is 25000, and 333 x 0.500 is 166.5, rounded
  // up to 167.
  EXPECT_EQ(MilliSum(10000, 2500), 25000);
  EXPECT_EQ(MilliSum(333, 500), 167);
  EXPECT_FALSE(MilliSum(99999999999LL, 2000)) << "over five bytes";
}

TEST(ReceiptData, TextFormKeepsEveryPartAndRefusesDamage) {
  TReceiptContent c;
  c.sign = 3;
  c.correction = true;
  c.total = 123;
  c.payments[15] = 5;
  c.taxes[11] = 7;
  c.number = 4;
  TPosition p;
  p.name = "имя с пробелом\n";
  p.numerator = 1;
  p.denominator = 3;
  p.tags = {{1222, std::string("\0", 1)}, {1226, ""}};
  c.positions = {p, p};
  c.tags = {{1008, "x"}, {1008, "x"}};
  // The round trip must keep a name with a space and a newline, a NUL byte, an empty value, and
  // repeated positions and tags.
  EXPECT_EQ(ParseReceiptContent(ReceiptContentText(c)), c);
  std::string head = "R";
  for (int i = 0; i < 36; ++i) head += " 0";
  EXPECT_NO_THROW(ParseReceiptContent(head));
  EXPECT_NO_THROW(ParseReceiptContent(head + "\n \t \n")) << "lines of blanks are skipped";
  for (const std::string& bad : {std::string(), std::string("R 1 2"), head + "\nPT 1 -", head + "\nP 00 1",
                                 std::string("X 1"), head + "\nT 1 zz", head + "\nT 1 abc", head + "\nT x 00"})
    EXPECT_THROW(ParseReceiptContent(bad), std::runtime_error) << bad;
}

}  // namespace
}  // namespace zel::emu::test
