// Status and modes, receipts and their cancellation, shifts, busy answers.
#include <utility>

#include "emulator/model/DeviceResult.h"
#include "tests/emulator/model/DeviceFixture.h"

namespace zel::emu::test {
namespace {

class StatusReceiptTest : public DeviceTest {};

TEST_F(StatusReceiptTest, StatusCarriesModeAndIdentity) {
  const TReply r = Call("GetECRStatus");
  ASSERT_EQ(r.error, 0);
  // A fresh register is in mode 4, with no shift open.
  EXPECT_EQ(Mode(), 4);  // fresh register: shift closed
  EXPECT_EQ(r.Int("OperatorNumber"), 30);
  EXPECT_EQ(r.Str("ECRSoftVersion"), "3.2");
  const auto& soft = std::get<zel::TDate>(r.fields.at("ECRSoftDate"));
  // The date is packed as YYYYMMDD to compare it as one number: 13 February 2023 gives 20230213.
  EXPECT_GT(soft.Year * 10000 + soft.Month * 100 + soft.Day, 20181024);
  const auto& today = std::get<zel::TDate>(r.fields.at("Date"));
  EXPECT_EQ(today, (zel::TDate{14, 11, 2023}));  // the fake host clock
}

// ECRFlags bit 4: prices in kopecks, two decimals. Both status answers carry
// it, and it follows the point position the register keeps.
TEST_F(StatusReceiptTest, TwoDecimalsFlagFollowsPointPosition) {
  // Bit 4 is the value 16.
  constexpr std::int64_t kTwoDecimals = 1 << 4;
  // Both status commands are masked to the same bit and returned as a pair, so one comparison
  // covers both.
  const auto flags = [&] {
    return std::pair{Call("GetECRStatus").Int("ECRFlags") & kTwoDecimals,
                     Call("GetShortECRStatus").Int("ECRFlags") & kTwoDecimals};
  };
  // Point position 0 clears the bit in both answers and 1 sets it again.
  EXPECT_EQ(flags(), std::pair(kTwoDecimals, kTwoDecimals)) << "a fresh register counts in kopecks";
  ASSERT_EQ(Call("SetPointPosition", {{"PointPosition", std::int64_t{0}}}).error, 0);
  EXPECT_EQ(flags(), std::pair(std::int64_t{0}, std::int64_t{0}));
  ASSERT_EQ(Call("SetPointPosition", {{"PointPosition", std::int64_t{1}}}).error, 0);
  EXPECT_EQ(flags(), std::pair(kTwoDecimals, kTwoDecimals));
}

TEST_F(StatusReceiptTest, SerialNumberIsWrittenOnceByTheAdministrator) {
  EXPECT_EQ(Call("ReadSerialNumber").Str("SerialNumber"), "");
  // The steps run in order on one register: the cashier password gets 79, a non-digit and 21
  // digits get 51, the first valid serial is written, and any later one gets 115.
  const std::pair<zel::TFieldMap, int> steps[] = {
      {{{"SerialNumber", std::string("0012345678")}, {"Password", kCashier}}, 79},
      {{{"SerialNumber", std::string("12a")}}, 51},
      {{{"SerialNumber", std::string(21, '1')}}, 51},
      {{{"SerialNumber", std::string("0012345678")}}, 0},
      {{{"SerialNumber", std::string("0087654321")}}, 115},
  };
  for (const auto& [fields, error] : steps) EXPECT_EQ(Call("SetSerialNumber", fields).error, error);
  EXPECT_EQ(Call("ReadSerialNumber").Str("SerialNumber"), "0012345678");
  // The full status reads the serial as a number, so leading zeros drop: "0012345678" gives
  // 12345678.
  EXPECT_EQ(Call("GetECRStatus").Int("SerialNumber"), 12345678);
}

TEST_F(StatusReceiptTest, ReceiptOpensInOpenShiftAndCancelsWith0x88) {
  EXPECT_EQ(Call("OpenCheck", {{"CheckType", std::int64_t{0}}}).error, 62)
      << "no receipt before the register is registered and a shift is open";
  Register();
  EXPECT_EQ(Call("OpenCheck", {{"CheckType", std::int64_t{0}}}).error, 62);
  ASSERT_EQ(Call("OpenSession").error, 0);
  EXPECT_EQ(Mode(), 2);
  // Receipt type 4 is refused with 51, while type 2 under the cashier password opens a receipt and
  // mode becomes 8.
  EXPECT_EQ(Call("OpenCheck", {{"CheckType", std::int64_t{4}}}).error, 51);
  ASSERT_EQ(Call("OpenCheck", {{"CheckType", std::int64_t{2}}, {"Password", kCashier}}).error, 0);
  EXPECT_EQ(Mode(), 8);
  EXPECT_EQ(Call("OpenCheck", {{"CheckType", std::int64_t{0}}}).error, 74);
  EXPECT_EQ(Call("PrintReportWithCleaning").error, 74) << "no shift close over an open receipt";

  // A wrong password leaves the receipt open in mode 8.
  EXPECT_EQ(Call("CancelCheck", {{"Password", std::int64_t{12345}}}).error, 79);
  EXPECT_EQ(Mode(), 8);
  // 0x88 with the 4-byte little-endian password, as the programs send it raw.
  const Bytes answer = Raw({0x88, 30, 0, 0, 0});
  ASSERT_GE(answer.size(), 2u);
  // The answer echoes the command byte and then gives the error code.
  EXPECT_EQ(answer[0], 0x88);
  EXPECT_EQ(answer[1], 0);
  EXPECT_EQ(Mode(), 2);
  EXPECT_NE(TapeText().find("ЧЕК АННУЛИРОВАН"), std::string::npos);
  // A second cancel has no receipt left and gets 85.
  EXPECT_EQ(Raw({0x88, 30, 0, 0, 0})[1], 85) << "nothing left to cancel";
}

TEST_F(StatusReceiptTest, ShiftOpensClosesAndExpiresAfter24Hours) {
  Register();
  ASSERT_EQ(Call("OpenSession").error, 0);
  EXPECT_EQ(Call("OpenSession").error, 61);
  TReply params = Call("FNGetCurrentSessionParams");
  EXPECT_EQ(params.Int("SessionNumber"), 1);
  EXPECT_EQ(params.Int("FNSessionState"), 1);
  EXPECT_EQ(Call("GetECRStatus").Int("FMFlags") & 0x60, 0x20);  // shift open, within 24 hours

  // 25 hours after the shift opened, mode becomes 3, both bits of 0x60 are set, and receipts are
  // refused with 78 until the shift is closed.
  hostMs_ += 25LL * 3600 * 1000;
  EXPECT_EQ(Mode(), 3);
  EXPECT_EQ(Call("GetECRStatus").Int("FMFlags") & 0x60, 0x60);
  EXPECT_EQ(Call("OpenCheck", {{"CheckType", std::int64_t{0}}}).error, 78);
  ASSERT_EQ(Call("PrintReportWithCleaning").error, 0);
  EXPECT_EQ(Mode(), 4);
  // With the shift closed, a second close is refused with 62.
  EXPECT_EQ(Call("PrintReportWithCleaning").error, 62);
  ASSERT_EQ(Call("OpenSession").error, 0);
  EXPECT_EQ(Call("FNGetCurrentSessionParams").Int("SessionNumber"), 2);
  // registration, open, close, open
  EXPECT_EQ(Call("FNGetStatus").Int("DocumentNumber"), 4);
  // Operation register 7 counts 1 at this point.
  EXPECT_EQ(Call("GetOperationReg", {{"RegisterNumber", std::int64_t{7}}}).Int("ContentsOfOperationRegister"), 1);
}

TEST_F(StatusReceiptTest, BusySwitchAnswersNTimesButStatusStillReads) {
  // SetBusy makes the next 2 print commands answer 80; GetECRStatus, called first, is answered and
  // uses none of them.
  model_->SetBusy(kPrinting, 2);
  const zel::TFieldMap line = {{"FontType", std::int64_t{1}}, {"StringForPrinting", std::string("Привет")}};
  EXPECT_EQ(Call("GetECRStatus").error, 0);
  EXPECT_EQ(Call("PrintStringWithFont", line).error, 80);
  EXPECT_EQ(Call("PrintStringWithFont", line).error, 80);
  EXPECT_EQ(Call("PrintStringWithFont", line).error, 0);
  // A full print buffer answers 75 once, then the command prints.
  model_->SetBusy(kPrintBufferFull, 1);
  EXPECT_EQ(Call("PrintString", {{"StringForPrinting", std::string("x")}}).error, 75);
  EXPECT_EQ(Call("PrintString", {{"StringForPrinting", std::string("x")}}).error, 0);
  // Busy answers print nothing: the tape holds only the two lines that succeeded.
  EXPECT_EQ(TapeText(), "Привет\nx\n");
}

TEST_F(StatusReceiptTest, PrintingKeepsFontsFeedsAndCutsAndClipsLongLines) {
  // 50 characters in font 2 are more than a line holds and are clipped.
  ASSERT_EQ(Call("PrintStringWithFont", {{"FontType", std::int64_t{2}}, {"StringForPrinting", std::string(50, 'a')}}).error, 0);
  ASSERT_EQ(Call("FeedDocument", {{"StringQuantity", std::int64_t{2}}}).error, 0);
  ASSERT_EQ(Call("CutCheck").error, 0);
  EXPECT_EQ(Call("PrintStringWithFont", {{"FontType", std::int64_t{10}}}).error, 51);  // fonts 1 to 9
  const TReply m = Call("GetFontMetrics", {{"FontType", std::int64_t{2}}});
  // Characters per line: print width divided by character width.
  const auto width = m.Int("PrintWidth") / m.Int("CharWidth");
  // The tape marks the font as "{font 2} ", shows the 2-line feed as two empty lines, and draws
  // the cut as 40 dashes followed by "8<".
  EXPECT_EQ(TapeText(), "{font 2} " + std::string(static_cast<std::size_t>(width), 'a') + "\n\n\n" + std::string(40, '-') + "8<\n");
}

TEST_F(StatusReceiptTest, UnknownAndMalformedCommandsGetClearCodes) {
  // An unknown command is answered with 55, echoing one command byte, or two bytes for the 0xFF
  // prefix.
  EXPECT_EQ(Raw({0x16}), (Bytes{0x16, 55}));
  EXPECT_EQ(Raw({0xFF, 0x77}), (Bytes{0xFF, 0x77, 55}));
  // A password cut short is refused with 51.
  EXPECT_EQ(Raw({0x11, 30}), (Bytes{0x11, 51})) << "password cut short";
  EXPECT_EQ(Raw({0xFF}), (Bytes{0xFF, 51}));
  // An empty frame gets no answer at all.
  EXPECT_TRUE(Raw({}).empty());
  // FE service commands: OSU support, key update once then "not needed", wrong access code.
  EXPECT_EQ(Raw({0xFE, 0x0F, 2, 0, 0, 0}), (Bytes{0xFE, 0, 0}));
  EXPECT_EQ(Raw({0xFE, 0x1A, 0x6E, 0x3B, 0xD9, 0x47}), (Bytes{0xFE, 0, 2}));
  // The same key update a second time answers 254 instead of 2.
  EXPECT_EQ(Raw({0xFE, 0x1A, 0x6E, 0x3B, 0xD9, 0x47}), (Bytes{0xFE, 0, 254}));
  EXPECT_EQ(Raw({0xFE, 0xE2, 0, 0, 0, 0}), (Bytes{0xFE, 79}));
  // An FE 0x0F frame without its full field is refused with 51.
  EXPECT_EQ(Raw({0xFE, 0x0F, 2}), (Bytes{0xFE, 51}));
}

}  // namespace
}  // namespace zel::emu::test
