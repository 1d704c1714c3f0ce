// The state file keeps a registered register registered.
#include <unistd.h>

#include <fstream>

#include "emulator/model/StateFile.h"
#include "tests/emulator/model/DeviceFixture.h"

namespace zel::emu::test {
namespace {

// Adds a state file path for the test; the destructor removes it, so the next run starts without
// it.
class StateFileTest : public DeviceTest {
 protected:
  // The process id in the name keeps test processes that run in parallel from sharing a file.
  std::string path_ = ::testing::TempDir() + "emu_state_" + std::to_string(::getpid()) + ".txt";
  ~StateFileTest() override { std::remove(path_.c_str()); }
};

TEST_F(StateFileTest, RestartKeepsRegistrationShiftTablesAndQueue) {
  // Holding the OFD keeps documents unsent, so the exchange queue still has 2 messages to carry
  // across the restart.
  model_->HoldOfd(true);
  Register();
  ASSERT_EQ(Call("OpenSession").error, 0);
  ASSERT_EQ(Call("WriteTable", {{"TableNumber", std::int64_t{18}}, {"RowNumber", std::int64_t{1}},
                                {"FieldNumber", std::int64_t{9}}, {"FieldValue", Bytes{'a', ' ', 'b', '\\'}}}).error, 0);
  // The fiscalization result is taken before saving and compared field by field after loading.
  const TReply before = Call("FNGetFiscalizationResult");
  SaveStateFile(path_, model_->Snapshot());

  // a new process: fresh model, state loaded
  model_ = std::make_unique<TDeviceModel>();
  model_->SetHostClock([this] { return hostMs_; });
  model_->HoldOfd(true);
  handler_ = std::make_unique<TCommandHandler>(*model_);
  model_->Restore(LoadStateFile(path_));

  const TReply after = Call("FNGetFiscalizationResult");
  ASSERT_EQ(after.error, 0);
  EXPECT_EQ(after.fields, before.fields);
  EXPECT_EQ(Call("FNGetStatus").Int("FNLifeState"), 3);
  EXPECT_EQ(Mode(), 2);
  EXPECT_EQ(Call("FNGetInfoExchangeStatus").Int("MessageCount"), 2);
  const TReply cell = Call("ReadTable", {{"TableNumber", std::int64_t{18}}, {"RowNumber", std::int64_t{1}},
                                         {"FieldNumber", std::int64_t{9}}});
  const Bytes& value = std::get<Bytes>(cell.fields.at("FieldValue"));
  // Only the first four bytes are compared, so whatever follows them in the cell does not matter.
  EXPECT_EQ(std::string(value.begin(), value.begin() + 4), "a b\\");
  // Error 5 from a new registration report shows that the registered phase came back.
  EXPECT_EQ(Call("FNBeginRegistrationReport", {{"ReportTypeInt", std::int64_t{0}}}).error, 5) << "already registered";
}

// A ticket's moment and fiscal sign are the same after a restart.
TEST_F(StateFileTest, OfdTicketsSurviveARestart) {
  Register();
  // The OFD pace and the 5-second step give document 1 its ticket before it is asked for.
  model_->SetOfdPace(100);
  hostMs_ += 5000;
  const TReply before = Call("FNGetOFDTicketByDocNumber", {{"DocumentNumber", std::int64_t{1}}});
  ASSERT_EQ(before.error, 0);
  const std::string saved = SaveStateText(model_->Snapshot());
  // Time moves on 60 s before loading, so a ticket stamped at load time would differ from the
  // saved one.
  hostMs_ += 60'000;  // the ticket keeps its own moment, not the load's
  model_ = std::make_unique<TDeviceModel>();
  model_->SetHostClock([this] { return hostMs_; });
  handler_ = std::make_unique<TCommandHandler>(*model_);
  model_->Restore(LoadStateText(saved));
  EXPECT_EQ(Call("FNGetOFDTicketByDocNumber", {{"DocumentNumber", std::int64_t{1}}}).fields, before.fields);
}

// A state with every kind of record, in the order the file keeps them: it loads
// into the parts of the state it names and saves again to the same bytes.
TEST(StateFileText, EveryRecordLoadsAndSavesByteForByte) {
  const std::string text = R"(zelvox-emu-state 1
id.modelId 16
id.description ZELVOX\s02
id.majorType 0
id.minorType 4
id.majorProtocol 1
id.minorProtocol 0
id.codePage 0
id.firmwareVersion 3.2
id.firmwareBuild 25611
id.firmwareDate 2023-02-13
id.fmVersion 3.2
id.fmBuild 25611
id.fmDate 2023-02-13
id.cashCore 0
id.cutter 1
id.serial 0012345678
id.variant 2
fn.serial 9999078900001234
fn.version fn_v_1_2\s2.2.0
fn.softType 1
fn.phase 3
fn.openDocument 0
fn.reportType 0
fn.sessionOpen 1
fn.sessionNumber 2
fn.receiptNumber 1
fn.sessionOpenTime 1700000000
fn.expiry 1800000000
fn.registrationsLeft 29
clock -3600
cell 18 1 2 7701234567
cell 18 1 7 ООО\sРомашка\\1
cash 241 150000
oper 8 2
doc 1 1 1699990000 12345 0 0 0 1 7701234567 0000000001012345 7704211201 1 0 4 0 7 0 0
doctag 1 1021 Кассир\sИванов
doctag 1 1203 \-
docticket 1 1699990100
doc 2 21 1699999000 777 0 0 0 0 \- \- \- 0 0 0 0 0 1 1699998000
doc 3 3 1700000100 99 2 1 15000 0 \- \- \- 0 0 0 0 0 0 0
doctag 3 1008 a@b.ru
docreceipt 3 R\s1\s0\s15000\s5000\s0\s0\s0\s1\s20000\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\nP\sD0A5D0BBD0B5D0B120D180D0B6D0B0D0BDD0BED0B9\s15000\s1000\s0\s0\s15000\s1\s2500\s0\s0\s1\s0\nPT\s1162\s0102\nT\s1008\s6140622E7275\n
pendtag 1048 ООО\sТест
receipt 1 2 30 500
receiptcontent R\s2\s0\s500\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\s0\nP\sD0A5D0BBD0B5D0B120D180D0B6D0B0D0BDD0BED0B9\s15000\s1000\s0\s0\s15000\s1\s2500\s0\s0\s1\s0\nPT\s1162\s0102\n
okpkeys 1
totals 1 10000,5000,0,0,0,0,0,0,0,0,0,0,0,0,0,0
totals 5 0,0,300,0,0,0,0,0,0,0,0,0,0,0,0,0
exchange 0 6 150
exchange 1 6 150
exchange 2 5 200
mknext 2
mknote 1 1700000100 4600247201010300000064F153653939393930373839303030303132333401D0071900303130343630363230333039303235353231356E3455626D683E080100013A08010001
fm.init 1
fm.locked 1
fm.last 100,0,20,0
fmrec 0 1 1699990000 123 1234567890 7707083893 0 0,0,0,0 0
fmrec 1 1 1699995000 0 \- \- 0 100,0,20,0 0
sdfile 0 1 0102AB
sdfile 1 0 \-
svc.authKey 00112233445566778899AABBCCDDEEFF
svc.longSerial 12345678901234567890
svc.longRnm 1234
svc.rnmTj 5555
svc.scPassword 4321
svc.point 0
)";
  const TDeviceState s = LoadStateText(text);
  // Saving what was loaded must give back every byte, including the record order, the escapes and
  // the final newline.
  EXPECT_EQ(SaveStateText(s), text);
  EXPECT_EQ(s.identity.description, "ZELVOX 02");
  EXPECT_EQ(s.clockOffset, -3600);
  // "\\1" in C++ is one backslash, which the file wrote as \\.
  EXPECT_EQ(s.tables.at(18).at(1).at(7), "ООО Ромашка\\1");
  EXPECT_EQ(s.cashRegisters.at(241), 150000);
  ASSERT_EQ(s.fn.documents.size(), 3u);
  EXPECT_EQ(s.fn.documents[0].tags.at(1021), "Кассир Иванов");
  EXPECT_EQ(s.fn.documents[0].ticketTime, 1699990100);
  EXPECT_EQ(s.fn.documents[1].unsentSince, 1699998000);
  ASSERT_EQ(s.fn.documents[2].receipt.positions.size(), 1u);
  EXPECT_EQ(s.fn.documents[2].receipt.positions[0].name, "Хлеб ржаной");
  EXPECT_EQ(s.fn.pendingTags.at(1048), "ООО Тест");
  EXPECT_TRUE(s.receipt.open);
  EXPECT_EQ(s.receipt.content.total, 500);
  EXPECT_TRUE(s.okpKeysUpdated);
  // "totals 5" loads into index 4 and its third value into index 2: the file counts from 1 and the
  // array from 0.
  EXPECT_EQ(s.fn.totals[4][2], 300);
  EXPECT_EQ(s.exchange[2].timeout, 200);
  ASSERT_EQ(s.fn.marking.notifications.size(), 1u);
  EXPECT_EQ(s.fn.marking.nextNotification, 2u);
  EXPECT_EQ(s.service.fm.records.size(), 2u);
  EXPECT_TRUE(s.service.fm.locked);
  // The sdfile data is hex text: "0102AB" loads as the bytes 1, 2, 0xAB.
  EXPECT_EQ(s.service.sdFiles.at(0).data, (Bytes{1, 2, 0xAB}));
  EXPECT_EQ(s.service.rnmTj, "5555");
  // svc.point 0 loads as a false point position.
  EXPECT_FALSE(s.service.pointPosition);
}

TEST(StateFileText, BadFilesAreRefusedWithTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty"},
      {"something else\n", "line 1"},
      {"zelvox-emu-state 1\nfn.phase x\n", "line 2"},
      {"zelvox-emu-state 1\ncell 99 1 1 5\n", "line 2"},
      {"zelvox-emu-state 1\nclock 0\ncell 10 1 10 99\n", "line 3"},
      {"zelvox-emu-state 1\ncell 18 1 21 x\n", "line 2"},
      {"zelvox-emu-state 1\nclock 1\nbogus 1\n", "line 3"},
      {"zelvox-emu-state 1\ndoctag 5 1017 x\n", "line 2"},
      {"zelvox-emu-state 1\ndocticket 5 1700000000\n", "line 2"},  // a ticket of no document
      {"zelvox-emu-state 1\nid.serial a\\q\n", "line 2"},
  };
  for (const auto& [text, where] : cases) {
    try {
      LoadStateText(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
    }
  }
  // A file that cannot be opened throws runtime_error as well.
  EXPECT_THROW(LoadStateFile("/nonexistent/dir/state"), std::runtime_error);
}

}  // namespace
}  // namespace zel::emu::test
