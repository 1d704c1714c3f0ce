// A document as text from its TLV records.
#include <gtest/gtest.h>

#include "common/Hex.h"
#include "common/Translate.h"
#include "fiscal/DocumentText.h"

namespace zel {
namespace {

TEST(DocumentText, RecordsWithAndWithoutTagNumbers) {
  SetLanguage("ru");
  const std::vector<Bytes> records = {
      *PackedHexToBytes("1004040003000000"),                   // 1040: 3
      *PackedHexToBytes("2304" "1200" "3704" "0200" "E204" "FF03" "0300" "03D007" "9999" "0100" "41"),  // 1059
      *PackedHexToBytes("FC030200C409"),                       // 1020: 25.00
  };
  EXPECT_EQ(DocumentText(records, false),
            "Номер ФД: 3\nПредмет расчета:\n  Цена: 12.50\n  Количество: 2.000\n  Тег 39321: 41\nИтог: 25.00\n");
  EXPECT_EQ(DocumentText({records[0]}, true), "(1040) Номер ФД: 3\n");
  EXPECT_EQ(DocumentText({*PackedHexToBytes("1004090001")}, false), "<обрезанная запись>\n");
}

// Tags outside the text's own names read as the tag dictionary names them: sums
// with kopecks, structures such as agent data opened, byte arrays in hex.
TEST(DocumentText, OtherTagsByTheDictionary) {
  SetLanguage("ru");
  const std::string street = "ул. Мира";
  Bytes agent = *PackedHexToBytes("ED03" "0800");  // 1005, 8 bytes: filled below
  agent.resize(4);
  agent[2] = static_cast<std::uint8_t>(street.size());
  agent.insert(agent.end(), street.begin(), street.end());
  Bytes record = *PackedHexToBytes("C704" "0000");  // 1223
  record[2] = static_cast<std::uint8_t>(agent.size());
  record.insert(record.end(), agent.begin(), agent.end());
  const std::vector<Bytes> records = {
      record,
      *PackedHexToBytes("4E04" "0200" "8306"),          // 1102: 16.67
      *PackedHexToBytes("8A04" "0300" "444D01"),        // 1162: bytes
      *PackedHexToBytes("0D05" "0100" "03"),            // 1293: a count, not a sum
  };
  EXPECT_EQ(DocumentText(records, true),
            "(1223) данные агента:\n  (1005) адрес оператора перевода: ул. Мира\n"
            "(1102) сумма НДС чека по ставке 20%: 16.67\n(1162) код товара: 44 4D 01\n(1293) числитель: 3\n");
}

}  // namespace
}  // namespace zel
