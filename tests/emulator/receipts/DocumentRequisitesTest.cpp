// Documents read back as TLV carry what a fiscal storage requires of them, with
// the values of the registration and of the tape.
#include <functional>
#include <map>
#include <sstream>

#include "catalogue/FieldCodec.h"
#include "common/TextCodec.h"
#include "emulator/model/fndocuments/RequisiteTable.h"
#include "emulator/model/receipts/ReceiptText.h"
#include "fiscal/TagDictionary.h"
#include "tests/emulator/receipts/ReceiptFixture.h"

namespace zel::emu::test {
namespace {

using I = std::int64_t;

// type comes from the DocumentType of the request reply. records is the flat list of top-level
// TLVs gathered from every block read.
struct TReadBack {
  int type = 0;
  std::vector<zel::TTlv> records;
};

// Bytes are read low-order first: {0x01, 0x02} gives 0x0201 = 513, and empty bytes give 0.
std::uint64_t Number(const Bytes& v) {
  std::uint64_t r = 0;
  for (std::size_t i = v.size(); i > 0; --i) r = (r << 8) | v[i - 1];
  return r;
}

// Returns the first record with the tag, or nullptr. Later records with the same tag are not seen.
const zel::TTlv* Find(const std::vector<zel::TTlv>& records, int tag) {
  for (const zel::TTlv& r : records)
    if (r.Tag == tag) return &r;
  return nullptr;
}

std::string Text(const zel::TTlv* r) { return r ? std::string(r->Value.begin(), r->Value.end()) : "<none>"; }

// The document's records through the storage's TLV read, as a program reads them.
using TCall = std::function<TReply(const std::string&, zel::TFieldMap)>;

// FNRequestFiscalDocumentTLV selects the document, then FNReadFiscalDocumentTLV is called
// repeatedly. Each block's TLVData is decoded and appended, until a read answers 8. Any other
// error fails and stops. guard caps the loop at 1000 reads.
TReadBack ReadBack(const TCall& call, I number) {
  TReadBack out;
  const TReply head = call("FNRequestFiscalDocumentTLV", {{"DocumentNumber", number}});
  EXPECT_EQ(head.error, 0) << "document " << number;
  // A refused request leaves type 0 and no records.
  if (head.error) return out;
  out.type = static_cast<int>(head.Int("DocumentType"));
  for (int guard = 0; guard < 1000; ++guard) {
    const TReply r = call("FNReadFiscalDocumentTLV", {});
    if (r.error == 8) break;
    EXPECT_EQ(r.error, 0);
    if (r.error) break;
    for (const zel::TTlv& tlv : zel::DecodeTlvList(std::get<Bytes>(r.fields.at("TLVData")))) out.records.push_back(tlv);
  }
  return out;
}

// Each 1059 record is a structure. Its value is decoded into that position's own records, keeping
// the order of the positions.
std::vector<std::vector<zel::TTlv>> Positions(const std::vector<zel::TTlv>& records) {
  std::vector<std::vector<zel::TTlv>> out;
  for (const zel::TTlv& r : records)
    if (r.Tag == 1059) out.push_back(zel::DecodeTlvList(r.Value));
  return out;
}

// Every record is one the storage knows, at a length it takes.
void ExpectKnown(const std::vector<zel::TTlv>& records) {
  for (const zel::TTlv& r : records)
    EXPECT_TRUE(TagRecordAccepted(r.Tag, r.Value.size())) << "tag " << r.Tag << " of " << r.Value.size() << " bytes";
}

class DocumentRequisitesTest : public ReceiptTest {
 protected:
  TReadBack Read(I number) {
    // ReadBack takes a callable instead of a fixture, so this class and DocumentsByVersionTest
    // both pass a lambda forwarding to their Call.
    return ReadBack([this](const std::string& m, zel::TFieldMap f) { return Call(m, std::move(f)); }, number);
  }
  // The amount of the tape line `label` <amount>, in kopecks (-1 without one); a font mark before it is skipped.
  I TapeAmount(const std::string& label) {
    std::istringstream tape(TapeText());
    for (std::string line; std::getline(tape, line);) {
      // A leading "{font...} " mark is dropped, so font-marked lines match like plain ones.
      if (line.starts_with("{font")) line = line.substr(line.find("} ") + 2);
      if (!line.starts_with(label + " ")) continue;
      const std::string amount = line.substr(label.size() + 1);
      const std::size_t dot = amount.find('.');
      // The label must be followed by a space, and the rest is split at the dot: "12.34" gives
      // 12*100 + 34 = 1234. The first matching line wins.
      return std::stoll(amount.substr(0, dot)) * 100 + std::stoll(amount.substr(dot + 1));
    }
    return -1;
  }
};

TEST_F(DocumentRequisitesTest, MixedReceiptCarriesTheRegistrationAndTheTapesSums) {
  ASSERT_EQ(Position(1, 10000, 1, 1), 0);   // 100.00 at 20 %
  ASSERT_EQ(Position(1, 5000, 1.5, 2), 0);  // 75.00 at 10 %
  // The third position is 100.00 taken as 1/3, which counts 3333 towards the total.
  ASSERT_EQ(Position(1, 10000, 1, 5, {{"DivisionalQuantity", I{1}}, {"Numerator", I{1}}, {"Denominator", I{3}}}), 0);
  ASSERT_EQ(Position(1, 3400, 1, 4), 0);  // 34.00 without VAT
  const TReply closed = Close("FNCloseCheckEx", {{"Summ1", I{20000}}, {"Summ2", I{10000}}, {"TaxType", I{1}}});
  ASSERT_EQ(closed.error, 0);
  // The total is 10000 + 7500 + 3333 + 3400 = 24233. 30000 was paid, so the change is 5767.
  const I total = 10000 + 7500 + 3333 + 3400;
  ASSERT_EQ(closed.Int("Change"), 30000 - total);

  const TReadBack doc = Read(closed.Int("DocumentNumber"));
  ASSERT_EQ(doc.type, fndoc::kReceipt);
  ExpectKnown(doc.records);
  const std::vector<std::vector<zel::TTlv>> positions = Positions(doc.records);
  ASSERT_EQ(positions.size(), 4u);
  // Every receipt-level tag the table requires for format 1.2 must be present.
  for (int tag : MandatoryRequisites(fndoc::kReceipt, kFfd12))
    EXPECT_NE(Find(doc.records, tag), nullptr) << "tag " << tag;
  const int rates[] = {1, 2, 3, 6};  // 1199: 20 %, 10 %, 20/120, no VAT
  for (std::size_t i = 0; i < positions.size(); ++i) {
    SCOPED_TRACE("position " + std::to_string(i + 1));
    ExpectKnown(positions[i]);
    for (int tag : MandatoryRequisites(fndoc::kReceipt, kFfd12, ERequisiteLevel::Position))
      EXPECT_NE(Find(positions[i], tag), nullptr) << "tag " << tag;
    // Tag 1199 is compared only when present. Whether it must be present is decided by the
    // position-level check above.
    if (const zel::TTlv* rate = Find(positions[i], 1199)) {
      EXPECT_EQ(Number(rate->Value), static_cast<std::uint64_t>(rates[i]));
    }
  }

  EXPECT_EQ(Text(Find(doc.records, 1018)), "7701234567");
  EXPECT_EQ(Text(Find(doc.records, 1037)), "0000000001012345");
  ASSERT_NE(Find(doc.records, 1055), nullptr);
  EXPECT_EQ(Number(Find(doc.records, 1055)->Value), 1u);
  // the sums by rate are those printed, and no rate the receipt lacks is stated
  const std::pair<int, const char*> printed[] = {
      {1102, "НДС 20%"}, {1103, "НДС 10%"}, {1106, "НДС 20/120"}, {1105, "СУММА БЕЗ НДС"},
      {1020, "ИТОГ"},    {1081, "БЕЗНАЛИЧНЫМИ"}};
  for (const auto& [tag, label] : printed) {
    SCOPED_TRACE(label);
    const zel::TTlv* r = Find(doc.records, tag);
    ASSERT_NE(r, nullptr);
    // Each amount tag must equal the amount printed after its label on the tape.
    EXPECT_EQ(static_cast<I>(Number(r->Value)), TapeAmount(label));
  }
  EXPECT_EQ(TapeAmount("СУММА БЕЗ НДС"), 3400);
  // 3333 * 20 / 120 = 555.5, printed as 556.
  EXPECT_EQ(TapeAmount("НДС 20/120"), 556) << "33.33 x 20 / 120";
  // 1104 and 1107 stay out because no position uses their rates.
  EXPECT_EQ(Find(doc.records, 1104), nullptr);
  EXPECT_EQ(Find(doc.records, 1107), nullptr);
  // the forms of payment make the total: cash is what stays after the change
  I parts = 0;
  // All five payment tags must be present, since Find's result is dereferenced. Cash is 24233 -
  // 10000 = 14233, and 14233 plus the 5767 change gives the 20000 printed for cash.
  for (int tag : {1031, 1081, 1215, 1216, 1217}) parts += static_cast<I>(Number(Find(doc.records, tag)->Value));
  EXPECT_EQ(parts, total);
  EXPECT_EQ(static_cast<I>(Number(Find(doc.records, 1031)->Value)) + closed.Int("Change"), TapeAmount("НАЛИЧНЫМИ"));
}

// Texts come over the line in CP1251 (as the driver sends them) and as command
// fields; the document gives all of them back in UTF-8, inside structures too.
TEST_F(DocumentRequisitesTest, TextsReadBackInOneEncoding) {
  const auto cp1251 = [](const std::string& utf8) { return Utf8ToCp1251(utf8, ECodecMode::Strict); };
  // The name arrives as a command field. 1191 goes through FNSendTLVOperation to the position, and
  // 1227 goes to the document.
  ASSERT_EQ(Position(1, 10000, 1, 1, {{"StringForPrinting", std::string("Хлеб")}}), 0);
  ASSERT_EQ(SendTag("FNSendTLVOperation", 1191, cp1251("весовой")), 0);
  ASSERT_EQ(SendTag("FNSendTLV", 1227, cp1251("Иванов И.И.")), 0);
  // Structure 1084 is sent as the bytes of two nested TLVs joined together.
  const Bytes name = Tlv(1085, cp1251("Скидка")), value = Tlv(1086, cp1251("Пять"));
  std::string extra(name.begin(), name.end());
  extra.append(value.begin(), value.end());
  ASSERT_EQ(SendTag("FNSendTLV", 1084, extra), 0);
  const TReply closed = Close("FNCloseCheckEx", {{"Summ1", I{10000}}, {"TaxType", I{1}}});
  ASSERT_EQ(closed.error, 0);

  const TReadBack doc = Read(closed.Int("DocumentNumber"));
  const std::vector<std::vector<zel::TTlv>> positions = Positions(doc.records);
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(Text(Find(positions[0], 1030)), "Хлеб");
  EXPECT_EQ(Text(Find(positions[0], 1191)), "весовой");
  EXPECT_EQ(Text(Find(doc.records, 1227)), "Иванов И.И.");
  const zel::TTlv* structure = Find(doc.records, 1084);
  ASSERT_NE(structure, nullptr);
  // The nested records must also come back in UTF-8.
  const std::vector<zel::TTlv> inner = zel::DecodeTlvList(structure->Value);
  EXPECT_EQ(Text(Find(inner, 1085)), "Скидка");
  EXPECT_EQ(Text(Find(inner, 1086)), "Пять");
  EXPECT_NE(TapeText().find("ПОКУПАТЕЛЬ Иванов И.И."), std::string::npos) << "the tape reads them as before";
}

// Each document of a fiscal life, registered in each format version, against the table.
class DocumentsByVersionTest : public DeviceTest, public ::testing::WithParamInterface<int> {
 protected:
  TReadBack Read(I number) {
    return ReadBack([this](const std::string& m, zel::TFieldMap f) { return Call(m, std::move(f)); }, number);
  }
};

TEST_P(DocumentsByVersionTest, EveryDocumentHasItsMandatoryRequisites) {
  const int ffd = GetParam();
  // The format version is written to table 17 row 1 field 17 as a single byte, before Register.
  ASSERT_EQ(Call("WriteTable", {{"TableNumber", I{17}}, {"RowNumber", I{1}}, {"FieldNumber", I{17}},
                                {"FieldValue", Bytes{static_cast<std::uint8_t>(ffd)}}}).error, 0);
  Register();
  ASSERT_EQ(Call("OpenSession").error, 0);
  ASSERT_EQ(Call("FNOperation", {{"CheckType", I{1}}, {"Price", I{12345}}, {"Quantity", 1.0}, {"Tax1", I{1}},
                                 {"PaymentTypeSign", I{4}}, {"PaymentItemSign", I{1}},
                                 {"StringForPrinting", std::string("Товар")}, {"Password", kCashier}}).error, 0);
  ASSERT_EQ(Call("FNCloseCheckEx", {{"Summ1", I{12345}}, {"TaxType", I{1}}, {"Password", kCashier}}).error, 0);
  // Summ7 = 200 is the value the correction's 1102 must read back below.
  ASSERT_EQ(Call("FNBuildCorrectionReceipt2", {{"CorrectionType", I{1}}, {"CalculationSign", I{1}}, {"TaxType", I{1}},
                                               {"Summ1", I{1200}}, {"Summ7", I{200}}}).error, 0);
  ASSERT_EQ(Call("FNBuildCalculationStateReport").error, 0);
  ASSERT_EQ(Call("PrintReportWithCleaning").error, 0);
  ASSERT_EQ(Call("FNBeginRegistrationReport", {{"ReportTypeInt", I{2}}}).error, 0);
  ASSERT_EQ(Call("FNBuildReregistrationReport", {{"INN", std::string("7701234567")},
                                                 {"KKTRegistrationNumber", std::string("0000000002012345")},
                                                 {"TaxType", I{1}}, {"RegistrationReasonCode", I{4}}}).error, 0);
  ASSERT_EQ(Call("FNBeginCloseFiscalMode").error, 0);
  const TReply last = Call("FNCloseFiscalMode");
  ASSERT_EQ(last.error, 0);

  std::map<int, int> seen;  // document type -> count
  // Every document from 1 through the number FNCloseFiscalMode returned is read back.
  for (I n = 1; n <= last.Int("DocumentNumber"); ++n) {
    const TReadBack doc = Read(n);
    SCOPED_TRACE("document " + std::to_string(n) + " of type " + std::to_string(doc.type));
    ++seen[doc.type];
    ExpectKnown(doc.records);
    const std::vector<int> required = MandatoryRequisites(doc.type, ffd);
    EXPECT_FALSE(required.empty()) << "the table knows every kind of document the register makes";
    for (int tag : required) EXPECT_NE(Find(doc.records, tag), nullptr) << "tag " << tag;
    for (const std::vector<zel::TTlv>& p : Positions(doc.records)) {
      ExpectKnown(p);
      for (int tag : MandatoryRequisites(doc.type, ffd, ERequisiteLevel::Position))
        EXPECT_NE(Find(p, tag), nullptr) << "position tag " << tag;
    }
    EXPECT_EQ(Text(Find(doc.records, 1018)), "7701234567");
    if (doc.type == fndoc::kRegistration || doc.type == fndoc::kReregistration) {
      // Only the two registration documents must state the version chosen by the parameter.
      EXPECT_EQ(Number(Find(doc.records, kTagFfdVersion)->Value), static_cast<std::uint64_t>(ffd));
    }
    if (doc.type == fndoc::kCloseShift) {
      EXPECT_EQ(Number(Find(doc.records, 1118)->Value), 2u) << "the receipt and the correction";
      EXPECT_EQ(Number(Find(doc.records, 1111)->Value), 5u) << "open, receipt, correction, settlement report, close";
    }
    if (doc.type == kCorrectionReceiptDocument) {
      EXPECT_EQ(Number(Find(doc.records, 1173)->Value), 1u) << "by order";
      EXPECT_EQ(Number(Find(doc.records, 1102)->Value), 200u);
    }
    if (doc.type == fndoc::kCloseFiscalMode) {
      EXPECT_EQ(Text(Find(doc.records, 1037)), "0000000002012345");
    }
  }
  // Exactly one document of each of the eight types, so none is missing or repeated.
  EXPECT_EQ(seen, (std::map<int, int>{{fndoc::kRegistration, 1}, {fndoc::kOpenShift, 1}, {fndoc::kReceipt, 1},
                                      {kCorrectionReceiptDocument, 1}, {fndoc::kCalculationState, 1},
                                      {fndoc::kCloseShift, 1}, {fndoc::kReregistration, 1},
                                      {fndoc::kCloseFiscalMode, 1}}));
}

// Each instance is named "Ffd" followed by its parameter value.
INSTANTIATE_TEST_SUITE_P(Versions, DocumentsByVersionTest, ::testing::Values(kFfd105, kFfd11, kFfd12),
                         [](const auto& info) { return "Ffd" + std::to_string(info.param); });

}  // namespace
}  // namespace zel::emu::test
