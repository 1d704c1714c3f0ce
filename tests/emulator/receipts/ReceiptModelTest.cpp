// The register's receipt: positions, taxes, payments, tags and the FN document a closed receipt becomes.
#include <algorithm>

#include "emulator/model/StateFile.h"
#include "emulator/model/receipts/ReceiptData.h"
#include "tests/emulator/receipts/ReceiptFixture.h"

namespace zel::emu::test {
namespace {

using I = std::int64_t;

TEST_F(ReceiptTest, EachTypeWithTwoPositionsClosesWithEachClosing) {
  // Puts 10000.00 into the drawer first, so the receipts with signs 2 and 3, which take cash out,
  // have it to take.
  ASSERT_EQ(Call("CashIncome", {{"Summ1", I{1000000}}, {"Password", kCashier}}).error, 0);
  struct TCase {
    int openType;  // OpenCheck's CheckType
    int sign;      // the position's settlement sign
    const char* close;
  };
  // OpenCheck types pair with settlement signs as 0-1, 2-2, 1-3 and 3-4. The last case repeats
  // sign 1 under another closing call.
  const TCase cases[] = {{0, 1, "FNCloseCheckEx"}, {2, 2, "FNCloseCheckEx3"}, {1, 3, "FNCloseCheckEx4"},
                         {3, 4, "FNCloseCheckEx"},  {0, 1, "FNCloseCheckEx4"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.close) + " sign " + std::to_string(c.sign));
    const I drawer = Drawer();
    ASSERT_EQ(Call("OpenCheck", {{"CheckType", I{c.openType}}, {"Password", kCashier}}).error, 0);
    ASSERT_EQ(Position(c.sign, 10000, 2, 1), 0);  // 200.00 at 20/120
    ASSERT_EQ(Position(c.sign, 5000, 1.5, 2), 0);  // 75.00 at 10/110
    // 10000 x 2 plus 5000 x 1.5 gives 20000 + 7500 = 27500.
    EXPECT_EQ(Call("CheckSubTotal", {{"Password", kCashier}}).Int("Summ1"), 27500);
    const TReply closed = Close(c.close, {{"Summ1", I{30000}}, {"TaxType", I{1}}});
    ASSERT_EQ(closed.error, 0);
    EXPECT_EQ(closed.Int("Change"), 2500);
    // Mode 2 is the open shift with no receipt. An open receipt shows 8, as the next test checks.
    EXPECT_EQ(Mode(), 2);
    const TFnDocument& doc = LastDocument();
    EXPECT_EQ(closed.Int("DocumentNumber"), doc.number);
    EXPECT_EQ(closed.Int("FiscalSign"), doc.fiscalSign);
    EXPECT_EQ(doc.type, 3);
    EXPECT_EQ(doc.operationType, c.sign);
    const TReceiptContent& r = doc.receipt;
    ASSERT_EQ(r.positions.size(), 2u);
    EXPECT_EQ(r.positions[0].sum, 20000);
    EXPECT_EQ(r.positions[0].quantityMilli, 2000);
    EXPECT_EQ(r.positions[1].sum, 7500);
    EXPECT_EQ(r.positions[1].paymentTypeSign, 4);
    // Taxes are taken per rate from the included sums: 20000 x 20/120 is 3333.33, kept as 3333,
    // and 7500 x 10/110 is 681.8, rounded to 682.
    EXPECT_EQ(r.taxes[0], 3333);
    EXPECT_EQ(r.taxes[1], 682);
    EXPECT_EQ(r.payments[0], 30000);
    EXPECT_EQ(r.change, 2500);
    EXPECT_EQ(r.total, 27500);
    EXPECT_EQ(r.taxType, 1);
    // Signs 1 and 4 add the total to the drawer, and signs 2 and 3 take it out. Only the 27500
    // total moves, not the 30000 paid.
    const bool incoming = c.sign == 1 || c.sign == 4;
    EXPECT_EQ(Drawer(), drawer + (incoming ? 27500 : -27500));
  }
  EXPECT_NE(TapeText().find("СДАЧА 25.00"), std::string::npos);
  EXPECT_NE(TapeText().find("НДС 20% 33.33"), std::string::npos);
}

TEST_F(ReceiptTest, PaymentBelowWhatIsDueIsRefusedAndTheReceiptStaysOpen) {
  // Position with no OpenCheck still opens a receipt, as the mode of 8 below shows.
  ASSERT_EQ(Position(1, 10000, 1), 0);
  // 5000 + 4999 is one short of the 10000 due, so the close fails with 51 and the receipt stays
  // open.
  EXPECT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{5000}}, {"Summ2", I{4999}}}).error, 51);
  EXPECT_EQ(Mode(), 8);
  // A card overpayment of 1 is refused, while the cash overpayment in the first test gives change.
  EXPECT_EQ(Close("FNCloseCheckEx", {{"Summ2", I{10001}}}).error, 51) << "change from a card payment";
  // A rounding of 100 is refused even though 9950 covers 10000 - 100. With 50, the due becomes
  // 9950 and the receipt closes with no change.
  EXPECT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{9950}}, {"RoundingSumm", I{100}}}).error, 51);
  // the rounding comes off what is due
  const TReply closed = Close("FNCloseCheckEx", {{"Summ1", I{9950}}, {"RoundingSumm", I{50}}});
  ASSERT_EQ(closed.error, 0);
  EXPECT_EQ(closed.Int("Change"), 0);
  EXPECT_EQ(LastDocument().receipt.rounding, 50);
  // The receipt is already closed, so a second close gets 85.
  EXPECT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{1}}}).error, 85) << "no receipt open";
}

