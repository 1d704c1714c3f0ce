// The fiscalization page's report blocks.
#include <gtest/gtest.h>

#include <algorithm>

#include "testbench/fn/DateTimeUtils.h"
#include "testbench/fn/RegistrationReport.h"

namespace zel {
namespace {

// Builds the line the report is expected to hold. It counts UTF-8 characters by skipping
// continuation bytes (10xxxxxx), so Cyrillic names, at two bytes per letter, are padded by
// characters. For example, "Дата" is 4 characters in 8 bytes and gets 20 spaces. A name of 24 or
// more characters gets no padding.
std::string Line(const std::string& name, const std::string& value) {
  std::size_t chars = 0;
  for (char c : name)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  return " " + name + std::string(chars < 24 ? 24 - chars : 0, ' ') + ": " + value;
}

// True when any report line contains the fragment anywhere within it.
bool Has(const TReportBuilder& r, const std::string& part) {
  return std::any_of(r.Lines().begin(), r.Lines().end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Code 0 maps to an empty text, and codes below 1 or above 4 fall back to "Неизвестный код".
TEST(RegistrationReport, ReasonCodeTexts) {
  const struct {
    std::int64_t code;
    const char* text;
  } cases[] = {{0, ""}, {1, "Замена ФН"}, {2, "Замена ОФД"}, {3, "Изменение реквизитов"},
               {4, "Изменение настроек ККТ"}, {5, "Неизвестный код"}, {-1, "Неизвестный код"}};
  for (const auto& c : cases) EXPECT_EQ(ReasonCodeToStr(c.code), c.text) << c.code;
}

TEST(RegistrationReport, ResultsCarryEightModeBitsAndTheReasonInWords) {
  TFNDocumentValues v;
  v.INN = "7700000000";
  v.KKTRegistrationNumber = "0000000001002292";
  v.TaxType = 33;
  // 0xC4 is 196 in decimal, the number the "Режим работы" line is expected to show.
  v.WorkMode = 0xC4;    // automatic, catering, wholesale
  v.WorkModeEx = 0x81;  // excise goods, vending machine
  v.Date = EncodeDateTime(2024, 5, 6, 0, 0, 0);
  // Only the time of day of this value is expected in the "Время" line, while the date comes from
  // v.Date.
  v.Time = EncodeDateTime(1899, 12, 30, 7, 8, 9);
  // Two bits are set here, which matches the two reason lines counted as "[да]" below.
  v.RegistrationReasonCodeEx = 0x80000001u;
  TReportBuilder r(kFNReportWidths);
  AddRegistrationResult(r, v);
  const std::string yes = ": [да]";
  EXPECT_TRUE(Has(r, Line("Режим работы", "196")));
  EXPECT_TRUE(Has(r, "  ККТ в общественном питании") && Has(r, "  Оптовая торговля с организациями и ИП"));
  EXPECT_EQ(std::count_if(r.Lines().begin(), r.Lines().end(),
                          [&](const std::string& l) { return l.find(yes) != std::string::npos; }),
            2 + 3 + 2 + 2)  // tax 0 and 5, three work modes, two extended, two reasons
      << r.Text();
  // The name "ККТ с торговым автоматом (1.2)" is 30 characters and is indented two spaces. The
  // boolean column is 40 characters wide, so 8 spaces fill it before ": [да]".
  EXPECT_TRUE(Has(r, "ККТ с торговым автоматом (1.2)" + std::string(40 - 2 - 30, ' ') + yes)) << r.Text();
  EXPECT_TRUE(Has(r, "Код причины перерегистрации: 0, ")) << "the name is longer than the column";
  // The empty text for code 0 must not be followed by a second separator.
  EXPECT_FALSE(Has(r, "Код причины перерегистрации: 0, ,"));
  EXPECT_TRUE(Has(r, Line("Дата", "06.05.2024")));
  EXPECT_TRUE(Has(r, Line("Время", "07:08:09")));
}

}  // namespace
}  // namespace zel
