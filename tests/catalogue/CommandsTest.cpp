/*
 * Checks the rules the command catalogue keeps and how commands go to and from bytes. Method names
 * must be unique. Codes are one byte or 0xFF-prefixed pairs, and every entry sharing a code has
 * the first entry's layout. A to-end field may only come last. Further tests pin the status record
 * layout, two-byte code round trips and error answers, ReadCode on cut input, the commands that
 * own the bit fields, and the error text tables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "catalogue/Commands.h"
#include "catalogue/ErrorCodes.h"
#include "catalogue/StatusRec.h"

namespace zel {
namespace {

// Only codec and size are compared, so lists with different field names but the same wire form
// count as the same layout.
bool SameLayout(const std::vector<TFieldDef>& a, const std::vector<TFieldDef>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].Codec != b[i].Codec || a[i].Size != b[i].Size) return false;
  return true;
}

TEST(Commands, MethodsAreUniqueAndSharedCodesShareTheirLayout) {
  std::set<std::string> methods;
  for (const auto& c : Commands()) {
    SCOPED_TRACE(c.Method);
    EXPECT_TRUE(methods.insert(c.Method).second);
    // A code is either one byte up to 0xFE or a pair starting with 0xFF, such as 0xFF0A.
    EXPECT_TRUE(c.Code <= 0xFE || (c.Code >> 8) == 0xFF);
    EXPECT_NE(c.Code, kServiceCommand);
    // FindCommandByCode gives the entry found for this code, and every entry with the same code
    // must match its request and answer layout.
    const TCommandDef* first = FindCommandByCode(c.Code);
    EXPECT_TRUE(SameLayout(first->Request, c.Request));
    EXPECT_TRUE(SameLayout(first->Answer, c.Answer));
    // A to-end field can only be the last one.
    for (const auto* list : {&c.Request, &c.Answer})
      for (std::size_t i = 0; i + 1 < list->size(); ++i) EXPECT_NE(FieldWireSize((*list)[i]), 0u);
  }
}

TEST(Commands, StatusRecordHasTheFixedLayout) {
  std::size_t size = 0;
  // The field sizes of the status record must add up to kStatusRecSize.
  for (const auto& f : StatusRecFields()) size += FieldWireSize(f);
  EXPECT_EQ(size, kStatusRecSize);
  EXPECT_EQ(StatusRecOffset("ECRMode"), kStatusModeOffset);
  EXPECT_EQ(FindCommand("GetECRStatus")->Code, 0x11);
  EXPECT_EQ(FindCommand("CancelCheck")->Code, 0x88);

  TFieldMap values{{"ECRMode", std::int64_t{kModeReceiptOpen}}, {"OperatorNumber", std::int64_t{30}}};
  const Bytes answer = EncodeAnswer(*FindCommand("GetECRStatus"), 0, values);
  // The record starts at kStatusRecOffset within the answer, so ECRMode sits at kStatusRecOffset +
  // kStatusModeOffset.
  ASSERT_EQ(answer.size(), kStatusRecOffset + kStatusRecSize);
  EXPECT_EQ(answer[kStatusRecOffset + kStatusModeOffset], kModeReceiptOpen);
  EXPECT_EQ(std::get<std::int64_t>(DecodeAnswer(*FindCommand("GetECRStatus"), answer).at("ECRMode")), 8);
}

TEST(Commands, RequestsAndAnswersRoundTripWithTwoByteCodes) {
  const TCommandDef& cmd = *FindCommand("FNGetFiscalizationResultByNumber");
  const Bytes request = EncodeRequest(cmd, {{"Password", std::int64_t{30}}, {"RegistrationNumber", std::int64_t{2}}});
  // The two code bytes FF 0A come first, then Password in four little-endian bytes (30, 0, 0, 0),
  // then RegistrationNumber in one byte.
  EXPECT_EQ(request, (Bytes{0xFF, 0x0A, 30, 0, 0, 0, 2}));
  EXPECT_EQ(std::get<std::int64_t>(DecodeRequest(cmd, request).at("RegistrationNumber")), 2);

  const Bytes error = EncodeAnswer(cmd, result::kFnNoData, {});
  // An error answer is just the code and the error byte, with no fields after them.
  EXPECT_EQ(error, (Bytes{0xFF, 0x0A, 8}));
  EXPECT_EQ(AnswerError(cmd.Code, error), 8);
  // AnswerError gives -1 when the code does not match or the error byte is missing.
  EXPECT_EQ(AnswerError(0xFF0B, error), -1);
  EXPECT_EQ(AnswerError(cmd.Code, Bytes{0xFF, 0x0A}), -1);

  const Bytes ok = EncodeAnswer(cmd, 0, {{"INN", std::string("7701234567")}, {"FiscalSign", std::int64_t{4000000000}}});
  const TFieldMap back = DecodeAnswer(cmd, ok);
  EXPECT_EQ(std::get<std::string>(back.at("INN")), "7701234567");
  EXPECT_EQ(std::get<std::int64_t>(back.at("FiscalSign")), 4000000000);
  // Dropping the last byte cuts the final field, so decoding must throw instead of reading past
  // the end.
  Bytes cut(ok.begin(), ok.end() - 1);
  EXPECT_THROW(DecodeAnswer(cmd, cut), ECodecError);
}

TEST(Commands, ReadCodeHandlesCutMessages) {
  std::size_t pos = 0;
  // A lone 0xFF prefix and empty input both give -1.
  EXPECT_EQ(ReadCode(Bytes{0xFF}, pos), -1);
  pos = 0;
  EXPECT_EQ(ReadCode(Bytes{}, pos), -1);
  pos = 0;
  EXPECT_EQ(ReadCode(Bytes{0xFF, 0x01, 9}, pos), 0xFF01);
  // A two-byte code leaves pos on the byte after it.
  EXPECT_EQ(pos, 2u);
  // CodeText writes the two bytes of a prefixed code with a space between them.
  EXPECT_EQ(CodeText(0xFF01), "FF 01");
  EXPECT_EQ(CodeText(0x11), "11");
}

TEST(Commands, BitFieldsAreFieldsOfSomeCommand) {
  for (const auto& bit : BitFields()) {
    SCOPED_TRACE(bit.Property);
    bool found = false;
    for (const auto& c : Commands())
      for (const auto* list : {&c.Request, &c.Answer})
        for (const auto& f : *list)
          if (std::strcmp(f.Name, bit.Field) == 0) {
            found = true;
            EXPECT_LT(bit.Bit, 8 * FieldWireSize(f));
          }
    EXPECT_TRUE(found);
  }
}

TEST(ErrorCodes, EveryCodeHasOneTextAndTheFixedOnesMeanWhatProgramsTest) {
  std::set<int> codes;
  // Link and device codes go into one set, so a code may appear only once across both tables.
  for (const auto* table : {&LinkErrors(), &DeviceErrors()})
    for (const auto& e : *table) {
      EXPECT_TRUE(codes.insert(e.Code).second) << e.Code;
      EXPECT_NE(std::strlen(e.Text), 0u);
    }
  EXPECT_STREQ(ErrorText(0), "Ошибок нет");
  EXPECT_STREQ(ErrorText(-1), "Нет связи");
  // The escape is a Cyrillic capital Es, which only looks like the Latin C in "COM".
  EXPECT_STREQ(ErrorText(-2), "\u0421OM порт недоступен");
  EXPECT_STREQ(ErrorText(8), "Нет запрошенных данных");
  EXPECT_STREQ(ErrorText(93), "Таблица или поле не определены");
  // These codes need texts of their own, while 250 and -100 fall back to kTextUnknownError.
  for (int code : {51, 55, 75, 80, -7, -18}) EXPECT_STRNE(ErrorText(code), kTextUnknownError) << code;
  EXPECT_STREQ(ErrorText(250), kTextUnknownError);
  EXPECT_STREQ(ErrorText(-100), kTextUnknownError);
}

}  // namespace
}  // namespace zel