TEST_F(ReceiptTest, FractionalQuantityFollowsTheRoundingRule) {
  // Each fraction is of one unit at 100.00 with tax 4, sent through the divisional quantity
  // fields.
  auto fraction = [&](I numerator, I denominator) {
    return Position(1, 10000, 1, 4, {{"DivisionalQuantity", I{1}}, {"Numerator", numerator},
                                     {"Denominator", denominator}});
  };
  ASSERT_EQ(fraction(1, 3), 0);
  ASSERT_EQ(fraction(2, 3), 0);
  // 4/3 exceeds one whole and 1/0 has no denominator. Both are refused with 51 and add nothing to
  // the receipt.
  EXPECT_EQ(fraction(4, 3), 51);
  EXPECT_EQ(fraction(1, 0), 51);
  // Only the two accepted fractions count: 3333 + 6667 is exactly 10000, so a Summ1 of 10000
  // closes with no change.
  EXPECT_EQ(Call("CheckSubTotal", {{"Password", kCashier}}).Int("Summ1"), 3333 + 6667);
  ASSERT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{10000}}}).error, 0);
  const TReceiptContent& r = LastDocument().receipt;
  EXPECT_EQ(r.positions[0].numerator, 1);
  EXPECT_EQ(r.positions[0].denominator, 3);
  EXPECT_EQ(r.positions[0].sum, 3333);
  EXPECT_EQ(r.positions[1].sum, 6667);
  EXPECT_NE(TapeText().find("1/3 X 100.00 = 33.33"), std::string::npos);
}

TEST_F(ReceiptTest, TagsKeepTheirOrderAndRepeatsForTheDocumentAndThePosition) {
  ASSERT_EQ(Call("OpenCheck", {{"CheckType", I{0}}, {"Password", kCashier}}).error, 0);
  // Position tags attach to the last position sent, so before any position the call fails with
  // 115.
  EXPECT_EQ(SendTag("FNSendTLVOperation", 1222, "\x01"), 115) << "no position yet";
  ASSERT_EQ(SendTag("FNSendTLV", 1008, "a@b.ru"), 0);
  ASSERT_EQ(Position(1, 10000, 1), 0);
  // Both 1073 records go to the first position and are kept in order, repeat included. The 1226
  // sent after the second Position goes to that position.
  ASSERT_EQ(SendTag("FNSendTLVOperation", 1073, "1"), 0);
  ASSERT_EQ(SendTag("FNSendTLVOperation", 1073, "2"), 0);
  ASSERT_EQ(Position(1, 500, 1), 0);
  ASSERT_EQ(SendTag("FNSendTLVOperation", 1226, "7701234567"), 0);
  ASSERT_EQ(SendTag("FNSendTLV", 1008, "c@d.ru"), 0);
  EXPECT_EQ(SendTag("FNSendTLV", 1125, "\x01"), 79) << "the internet sign needs the administrator";
  // The same tag and value are taken under kAdmin, and only this accepted record reaches the
  // document.
  ASSERT_EQ(SendTag("FNSendTLV", 1125, "\x01", kAdmin), 0);
  ASSERT_EQ(Close("FNCloseCheckEx", {{"Summ2", I{10500}}}).error, 0);
  const TReceiptContent& r = LastDocument().receipt;
  const std::vector<TTagRecord> doc{{1008, "a@b.ru"}, {1008, "c@d.ru"}, {1125, "\x01"}};
  EXPECT_EQ(r.tags, doc);
  EXPECT_EQ(r.positions[0].tags, (std::vector<TTagRecord>{{1073, "1"}, {1073, "2"}}));
  EXPECT_EQ(r.positions[1].tags, (std::vector<TTagRecord>{{1226, "7701234567"}}));
  // The whole 105.00 was paid as Summ2, which lands in payments[1].
  EXPECT_EQ(r.payments[1], 10500);
}

