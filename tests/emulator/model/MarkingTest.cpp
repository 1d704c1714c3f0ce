// The virtual storage's marking work: which codes it checks and how, the
// goods-tracking answer and its fault switch, accepted codes sold in a receipt,
// and the sale notifications read in blocks and confirmed.
#include <algorithm>

#include "catalogue/FieldCodec.h"
#include "common/Crc.h"
#include "emulator/model/StateFile.h"
#include "emulator/model/marking/MarkingModel.h"
#include "fiscal/FnArchive.h"
#include "fiscal/Notifications.h"
#include "tests/emulator/model/DeviceFixture.h"

namespace zel::emu::test {
namespace {

// The group separator byte (ASCII 0x1D) ends each variable-length GS1 field, so in the codes built
// below the 91 and 92 parts each start a new field after the serial.
const std::string GS(1, '\x1D');

// A GS1 DataMatrix code with a check code of `checkLength` characters, signed
// with the storage's key unless `forged`.
std::string Code(const std::string& serial, std::size_t checkLength = 44, bool forged = false) {
  // The head runs from the fixed identifier 01 value through the serial under 21 and the 91 field,
  // including the separator after it; only this part goes into the check code.
  const std::string head = "0104601234567893" "21" + serial + GS + "91EE06" + GS;
  // The check code is asked of the model itself, so these tests agree with it on what a signed
  // code is without computing the signature themselves.
  std::string check = TMarkingModel::CheckCodeFor(head);
  // Forging changes only the first character, to 'B' if it was 'A' and to 'A' otherwise, so the
  // forged code always differs from the signed one and keeps its length.
  if (forged) check[0] = check[0] == 'A' ? 'B' : 'A';
  // resize cuts the check code or pads it with 'x' to exactly checkLength characters; Code("abc",
  // 40) ends in "92" followed by 40 characters, a length the storage refuses in the table below.
  check.resize(checkLength, 'x');
  // The check part is the last field, so no separator follows it.
  return head + "92" + check;
}

// CheckLocally is called directly here, with no device or fixture, so each row shows only how the
// code text itself is judged.
TEST(MarkingLocalCheck, WhatTheStorageChecksAndFinds) {
  const struct {
    std::string code;
    // Compared in order with Result, Error, Type2, Type and TypeEx of the local check.
    int result, error, type2, type, typeEx;
  } cases[] = {
      {Code("abc"), 3, 0, 4, 17485, 3},                       // 44 characters, signed: positive
      {Code("abc", 88), 3, 0, 2, 17485, 0},                   // 88 characters
      {Code("abc", 44, true), 1, 0, 4, 17485, 3},             // forged: checked, negative
      {Code("abc", 40), 0, 3, 0, 17485, 255},                 // check code of a wrong length
      {"0104601234567893" "21abc", 0, 3, 0, 17485, 255},      // no 91 / 92
      {"0104601234567893" "21abc" + GS + "93dGVz", 0, 1, 5, 17485, 1},
      {"0104601234567893215Ab!Cd+efgh", 0, 1, 1, 17485, 2},   // short form
      {"4601234567893", 0, 1, 255, 17677, 255},               // EAN-13
      {"X104601234567893" "21abc", 0, 3, 0, 0, 255},          // not a GS1 string
      {"hello world", 0, 3, 0, 0, 255},
      // signed, but the GTIN's check digit is wrong: the structure fails before the check part
      {[] { std::string c = Code("abc"); c[15] = '4'; return c; }(), 0, 3, 0, 17485, 255},
  };
  // Every expectation streams the code, so a failing row can be told apart from the others.
  for (const auto& c : cases) {
    const TLocalCheck got = TMarkingModel::CheckLocally(c.code);
    EXPECT_EQ(got.Result, c.result) << c.code;
    EXPECT_EQ(got.Error, c.error) << c.code;
    EXPECT_EQ(got.Type2, c.type2) << c.code;
    EXPECT_EQ(got.Type, c.type) << c.code;
    EXPECT_EQ(got.TypeEx, c.typeEx) << c.code;
  }
}

// Helpers for the steps of a marked sale, each one a single device command through the fixture's
// Call that returns either the whole reply or only its error.
class MarkingTest : public DeviceTest {
 protected:
  // CodeLength tells the device where the code ends inside CodeAndTLV; any bytes after that point
  // are read as TLV records, as the cut-record case below shows. ItemStatus defaults to 1.
  TReply Check(const std::string& code, std::int64_t status = 1) {
    return Call("FNCheckItemBarcode", {{"ItemStatus", status}, {"CodeLength", std::int64_t(code.size())},
                                       {"CodeAndTLV", Bytes(code.begin(), code.end())}});
  }
  // Adds one position, price 10000 and quantity 1 in department 1, under the cashier password;
  // only the error is returned, since callers just assert success.
  int Sell() {
    return Call("FNOperation", {{"CheckType", std::int64_t{1}}, {"Price", std::int64_t{10000}}, {"Quantity", 1.0},
                                {"Department", std::int64_t{1}}, {"Password", kCashier}})
        .error;
  }
  // Pays 100000 in Summ1, which covers the at most three sales of 10000 that these tests put in
  // one receipt.
  TReply Close() { return Call("FNCloseCheckEx", {{"Summ1", std::int64_t{100000}}, {"Password", kCashier}}); }
  // ASSERT_EQ in a void helper returns only from the helper, so a test that calls it goes on even
  // when the shift failed to open.
  void OpenShift() {
    Register();
    ASSERT_EQ(Call("OpenSession").error, 0);
  }
  // Every block of the notifications from the start of a read.
  std::vector<std::pair<std::int64_t, Bytes>> ReadAll() {
    // Each read starts with FNBeginReadNotifications, which puts the block cursor at the first
    // notification in the queue.
    EXPECT_EQ(Call("FNBeginReadNotifications").error, 0);
    std::vector<std::pair<std::int64_t, Bytes>> out;
    // The guard stops after 100 blocks, so a device that never reports the end cannot hang the
    // test.
    for (int guard = 0; guard < 100; ++guard) {
      const TReply r = Call("FNReadNotificationBlock");
      // Error 8 means no block is left; it is the loop's normal exit.
      if (r.error == 8) break;
      EXPECT_EQ(r.error, 0);
      const Bytes block = std::get<Bytes>(r.fields.at("DataBlock"));
      // An offset of 0 starts a new notification; the very first block always starts one, so a
      // wrong first offset is caught by the next check instead of losing its data.
      if (out.empty() || r.Int("DataOffset") == 0) out.push_back({r.Int("NotificationNumber"), {}});
      // Each block must follow on from the one before it: the second block of a notification has
      // offset kNotificationBlockSize, the third twice that.
      EXPECT_EQ(r.Int("DataOffset"), static_cast<std::int64_t>(out.back().second.size()));
      out.back().second.insert(out.back().second.end(), block.begin(), block.end());
      // The data gathered for one notification may never exceed the NotificationSize the device
      // reports for it.
      EXPECT_LE(out.back().second.size(), static_cast<std::size_t>(r.Int("NotificationSize")));
    }
    return out;
  }
};

TEST_F(MarkingTest, ServerAnswerAndItsFaultSwitch) {
  const TReply ok = Check(Code("s1"));
  ASSERT_EQ(ok.error, 0);
  EXPECT_EQ(ok.Int("KMServerErrorCode"), 0);
  EXPECT_EQ(ok.Int("KMServerCheckingStatus"), 15);  // checked, positive, status checked and correct
  EXPECT_EQ(std::get<Bytes>(ok.fields.at("TLVData")), (Bytes{0x3A, 0x08, 0x01, 0x00, 15}));
  EXPECT_EQ(Check(Code("s1", 44, true)).Int("KMServerCheckingStatus"), 5);  // negative: checked, status checked

  // With fault 255 the server stays silent: its error code is passed on, and the status is the
  // local result 3 of a signed 44-character code with bit 16 added, 3 | 16 = 19.
  model_->SetMarkingServerFault(255);
  const TReply silent = Check(Code("s1"));
  EXPECT_EQ(silent.Int("KMServerErrorCode"), 255);
  EXPECT_EQ(silent.Int("KMServerCheckingStatus"), 3 | 16);  // the storage's own result, autonomous
  // The second argument is the status the faulty server answers with; with error 32 and status 5
  // the reply carries no TLV data at all.
  model_->SetMarkingServerFault(32, 5);
  const TReply refused = Check(Code("s1"));
  EXPECT_EQ(refused.Int("KMServerErrorCode"), 32);
  EXPECT_EQ(refused.Int("KMServerCheckingStatus"), 5);
  EXPECT_TRUE(std::get<Bytes>(refused.fields.at("TLVData")).empty());

  // An ItemStatus of 7 and an empty code are each refused with 9.
  EXPECT_EQ(Check(Code("s1"), 7).error, 9);
  EXPECT_EQ(Check("").error, 9);
  // CodeLength stops at the end of the code, so the five bytes added below are read as a TLV
  // record, and the whole command is refused with 9.
  const std::string code = Code("s1");
  Bytes cutTlv(code.begin(), code.end());
  cutTlv.insert(cutTlv.end(), {0x3C, 0x08, 0x05, 0x00, 0x01});  // a record longer than what follows
  EXPECT_EQ(Call("FNCheckItemBarcode", {{"ItemStatus", std::int64_t{1}}, {"CodeLength", std::int64_t(code.size())},
                                        {"CodeAndTLV", cutTlv}})
                .error,
            9);
}

TEST_F(MarkingTest, NonsenseGetsTheStoragesOwnResultAndNoServerAnswer) {
  // Both inputs come from the local-check table, where each fails with Error 3: plain text, and a
  // check code cut to 40 characters.
  for (const std::string& code : {std::string("hello world"), Code("abc", 40)}) {
    SCOPED_TRACE(code);
    const TReply r = Check(code);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.Int("CheckItemLocalResult"), 0);
    EXPECT_EQ(r.Int("CheckItemLocalError"), 3);
    // 255 is the same server error code that the silent-server switch passes on.
    EXPECT_EQ(r.Int("KMServerErrorCode"), 255) << "the server is not asked";
    EXPECT_EQ(r.Int("KMServerCheckingStatus"), 0) << "nothing checked, nothing found correct";
    EXPECT_TRUE(std::get<Bytes>(r.fields.at("TLVData")).empty());
  }
}

// A marked sale's receipt carries the marking requisites of the format registered,
// and the archive export of marking receipts only finds it.
TEST_F(MarkingTest, MarkedSaleCarriesItsRequisitesAndTheMarkingArchiveFindsIt) {
  // ffd is the single byte written into table 17, row 1, field 17 before registration; requisites
  // lists tags expected only on the marked position.
  struct TCase {
    int ffd;
    std::vector<int> requisites;  // in the marked position
  };
  for (const TCase& c : {TCase{2, {1162}}, TCase{4, {1163, 2102, 2106, 2110}}}) {
    SCOPED_TRACE("format " + std::to_string(c.ffd));
    // Each format gets a fresh model with the fixture's clock, so it is registered from scratch;
    // the handler is built over the model and has to be rebuilt with it.
    model_ = std::make_unique<TDeviceModel>();
    model_->SetHostClock([this] { return hostMs_; });
    handler_ = std::make_unique<TCommandHandler>(*model_);
    // The format is written before OpenShift, because OpenShift registers the register.
    ASSERT_EQ(Call("WriteTable", {{"TableNumber", std::int64_t{17}}, {"RowNumber", std::int64_t{1}},
                                  {"FieldNumber", std::int64_t{17}}, {"FieldValue", Bytes{static_cast<std::uint8_t>(c.ffd)}}})
                  .error,
              0);
    OpenShift();
    // The plain receipt gives the archive an unmarked receipt to skip, so finding exactly one
    // marked document shows the selection filters.
    ASSERT_EQ(Sell(), 0);  // a plain receipt first
    ASSERT_EQ(Close().error, 0);
    // Checking and accepting puts one code in the buffer; the first Sell after it takes that code
    // and the second finds none, which positions[1] then shows.
    ASSERT_EQ(Check(Code("sold")).error, 0);
    ASSERT_EQ(Call("FNAcceptMakringCode").error, 0);
    ASSERT_EQ(Sell(), 0);
    ASSERT_EQ(Sell(), 0);
    const TReply closed = Close();
    ASSERT_EQ(closed.error, 0);

    TFnArchive archive;
    // Every document from 1 up to the closed receipt is read back; each FNReadFiscalDocumentTLV
    // reply is one record, and the first nonzero error ends the document.
    for (std::int64_t n = 1; n <= closed.Int("DocumentNumber"); ++n) {
      const TReply head = Call("FNRequestFiscalDocumentTLV", {{"DocumentNumber", n}});
      ASSERT_EQ(head.error, 0);
      TFnArchiveItem item{static_cast<std::uint32_t>(n), static_cast<int>(head.Int("DocumentType")), false, {}};
      for (TReply r = Call("FNReadFiscalDocumentTLV"); r.error == 0; r = Call("FNReadFiscalDocumentTLV"))
        item.Records.push_back(std::get<Bytes>(r.fields.at("TLVData")));
      archive.Add(std::move(item));
    }
    // Selected(true) keeps only the documents the archive counts as marking receipts.
    const std::vector<TFnArchiveItem> marked = archive.Selected(true);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].Number, static_cast<std::uint32_t>(closed.Int("DocumentNumber")));
    std::vector<std::vector<zel::TTlv>> positions;
    // Tag 1059 records hold a position as nested TLV, so they are decoded again to reach that
    // position's own tags.
    for (const Bytes& r : marked[0].Records)
      for (const zel::TTlv& t : zel::DecodeTlvList(r))
        if (t.Tag == 1059) positions.push_back(zel::DecodeTlvList(t.Value));
    // The first position is the marked Sell and the second the plain one.
    ASSERT_EQ(positions.size(), 2u);
    auto has = [](const std::vector<zel::TTlv>& p, int tag) {
      return std::any_of(p.begin(), p.end(), [tag](const zel::TTlv& t) { return t.Tag == tag; });
    };
    // Each requisite of the format must be on the marked position and absent from the unmarked
    // one.
    for (int tag : c.requisites) {
      EXPECT_TRUE(has(positions[0], tag)) << "tag " << tag;
      EXPECT_FALSE(has(positions[1], tag)) << "tag " << tag << " on the unmarked position";
    }
  }
}

