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

}  // namespace
}  // namespace zel