TEST_F(ReceiptTest, NonResettableSumsGrowByExactlyWhatWasSold) {
  // Both totals are read before selling, so the test checks growth rather than values already
  // there.
  const TReply before = Call("FNGetNonClearableSumm");
  const TReply cashBefore = Call("FNGetNonClearableSummEx", {{"CheckType", I{1}}});
  ASSERT_EQ(Position(1, 12345, 1), 0);
  // Of the 20000 paid, 76.55 goes back as change, so only 12345 is added to the cash total below.
  ASSERT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{20000}}}).error, 0);  // 76.55 change
  ASSERT_EQ(Position(1, 1000, 3), 0);
  // 1000 x 3 = 3000 is due, paid as 1000 by Summ2 and 2000 by Summ14.
  ASSERT_EQ(Close("FNCloseCheckEx3", {{"Summ2", I{1000}}, {"Summ14", I{2000}}}).error, 0);
  ASSERT_EQ(Position(2, 500, 1), 0);
  ASSERT_EQ(Close("FNCloseCheckEx4", {{"Summ1", I{500}}}).error, 0);
  const TReply after = Call("FNGetNonClearableSumm");
  // Summ1 grows by the sign-1 receipts, 12345 + 3000. Summ2 grows by the sign-2 receipt of 500. No
  // receipt used sign 3.
  EXPECT_EQ(after.Int("Summ1") - before.Int("Summ1"), 12345 + 3000);
  EXPECT_EQ(after.Int("Summ2") - before.Int("Summ2"), 500);
  EXPECT_EQ(after.Int("Summ3"), before.Int("Summ3"));
  const TReply cash = Call("FNGetNonClearableSummEx", {{"CheckType", I{1}}});
  // Split by payment for sign 1, cash grows by the net 12345, not the 20000 handed over.
  EXPECT_EQ(cash.Int("Summ1") - cashBefore.Int("Summ1"), 12345);
  EXPECT_EQ(cash.Int("Summ2") - cashBefore.Int("Summ2"), 1000);
  EXPECT_EQ(cash.Int("Summ14") - cashBefore.Int("Summ14"), 2000);
}

TEST_F(ReceiptTest, CancelDropsTheReceiptAndLeavesNoSums) {
  ASSERT_EQ(Position(1, 10000, 1), 0);
  ASSERT_EQ(SendTag("FNSendTLV", 1008, "a@b.ru"), 0);
  // Cancelling drops the position and the 1008 tag before either reaches any total.
  ASSERT_EQ(Call("SysAdminCancelCheck", {{"SysAdminPassword", kAdmin}}).error, 0);
  EXPECT_EQ(Mode(), 2);
  EXPECT_EQ(Call("FNGetNonClearableSumm").Int("Summ1"), 0);
  EXPECT_EQ(model_->Snapshot().cashRegisters[reg::kSaleBase], 0);
  ASSERT_EQ(Position(1, 100, 1), 0);
  ASSERT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{100}}}).error, 0);
  EXPECT_TRUE(LastDocument().receipt.tags.empty()) << "tags of the cancelled receipt are gone";
}

TEST_F(ReceiptTest, OpenReceiptAndClosedDocumentsSurviveTheStateFile) {
  // A name with a space and a newline, and a 1162 value holding a zero byte, check that the text
  // state form escapes them.
  ASSERT_EQ(Position(1, 10000, 1, 1, {{"StringForPrinting", std::string("Товар с пробелом\nи строкой")}}), 0);
  ASSERT_EQ(SendTag("FNSendTLVOperation", 1162, std::string("\x00\x01", 2)), 0);
  ASSERT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{10000}}}).error, 0);
  ASSERT_EQ(Position(1, 700, 1), 0);
  // The second receipt is left open with an empty 1008 value, so both a closed document and an
  // open receipt go through the file.
  ASSERT_EQ(SendTag("FNSendTLV", 1008, ""), 0);
  const TDeviceState saved = model_->Snapshot();
  const TDeviceState loaded = LoadStateText(SaveStateText(saved));
  EXPECT_EQ(loaded.fn.documents.back().receipt, saved.fn.documents.back().receipt);
  EXPECT_EQ(loaded.receipt.content, saved.receipt.content);
  // Closing after Restore shows that the loaded open receipt still works and that its one empty
  // tag survives as one record.
  model_->Restore(loaded);
  ASSERT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{700}}}).error, 0);
  EXPECT_EQ(LastDocument().receipt.tags.size(), 1u);
}