TEST_F(MarkingTest, AcceptedCodeIsSoldDeclinedIsNotAndTheNotificationIsConfirmed) {
  OpenShift();
  // Error 2 while no code has been checked.
  EXPECT_EQ(Call("FNAcceptMakringCode").error, 2) << "nothing under check";
  ASSERT_EQ(Check(Code("declined")).error, 0);
  // Flags read 1 | 2 = 3 while a checked code waits to be accepted or declined.
  EXPECT_EQ(Call("FNGetMarkingCodeWorkStatus").Int("MCCommandFlags"), 1 | 2);
  // Declining still reports the server status 15, but the code is dropped: its serial never shows
  // up in the notification read later.
  EXPECT_EQ(Call("FNDeclineMarkingCode").Int("KMServerCheckingStatus"), 15);
  ASSERT_EQ(Check(Code("sold-1")).error, 0);
  // The status reads 4 after a check and 1 once the code is accepted.
  EXPECT_EQ(Call("FNGetMarkingCodeWorkStatus").Int("MCCheckStatus"), 4);
  EXPECT_EQ(Call("FNAcceptMakringCode").Int("KMServerCheckingStatus"), 15);
  ASSERT_EQ(Check(Code("sold-2")).error, 0);
  ASSERT_EQ(Call("FNAcceptMakringCode").error, 0);
  TReply work = Call("FNGetMarkingCodeWorkStatus");
  EXPECT_EQ(work.Int("MCCheckStatus"), 1);
  EXPECT_EQ(work.Int("MCCheckResultSavedCount"), 2);

  // Each Sell takes one saved code: the saved count falls from 2 to 1 and one realization is
  // counted.
  ASSERT_EQ(Sell(), 0);
  work = Call("FNGetMarkingCodeWorkStatus");
  EXPECT_EQ(work.Int("MCRealizationCount"), 1);
  EXPECT_EQ(work.Int("MCNotificationStatus"), 1);
  EXPECT_EQ(work.Int("MCCheckResultSavedCount"), 1);
  ASSERT_EQ(Sell(), 0);
  ASSERT_EQ(Sell(), 0);  // a position without a code
  const TReply closed = Close();
  ASSERT_EQ(closed.error, 0);
  // Closing the receipt resets the realization count to 0 and leaves one notification; the flags
  // read 1 | 4 = 5.
  work = Call("FNGetMarkingCodeWorkStatus");
  EXPECT_EQ(work.Int("MCRealizationCount"), 0);
  EXPECT_EQ(work.Int("MessageCount"), 1);
  EXPECT_EQ(work.Int("MCCommandFlags"), 1 | 4);

  const TReply exchange = Call("FNGetKMServerExchangeStatus");
  EXPECT_EQ(exchange.Int("MessageCount"), 1);
  EXPECT_EQ(exchange.Int("MessageNumber"), 1);
  EXPECT_NE(exchange.Int("NotificationTime"), 0);

  const auto notes = ReadAll();
  ASSERT_EQ(notes.size(), 1u);
  const Bytes& data = notes[0].second;
  // The notification is longer than one block, so ReadAll had to join blocks by their offsets.
  ASSERT_GT(data.size(), kNotificationBlockSize) << "read in more than one block";
  const std::string text(data.begin(), data.end());
  // Both sold codes appear whole in the notification; the declined serial appears nowhere.
  EXPECT_NE(text.find(Code("sold-1")), std::string::npos);
  EXPECT_NE(text.find(Code("sold-2")), std::string::npos);
  EXPECT_EQ(text.find("declined"), std::string::npos);
  // The first two bytes hold the notification's own length, low byte first: a 300-byte
  // notification starts 0x2C, 0x01.
  EXPECT_EQ(data[0] | (data[1] << 8), static_cast<int>(data.size()));
  EXPECT_EQ(StoredNotificationCRC(data), NotificationCRC(data));
  // The state reads 2 once the notification has been read out.
  EXPECT_EQ(Call("FNGetKMServerExchangeStatus").Int("MessageState"), 2);

  const std::int64_t crc = NotificationCRC(data);
  // A checksum wrong in one bit is refused with 9 and an unknown number with 8.
  EXPECT_EQ(Call("FNConfirmNotificationRead", {{"NotificationNumber", std::int64_t{1}}, {"CheckSum", crc ^ 1}}).error, 9);
  EXPECT_EQ(Call("FNConfirmNotificationRead", {{"NotificationNumber", std::int64_t{2}}, {"CheckSum", crc}}).error, 8);
  EXPECT_EQ(Call("FNGetKMServerExchangeStatus").Int("MessageCount"), 1) << "a refused confirmation keeps it";
  // Only the right number and checksum together remove the notification; after that the count and
  // time are 0 and no block is left.
  ASSERT_EQ(Call("FNConfirmNotificationRead", {{"NotificationNumber", std::int64_t{1}}, {"CheckSum", crc}}).error, 0);
  const TReply after = Call("FNGetKMServerExchangeStatus");
  EXPECT_EQ(after.Int("MessageCount"), 0);
  EXPECT_EQ(after.Int("NotificationTime"), 0);
  EXPECT_EQ(Call("FNReadNotificationBlock").error, 8);
}

