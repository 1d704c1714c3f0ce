// Fiscal storage life: registration, re-registration, archive closing, OFD queue.
#include "catalogue/FieldCodec.h"
#include "tests/emulator/model/DeviceFixture.h"

namespace zel::emu::test {
namespace {

// Each test gets a fresh model and handler from DeviceTest, with an unregistered storage and the
// host clock at hostMs_.
class FiscalTest : public DeviceTest {};

TEST_F(FiscalTest, RegistrationReadsBackWhatWasWritten) {
  // Before any registration, asking for the fiscalization result is refused with 8, and the
  // storage life state reads 1.
  EXPECT_EQ(Call("FNGetFiscalizationResult").error, 8);
  EXPECT_EQ(Call("FNGetStatus").Int("FNLifeState"), 1);
  ASSERT_EQ(Call("FNBeginRegistrationReport", {{"ReportTypeInt", std::int64_t{0}}}).error, 0);
  // Beginning the report moves the storage's current document to 1.
  EXPECT_EQ(Call("FNGetStatus").Int("FNCurrentDocument"), 1);
  // OFD INN as tag 1017 and the extended modes through table 18
  const Bytes tlv = zel::EncodeTlv({1017, Bytes{'7', '7', '0', '9', '3', '6', '4', '3', '4', '6'}});
  ASSERT_EQ(Call("FNSendTLV", {{"TLVData", tlv}}).error, 0);
  // A tag that does not belong in a registration is refused with 11, and the pending report stays
  // open for the next records.
  EXPECT_EQ(Call("FNSendTLV", {{"TLVData", zel::EncodeTlv({1020, Bytes{0x10}})}}).error, 11) << "a receipt's sum";
  // The single byte 0x05 written here comes back as WorkModeEx 5.
  ASSERT_EQ(Call("WriteTable", {{"TableNumber", std::int64_t{18}}, {"RowNumber", std::int64_t{1}},
                                {"FieldNumber", std::int64_t{21}}, {"FieldValue", Bytes{0x05}}}).error, 0);
  const zel::TFieldMap bad = {{"INN", std::string("77012")}, {"KKTRegistrationNumber", std::string("1")},
                              {"TaxType", std::int64_t{1}}};
  // A 5-digit INN and a one-character registration number are refused with 9. The report stays
  // begun, so the next builds are still accepted.
  EXPECT_EQ(Call("FNBuildRegistrationReport", bad).error, 9);
  // The same valid fields sent with the cashier's password are refused with 79. Only the
  // administrator's call below builds the report.
  EXPECT_EQ(Call("FNBuildRegistrationReport", {{"INN", std::string("770123456789")},
                                               {"KKTRegistrationNumber", std::string("0000000001012345")},
                                               {"TaxType", std::int64_t{1 | 4}},
                                               {"WorkMode", std::int64_t{0x22}},
                                               {"Password", kCashier}}).error, 79);
  const TReply built = Call("FNBuildRegistrationReport", {{"INN", std::string("770123456789")},
                                                          {"KKTRegistrationNumber", std::string("0000000001012345")},
                                                          {"TaxType", std::int64_t{1 | 4}},
                                                          {"WorkMode", std::int64_t{0x22}}});
  ASSERT_EQ(built.error, 0);

  const TReply r = Call("FNGetFiscalizationResult");
  ASSERT_EQ(r.error, 0);
  EXPECT_EQ(r.Str("INN"), "770123456789");
  EXPECT_EQ(r.Str("KKTRegistrationNumber"), "0000000001012345");
  EXPECT_EQ(r.Str("INNOFD"), "7709364346");
  // TaxType was sent as 1|4, which reads back as 5.
  EXPECT_EQ(r.Int("TaxType"), 5);
  EXPECT_EQ(r.Int("WorkMode"), 0x22);
  EXPECT_EQ(r.Int("WorkModeEx"), 5);
  // The result must repeat the document number and fiscal sign that the build answer gave.
  EXPECT_EQ(r.Int("DocumentNumber"), built.Int("DocumentNumber"));
  EXPECT_EQ(r.Int("FiscalSign"), built.Int("FiscalSign"));
  EXPECT_NE(r.Int("FiscalSign"), 0);
  EXPECT_EQ(Call("FNGetStatus").Int("FNLifeState"), 3);
  // After one registration, FreeRegistration reads 29.
  EXPECT_EQ(Call("FNGetExpirationTime").Int("FreeRegistration"), 29);
  // The status record carries the INN as an integer field, not as text.
  EXPECT_EQ(std::get<std::int64_t>(Call("GetECRStatus").fields.at("INN")), 770123456789);
  EXPECT_NE(TapeText().find("ОТЧЕТ О РЕГИСТРАЦИИ"), std::string::npos);
  // a second registration is refused by the storage
  EXPECT_EQ(Call("FNBeginRegistrationReport", {{"ReportTypeInt", std::int64_t{0}}}).error, 5);
}

// The extended work modes and change reasons reach the report whichever way they
// come: in the report's own records (as a program that writes no table sends
// them) or in the register's table; the records win over the table.
TEST_F(FiscalTest, ExtendedModesAndReasonsSentAsRecordsReachTheReport) {
  // In the first case the reason bytes 01 00 00 80 are read low byte first, giving 0x80000001. In
  // the second case the record 0x12 overrides the 0x05 written to the table. In the third case
  // only the table value 5 is given.
  const struct {
    Bytes workModeEx, reasonsEx;  // records sent; empty: none
    std::int64_t tableModeEx;     // written to table 18 field 21 first (-1: nothing)
    std::int64_t wantModeEx, wantReasonsEx;
  } cases[] = {
      {{0x05}, {0x01, 0x00, 0x00, 0x80}, -1, 5, 0x80000001},
      {{0x12}, {}, 0x05, 0x12, 0},
      {{}, {}, 0x05, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.wantModeEx));
    // Each case rebuilds the model and handler in the same order as the fixture constructor. The
    // handler is built from *model_, so it must be replaced together with the model.
    model_ = std::make_unique<TDeviceModel>();
    model_->SetHostClock([this] { return hostMs_; });
    handler_ = std::make_unique<TCommandHandler>(*model_);
    ASSERT_EQ(Call("FNBeginRegistrationReport", {{"ReportTypeInt", std::int64_t{0}}}).error, 0);
    if (c.tableModeEx >= 0) {
      ASSERT_EQ(Call("WriteTable", {{"TableNumber", std::int64_t{18}}, {"RowNumber", std::int64_t{1}},
                                    {"FieldNumber", std::int64_t{21}},
                                    {"FieldValue", Bytes{static_cast<std::uint8_t>(c.tableModeEx)}}}).error, 0);
    }
    // A tag is sent only when the case gives bytes for it. An empty value stands for "not sent as
    // a record".
    for (const auto& [tag, value] : {std::pair<std::uint16_t, Bytes>{1290, c.workModeEx}, {1205, c.reasonsEx}}) {
      if (!value.empty()) {
        ASSERT_EQ(Call("FNSendTLV", {{"TLVData", zel::EncodeTlv({tag, value})}}).error, 0);
      }
    }
    const TReply built = Call("FNBuildRegistrationReport", {{"INN", std::string("7701234567")},
                                                            {"KKTRegistrationNumber", std::string("0000000001012345")},
                                                            {"TaxType", std::int64_t{1}}, {"WorkMode", std::int64_t{0}}});
    ASSERT_EQ(built.error, 0);
    const TReply r = Call("FNGetFiscalizationResult");
    EXPECT_EQ(r.Int("WorkModeEx"), c.wantModeEx);
    EXPECT_EQ(r.Int("RegistrationReasonCodeEx"), c.wantReasonsEx);
    // read back as the storage keeps it: each once
    ASSERT_EQ(Call("FNRequestFiscalDocumentTLV", {{"DocumentNumber", built.Int("DocumentNumber")}}).error, 0);
    int modeRecords = 0;
    // Records are read one per call until the storage answers with a non-zero error. Each reply
    // holds one TLV, and only its first record is inspected.
    for (TReply t = Call("FNReadFiscalDocumentTLV"); t.error == 0; t = Call("FNReadFiscalDocumentTLV")) {
      const zel::TTlv record = zel::DecodeTlvList(std::get<Bytes>(t.fields.at("TLVData"))).at(0);
      if (record.Tag != 1290) continue;
      ++modeRecords;
      EXPECT_EQ(record.Value.at(0), c.wantModeEx);
    }
    // Exactly one 1290 record must exist, even when both the table and a record supplied a mode.
    EXPECT_EQ(modeRecords, 1);
  }
}

TEST_F(FiscalTest, ReregistrationKeepsHistoryAndNeedsAClosedShift) {
  Register();
  ASSERT_EQ(Call("OpenSession").error, 0);
  // While a shift is open, beginning a re-registration (type 2) is refused with 61. It succeeds
  // only after PrintReportWithCleaning.
  EXPECT_EQ(Call("FNBeginRegistrationReport", {{"ReportTypeInt", std::int64_t{2}}}).error, 61);
  ASSERT_EQ(Call("PrintReportWithCleaning").error, 0);
  ASSERT_EQ(Call("FNBeginRegistrationReport", {{"ReportTypeInt", std::int64_t{2}}}).error, 0);
  EXPECT_EQ(Call("FNGetStatus").Int("FNCurrentDocument"), 19);
  const zel::TFieldMap rereg = {{"INN", std::string("7701234567")}, {"KKTRegistrationNumber", std::string("0000000002012345")},
                                {"TaxType", std::int64_t{2}}, {"WorkMode", std::int64_t{0}},
                                {"RegistrationReasonCode", std::int64_t{4}}};
  ASSERT_EQ(Call("FNBuildReregistrationReport", rereg).error, 0);
  EXPECT_EQ(Call("FNGetFiscalizationResult").Str("KKTRegistrationNumber"), "0000000002012345");
  EXPECT_EQ(Call("FNGetFiscalizationResult").Int("RegistrationReasonCode"), 4);
  // History is kept per registration number. Number 1 still gives the first registration number
  // and document 1, while number 3, which does not exist after two registrations, is refused with
  // 8.
  const TReply first = Call("FNGetFiscalizationResultByNumber", {{"RegistrationNumber", std::int64_t{1}}});
  EXPECT_EQ(first.Str("KKTRegistrationNumber"), "0000000001012345");
  EXPECT_EQ(first.Int("DocumentNumber"), 1);
  EXPECT_EQ(Call("FNGetFiscalizationResultByNumber", {{"RegistrationNumber", std::int64_t{3}}}).error, 8);
}

TEST_F(FiscalTest, OfdQueueDrainsAtItsPaceUnlessHeldAndArchiveCloses) {
  // A pace of 1.0 is set and the queue is held, so nothing is sent while 60 s of host time pass
  // below.
  model_->SetOfdPace(1.0);
  model_->HoldOfd(true);
  Register();
  ASSERT_EQ(Call("OpenSession").error, 0);
  ASSERT_EQ(Call("PrintReportWithCleaning").error, 0);
  hostMs_ += 60'000;
  TReply ex = Call("FNGetInfoExchangeStatus");
  // The three documents made so far are all still queued, and the oldest unsent one is number 1.
  EXPECT_EQ(ex.Int("MessageCount"), 3);
  EXPECT_EQ(ex.Int("DocumentNumber"), 1);
  EXPECT_EQ(ex.Int("InfoExchangeStatus") & 2, 2);
  const TReply report = Call("FNBuildCalculationStateReport");
  ASSERT_EQ(report.error, 0);
  EXPECT_EQ(report.Int("DocumentCount"), 3);
  // Searching by the report's own number finds a document of type 21 that counts the same three
  // documents.
  const TReply found = Call("FNFindDocument", {{"DocumentNumber", report.Int("DocumentNumber")}});
  EXPECT_EQ(found.Int("DocumentType"), 21);
  EXPECT_EQ(found.Int("DocumentCount"), 3);
  // Date2 is the fake host clock's day, because all time here comes from hostMs_.
  EXPECT_EQ(std::get<zel::TDate>(found.fields.at("Date2")), (zel::TDate{14, 11, 2023}));

  // Once the hold is released, one second at this pace moves the oldest unsent document from 1 to
  // 2, while MessageCount still reads 3.
  model_->HoldOfd(false);
  hostMs_ += 1'000;
  EXPECT_EQ(Call("FNGetInfoExchangeStatus").Int("MessageCount"), 3);
  EXPECT_EQ(Call("FNGetInfoExchangeStatus").Int("DocumentNumber"), 2);

  // After the archive is closed, the life state reads 7 and a new shift is refused with 5.
  ASSERT_EQ(Call("FNBeginCloseFiscalMode").error, 0);
  ASSERT_EQ(Call("FNCloseFiscalMode").error, 0);
  EXPECT_EQ(Call("FNGetStatus").Int("FNLifeState"), 7);
  EXPECT_EQ(Call("OpenSession").error, 5);
  // Ten more seconds let the queue drain, after which the life state reads 15 and no unsent
  // documents remain.
  hostMs_ += 10'000;
  EXPECT_EQ(Call("FNGetStatus").Int("FNLifeState"), 15);
  EXPECT_EQ(model_->UnsentDocuments(), 0u);
}

TEST_F(FiscalTest, ExchangeTableShowsTheQueueAndAnOfdRefusal) {
  // The cell's bytes are read low byte first. For example {03, 01} gives 0x0103, that is 259,
  // because the loop starts at the last byte.
  auto cell = [this](int field) {
    const TReply r = Call("ReadTable", {{"TableNumber", std::int64_t{20}}, {"RowNumber", std::int64_t{1}},
                                        {"FieldNumber", std::int64_t{field}}});
    const Bytes& b = std::get<Bytes>(r.fields.at("FieldValue"));
    std::int64_t v = 0;
    for (std::size_t i = b.size(); i-- > 0;) v = v << 8 | b[i];
    return v;
  };
  // With OFD error 3 every send is refused, so the registration document stays queued and field 7
  // shows the refusal code.
  model_->SetOfdError(3);
  Register();
  hostMs_ += 60'000;
  EXPECT_EQ(cell(2), 1);  // still queued: refused
  EXPECT_EQ(cell(3), 1);
  EXPECT_EQ(cell(6), 1);
  EXPECT_EQ(cell(7), 3);
  model_->SetOfdError(0);
  hostMs_ += 1'000;
  // Once the error is cleared and one second passes, the queue field and the refusal code both
  // return to 0.
  EXPECT_EQ(cell(2), 0);
  EXPECT_EQ(cell(7), 0);
}

TEST_F(FiscalTest, ClockOffsetAndDateCannotGoBackPastTheLastDocument) {
  // A new date first puts the register in mode 6. A confirmation with a different date is refused
  // with 51, and only the matching date returns the register to mode 4.
  ASSERT_EQ(Call("SetDate", {{"Date", zel::TDate{1, 2, 2030}}}).error, 0);
  EXPECT_EQ(Mode(), 6);
  EXPECT_EQ(Call("ConfirmDate", {{"Date", zel::TDate{2, 2, 2030}}}).error, 51);
  ASSERT_EQ(Call("ConfirmDate", {{"Date", zel::TDate{1, 2, 2030}}}).error, 0);
  EXPECT_EQ(Mode(), 4);
  ASSERT_EQ(Call("SetTime", {{"Time", zel::TTime{10, 20, 30}}}).error, 0);
  TReply s = Call("GetECRStatus");
  EXPECT_EQ(std::get<zel::TDate>(s.fields.at("Date")), (zel::TDate{1, 2, 2030}));
  EXPECT_EQ(std::get<zel::TTime>(s.fields.at("Time")), (zel::TTime{10, 20, 30}));
  Register();
  // After registration, a date earlier than the registration document is refused with 7. 31
  // February is refused with 51 as an invalid date.
  EXPECT_EQ(Call("SetDate", {{"Date", zel::TDate{31, 1, 2030}}}).error, 7);
  EXPECT_EQ(Call("SetDate", {{"Date", zel::TDate{31, 2, 2030}}}).error, 51);
}

}  // namespace
}  // namespace zel::emu::test