TEST_F(ReceiptTest, TheTapeShowsWhatTheMaskSelectsAndTheCopyRepeatsTheReceipt) {
  EXPECT_EQ(Call("RepeatDocument").error, 8) << "no receipt yet";
  // The mask sets bits 4, 10 and 14 and is written low byte first into table 17, row 1, field 12.
  const std::uint32_t mask = (1 << 4) | (1 << 14) | (1 << 10);
  const Bytes value{static_cast<std::uint8_t>(mask), static_cast<std::uint8_t>(mask >> 8),
                    static_cast<std::uint8_t>(mask >> 16), static_cast<std::uint8_t>(mask >> 24)};
  ASSERT_EQ(Call("WriteTable", {{"TableNumber", I{17}}, {"RowNumber", I{1}}, {"FieldNumber", I{12}},
                                {"FieldValue", value}})
                .error,
            0);
  ASSERT_EQ(Position(1, 10000, 1), 0);
  ASSERT_EQ(SendTag("FNSendTLVOperation", 1222, "\x02"), 0);
  ASSERT_EQ(SendTag("FNSendTLVOperation", 1226, "7701234567"), 0);
  ASSERT_EQ(SendTag("FNSendTLV", 1008, "a@b.ru"), 0);
  ASSERT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{10000}}}).error, 0);
  const std::string tape = TapeText();
  EXPECT_NE(tape.find("ТЕЛ./ЭЛ. АДР. ПОКУПАТЕЛЯ a@b.ru"), std::string::npos);
  EXPECT_NE(tape.find("ЧЕК 1 СМЕНА 1"), std::string::npos);
  // Under this mask the agent line stays off the tape even though position tags were sent. The
  // 1226 value still prints as the supplier INN.
  EXPECT_EQ(tape.find("ПРИЗНАК АГЕНТА"), std::string::npos) << "bit 10 keeps agent data off";
  EXPECT_NE(tape.find("ИНН ПОСТАВЩИКА 7701234567"), std::string::npos);
  ASSERT_EQ(Call("RepeatDocument").error, 0);
  // Only text printed after the first receipt is searched, so lines from the original cannot
  // satisfy the copy checks.
  const std::string copy = TapeText().substr(tape.size());
  EXPECT_NE(copy.find("КОПИЯ"), std::string::npos);
  EXPECT_NE(copy.find("1.000 X 100.00 = 100.00"), std::string::npos);
  EXPECT_NE(copy.find("ИТОГ 100.00"), std::string::npos);
}