TEST_F(MarkingTest, BlocksFollowTheCursorAcrossNotifications) {
  OpenShift();
  // Error 2 when no read has been begun.
  EXPECT_EQ(Call("FNReadNotificationBlock").error, 2) << "no read begun";
  for (const char* serial : {"one", "two"}) {
    // Each pass checks, accepts, sells and closes one receipt, so each pass gives one
    // notification.
    ASSERT_EQ(Check(Code(serial, 88)).error, 0);
    ASSERT_EQ(Call("FNAcceptMakringCode").error, 0);
    ASSERT_EQ(Sell(), 0);
    ASSERT_EQ(Close().error, 0);
  }
  // A receipt cancelled drops its codes; no notification comes of it.
  ASSERT_EQ(Check(Code("cancelled")).error, 0);
  ASSERT_EQ(Call("FNAcceptMakringCode").error, 0);
  ASSERT_EQ(Sell(), 0);
  ASSERT_EQ(Call("CancelCheck", {{"Password", kCashier}}).error, 0);

  const TReply begin = Call("FNBeginReadNotifications");
  // A count of 2 shows that the cancelled receipt added none.
  EXPECT_EQ(begin.Int("NotificationCount"), 2);
  EXPECT_EQ(begin.Int("NotificationNumber"), 1);
  const auto notes = ReadAll();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].first, 1);
  EXPECT_EQ(notes[1].first, 2);
  // Confirming the second first leaves the first in the queue.
  ASSERT_EQ(Call("FNConfirmNotificationRead",
                 {{"NotificationNumber", std::int64_t{2}}, {"CheckSum", std::int64_t{NotificationCRC(notes[1].second)}}})
                .error,
            0);
  // Confirming notification 2 leaves notification 1 in the queue, so a new read begins with 1.
  EXPECT_EQ(Call("FNBeginReadNotifications").Int("NotificationNumber"), 1);
  // A block read in the middle: the next read goes on from there.
  EXPECT_EQ(Call("FNReadNotificationBlock").Int("DataOffset"), 0);
  // The second block continues the first notification at kNotificationBlockSize, so that
  // notification spans more than one block and the cursor stays inside it.
  EXPECT_EQ(Call("FNReadNotificationBlock").Int("DataOffset"), static_cast<std::int64_t>(kNotificationBlockSize));
}

