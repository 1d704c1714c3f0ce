// Correction receipts: built with positions, or in one step from sums, with and without a basis.
#include "tests/emulator/receipts/ReceiptFixture.h"

namespace zel::emu::test {
namespace {

using I = std::int64_t;

TEST_F(ReceiptTest, CorrectionWithPositionsCountsAsACorrectionNotASale) {
  ASSERT_EQ(Call("FNOpenCheckCorrection", {{"CheckType", I{0}}, {"Password", kCashier}}).error, 0);
  ASSERT_EQ(Position(1, 10000, 1), 0);
  const TReply closed = Close("FNCloseCheckEx4", {{"Summ1", I{10000}}});
  ASSERT_EQ(closed.error, 0);
  EXPECT_EQ(LastDocument().type, 31);
  EXPECT_TRUE(LastDocument().receipt.correction);
  EXPECT_EQ(Call("FNGetNonClearableSumm").Int("Summ1"), 0);
  EXPECT_EQ(Call("FNGetNonClearableSummEx", {{"CheckType", I{5}}}).Int("Summ1"), 10000);
}

TEST_F(ReceiptTest, CorrectionsBuiltFromSums) {
  ASSERT_EQ(Call("CashIncome", {{"Summ1", I{100000}}, {"Password", kCashier}}).error, 0);
  // v1: cash, sign from CheckType (1 or 3 only)
  EXPECT_EQ(Call("FNBuildCorrectionReceipt", {{"Summ1", I{1000}}, {"CheckType", I{2}}}).error, 51);
  const TReply v1 = Call("FNBuildCorrectionReceipt", {{"Summ1", I{1000}}, {"CheckType", I{1}}});
  ASSERT_EQ(v1.error, 0);
  EXPECT_EQ(v1.Int("DocumentNumber"), LastDocument().number);
  EXPECT_EQ(v1.Int("FiscalSign"), LastDocument().fiscalSign);
  EXPECT_EQ(LastDocument().receipt.payments[0], 1000);
  EXPECT_EQ(LastDocument().operationType, 1);

  // v2 with a basis: the basis tags come first, in the order sent
  ASSERT_EQ(Call("FNBeginCorrectionReceipt").error, 0);
  ASSERT_EQ(SendTag("FNSendTLV", 1179, "N-12"), 0);
  ASSERT_EQ(SendTag("FNSendTLV", 1178, std::string("\x00\x10\x5e\x65", 4)), 0);
  const TReply v2 = Call("FNBuildCorrectionReceipt2",
                         {{"CorrectionType", I{1}}, {"CalculationSign", I{3}}, {"TaxType", I{2}},
                          {"Summ1", I{5000}}, {"Summ2", I{3000}}, {"Summ3", I{2000}}, {"Summ7", I{833}}});
  ASSERT_EQ(v2.error, 0);
  EXPECT_EQ(v2.Int("ReceiptNumber"), 2);
  const TReceiptContent& r2 = LastDocument().receipt;
  EXPECT_EQ(r2.tags, (std::vector<TTagRecord>{{1179, "N-12"}, {1178, std::string("\x00\x10\x5e\x65", 4)}}));
  EXPECT_EQ(r2.correctionType, 1);
  EXPECT_EQ(r2.sign, 3);
  EXPECT_EQ(r2.taxType, 2);
  EXPECT_EQ(r2.payments[0], 3000);
  EXPECT_EQ(r2.payments[1], 2000);
  EXPECT_EQ(r2.taxes[0], 833);
  EXPECT_EQ(Drawer(), 100000 + 1000 - 3000);

  // v3 reaches the rates 7/107 (Summ16) and pays the total in cash when no payment is named
  ASSERT_EQ(Call("FNBuildCorrectionReceipt3", {{"CalculationSign", I{1}}, {"Summ1", I{700}}, {"Summ16", I{46}}}).error,
            0);
  EXPECT_EQ(LastDocument().receipt.taxes[9], 46);
  EXPECT_EQ(LastDocument().receipt.payments[0], 700);
  EXPECT_TRUE(LastDocument().receipt.tags.empty()) << "the basis went with its own receipt";

  // payments that do not make the total, and a correction while a receipt is open
  EXPECT_EQ(Call("FNBuildCorrectionReceipt2", {{"CalculationSign", I{1}}, {"Summ1", I{700}}, {"Summ2", I{600}}}).error,
            51);
  ASSERT_EQ(Position(1, 100, 1), 0);
  EXPECT_EQ(Call("FNBuildCorrectionReceipt2", {{"CalculationSign", I{1}}, {"Summ1", I{700}}}).error, 74);
  EXPECT_EQ(Call("FNBeginCorrectionReceipt").error, 74);

  const TReply corrections = Call("FNGetNonClearableSummEx", {{"CheckType", I{5}}});
  EXPECT_EQ(corrections.Int("Summ1"), 1000 + 700);
  EXPECT_EQ(corrections.Int("Summ3"), 5000);
}

}  // namespace
}  // namespace zel::emu::test