// The storage takes only the tags it knows, each at a length its type allows;
// a refused record leaves the receipt and its positions as they were.
TEST_F(ReceiptTest, TagsTheStorageDoesNotTakeAreRefusedAndNothingIsKept) {
  ASSERT_EQ(Position(1, 10000, 1), 0);
  ASSERT_EQ(SendTag("FNSendTLV", 1008, "a@b.ru"), 0);
  ASSERT_EQ(SendTag("FNSendTLVOperation", 1226, "7701234567"), 0);
  // The open receipt is captured so the later checks can show that refused records changed nothing
  // already there.
  const TReceiptContent before = model_->Snapshot().receipt.content;
  struct TCase {
    const char* method;
    int tag;
    std::string value;
    int error;
  };
  // record turns a TLV into raw text, used as the value of a structure tag such as 1084 or 1224.
  auto record = [](int tag, const std::string& value) {
    const Bytes b = Tlv(tag, value);
    return std::string(b.begin(), b.end());
  };
  // Error 24 marks a record the storage cannot take: unknown, of wrong length, or malformed. Error
  // 11 marks a known tag not allowed through these calls. Cases with 0 are counted to check the
  // final tag lists.
  const TCase cases[] = {
      {"FNSendTLV", 9999, "x", 24},                        // no such tag
      {"FNSendTLVOperation", 9999, "x", 24},
      {"FNSendTLV", 1008, std::string(65, 'a'), 24},       // string longer than the tag takes
      {"FNSendTLVOperation", 1226, "7701234567890", 24},
      {"FNSendTLV", 1057, std::string("\x01\x00", 2), 24},  // a byte tag of two bytes
      {"FNSendTLV", 1178, "\x01\x02\x03", 24},            // a time of three bytes
      // a structure is checked record by record
      {"FNSendTLV", 1084, record(1085, "имя") + record(9999, "x"), 24},
      {"FNSendTLV", 1084, record(1085, std::string(65, 'a')), 24},
      {"FNSendTLVOperation", 1224, record(1225, "ООО").substr(0, 5), 24},  // a record cut short
      {"FNSendTLVOperation", 1224, record(1225, "ООО") + record(1171, "+79990000000"), 0},
      // a tag not allowed here: formed by the storage, a registration's, a position's, a receipt's
      {"FNSendTLV", 1040, std::string("\x07\x00\x00\x00", 4), 11},
      {"FNSendTLV", 1209, "\x04", 11},
      {"FNSendTLV", 1162, "\x44\x4D", 11},
      {"FNSendTLVOperation", 1020, "\x10", 11},
      {"FNSendTLV", 1008, std::string(64, 'a'), 0},        // the longest the tag takes
      {"FNSendTLVOperation", 1222, "\x02", 0},
  };
  std::size_t taken = 0, takenByPosition = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(SendTag(c.method, c.tag, c.value), c.error) << c.method << " " << c.tag << " of " << c.value.size();
    // The conditional picks the counter to increment: receipt tags for FNSendTLV, last-position
    // tags for FNSendTLVOperation.
    if (c.error == 0) ++(std::string(c.method) == "FNSendTLV" ? taken : takenByPosition);
  }
  // A known record followed by an unknown one: the whole message is refused.
  Bytes both = Tlv(1008, "b@c.ru");
  const Bytes unknown = Tlv(9999, "x");
  both.insert(both.end(), unknown.begin(), unknown.end());
  // One bad record refuses the whole message, so the valid 1008 before it is not kept either.
  EXPECT_EQ(Call("FNSendTLV", {{"TLVData", both}, {"Password", kCashier}}).error, 24);
  EXPECT_EQ(Call("FNSendTLVOperation", {{"TLVData", both}, {"Password", kCashier}}).error, 24);

  const TReceiptContent after = model_->Snapshot().receipt.content;
  // The receipt tags grew by exactly the accepted records and kept the earlier ones in front,
  // unchanged.
  ASSERT_EQ(after.tags.size(), before.tags.size() + taken);
  EXPECT_TRUE(std::equal(before.tags.begin(), before.tags.end(), after.tags.begin()));
  ASSERT_EQ(after.positions.back().tags.size(), before.positions.back().tags.size() + takenByPosition);
  ASSERT_EQ(Close("FNCloseCheckEx", {{"Summ1", I{10000}}}).error, 0);
  const TReceiptContent& closed = LastDocument().receipt;
  // The initializer list copies both tag lists, so the loop checks each of them for a 9999 record.
  for (const auto& tags : {closed.tags, closed.positions.back().tags})
    for (const TTagRecord& t : tags) EXPECT_NE(t.tag, 9999);
  // The 64-character 1008 is the last FNSendTLV case accepted, so it is the receipt's last tag.
  EXPECT_EQ(closed.tags.back(), (TTagRecord{1008, std::string(64, 'a')}));
}

TEST_F(ReceiptTest, TagDictionaryDescribesTheTagsThePagesSend) {
  for (int tag : {1008, 1057, 1082, 1125, 1171, 1173, 1178, 1179, 1222, 1223, 1224, 1226, 1234, 1235, 1236, 1256,
                  1261, 1270, 1271}) {
    const TReply d = Call("FNGetTagDescription", {{"TagNumber", I{tag}}});
    ASSERT_EQ(d.error, 0) << tag;
    EXPECT_FALSE(d.Str("TagDescription").empty()) << tag;
  }
  const TReply vln = Call("FNGetTagDescription", {{"TagNumber", I{1082}}});
  // 1082 reports type 3 with a value length of 6, and 1178 reports type 6. An unknown tag gets
  // error 8.
  EXPECT_EQ(vln.Int("TagType"), 3);
  EXPECT_EQ(vln.Int("TagValueLength"), 6);
  EXPECT_EQ(Call("FNGetTagDescription", {{"TagNumber", I{1178}}}).Int("TagType"), 6);
  EXPECT_EQ(Call("FNGetTagDescription", {{"TagNumber", I{9999}}}).error, 8);
}

}  // namespace
}  // namespace zel::emu::test