TEST_F(MarkingTest, UnconfirmedNotificationsSurviveTheStateFile) {
  OpenShift();
  ASSERT_EQ(Check(Code("kept")).error, 0);
  ASSERT_EQ(Call("FNAcceptMakringCode").error, 0);
  ASSERT_EQ(Sell(), 0);
  ASSERT_EQ(Close().error, 0);
  // The state goes through the text form in memory, without a file.
  const std::string text = SaveStateText(model_->Snapshot());
  const TDeviceState loaded = LoadStateText(text);
  ASSERT_EQ(loaded.fn.marking.notifications.size(), 1u);
  EXPECT_EQ(loaded.fn.marking.notifications[0].data, model_->Snapshot().fn.marking.notifications[0].data);
  // With one notification numbered 1 stored, the next number to give is 2.
  EXPECT_EQ(loaded.fn.marking.nextNotification, 2u);
  // A damaged notification line is refused, not loaded.
  std::string damaged = text;
  const auto at = damaged.find("mknote");
  ASSERT_NE(at, std::string::npos);
  // last is the final character of the mknote line; it becomes '0', or '1' if it already was '0',
  // so the line always changes and loading must throw.
  const auto last = damaged.find('\n', at) - 1;
  damaged[last] = damaged[last] == '0' ? '1' : '0';
  EXPECT_THROW(LoadStateText(damaged), std::runtime_error);
}

TEST_F(MarkingTest, ProductCodesOfFfd105AndRecognition) {
  const struct {
    std::int64_t kind;
    std::string data;
    int error;
  } cases[] = {
      {17672, "46012345", 0},        {17672, "4601234", 9},      {17677, "4601234567893", 0},
      {18702, "04601234567893", 0},  {17485, "04601234567893abc", 0}, {17485, "0460123456789", 9},
      {21062, "AB-123456-ABCDEF1234", 0}, {21062, "AB1234567-ABCDEF1234", 9}, {50452, std::string(23, 'e'), 0},
      {50462, std::string(14, 'e'), 0},   {0, std::string(30, 'z'), 0},  {0, std::string(31, 'z'), 9},
      {12345, "x", 9},
  };
  // Each kind and data pair must give the listed error; the kind and the data are printed on
  // failure.
  for (const auto& c : cases)
    EXPECT_EQ(Call("FNSendItemCodeData", {{"MarkingType", c.kind}, {"ItemCodeData", Bytes(c.data.begin(), c.data.end())}})
                  .error,
              c.error)
        << c.kind << " " << c.data;

  const std::string code = Code("rec", 88);
  // Sending an 88-character signed code gives the same Type, TypeEx 0 and Result 3 as the local
  // table, and server code 255 because the server is not asked.
  const TReply sent = Call("FNSendItemBarcode", {{"ItemCode", Bytes(code.begin(), code.end())}});
  ASSERT_EQ(sent.error, 0);
  EXPECT_EQ(sent.Int("MarkingType"), 17485);
  EXPECT_EQ(sent.Int("MarkingTypeEx"), 0);
  EXPECT_EQ(sent.Int("CheckItemLocalResult"), 3);
  EXPECT_EQ(sent.Int("KMServerErrorCode"), 255);
  // Clearing the buffer leaves no saved check results.
  EXPECT_EQ(Call("FNMarkingClearBuffer").error, 0);
  EXPECT_EQ(Call("FNGetMarkingCodeWorkStatus").Int("MCCheckResultSavedCount"), 0);
}

}  // namespace
}  // namespace zel::emu::test
