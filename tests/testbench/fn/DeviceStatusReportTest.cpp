// Device status report: flags formats and what models with an FN leave out.
#include <gtest/gtest.h>

#include <algorithm>

#include "testbench/fn/DeviceStatusReport.h"

namespace zel {
namespace {

// Contains matches a substring in any line, unlike the exact-line has() used further down.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Both samples share every value except CapFN, so any difference in the report comes from the FN
// flag alone.
TECRStatusValues Sample(bool capFN) {
  TECRStatusValues v;
  v.CapFN = capFN;
  v.CapCashCore = true;
  v.ECRMode = 2;
  v.ECRModeDescription = "Открытая смена";
  v.FMSoftVersion = "WN";
  v.Flags.ECRFlags = 0x0123;
  v.FMFlags.FMFlags = 0x05;
  v.PortNumber = 1;
  return v;
}

// 0x0123 is 291, hence "0123h, 291". The label "ФлагиKKT" is 8 characters, padded to width 26 with
// 18 spaces.
TEST(DeviceStatusReport, FlagsLineShowsHexAndDecimal) {
  TReportBuilder r(kDeviceStatusReportWidths);
  TDeviceFlagValues flags;
  flags.ECRFlags = 0x0123;
  flags.PointPosition = true;
  AddDeviceFlags(r, flags, false, DeviceFlagsLabel(true));
  ASSERT_EQ(r.Lines().size(), 19u);  // separator, flags, separator, 16 yes/no lines
  EXPECT_EQ(r.Lines()[1], " ФлагиKKT" + std::string(18, ' ') + ": 0123h, 291");
  EXPECT_EQ(r.Lines()[14], " 2 знака после запятой в цене" + std::string(5, ' ') + ": [да]");

  TReportBuilder full(kFullStatusReportWidths);
  // Passing true drops the two EKLZ lines, so 19 lines become 17. The shorter label "Флаги" is 5
  // characters and is padded to width 24 with 19 spaces.
  AddDeviceFlags(full, flags, true, DeviceFlagsLabel(false));
  EXPECT_EQ(full.Lines()[1], " Флаги" + std::string(19, ' ') + ": 0123h, 291");
  EXPECT_EQ(full.Lines().size(), 17u);  // the two EKLZ lines are gone
  EXPECT_FALSE(Contains(full.Lines(), "ЭКЛЗ"));
}

// Each fiscal-memory or EKLZ text must appear only in the report built without an FN.
TEST(DeviceStatusReport, ModelsWithFNHaveNoFiscalMemoryOrEKLZLines) {
  const char* fmOnly[] = {"Версия ПО ФП", "Сборка ПО ФП", "Дата ПО ФП", "Количество фискализаций",
                          "Осталось фискализаций", "Свободных записей в ФП", "Флаги ФП", "24 часа в ФП кончились",
                          "ФП1 есть", "ЭКЛЗ", "Повреждена запись фискализации", "Тип последней записи ФП"};
  TReportBuilder withFN(kDeviceStatusReportWidths), withoutFN(kDeviceStatusReportWidths);
  AddLongStatusReport(withFN, Sample(true));
  AddLongStatusReport(withoutFN, Sample(false));
  for (const char* text : fmOnly) {
    EXPECT_FALSE(Contains(withFN.Lines(), text)) << text;
    EXPECT_TRUE(Contains(withoutFN.Lines(), text)) << text;
  }
  // These lines do not depend on CapFN. The SKNO status is absent because Sample leaves CapSKNO
  // unset.
  for (const auto* lines : {&withFN.Lines(), &withoutFN.Lines()}) {
    EXPECT_TRUE(Contains(*lines, "  2, Открытая смена"));
    EXPECT_TRUE(Contains(*lines, " Информация о ключах:      : инфраструктура kordel"));
    EXPECT_TRUE(Contains(*lines, "Интерфейс подключения     : 1, USB vCOM"));
    EXPECT_TRUE(Contains(*lines, "Заводской номер           : не введен"));
    EXPECT_TRUE(Contains(*lines, "ИНН                       : не задан"));
    EXPECT_TRUE(Contains(*lines, "Режим АСПД"));
    EXPECT_FALSE(Contains(*lines, "Статус СКНО"));
  }
  // 0x05 appears as "05h, 5" only when no FN is present.
  EXPECT_TRUE(Contains(withoutFN.Lines(), "Флаги ФП                  : 05h, 5"));
  EXPECT_TRUE(Contains(withoutFN.Lines(), "Батарея ФП заряжена более 80 %   : [да]"));
}

// "Запросы" and the state section of "Полное состояние" come from one report;
// each form keeps the lines its page has always shown.
TEST(DeviceStatusReport, LongReportFormsKeepTheirPagesLines) {
  // " name", padded to the width, ": value"
  auto line = [](const std::string& name, const std::string& value, int width) {
    // Only UTF-8 lead bytes are counted, so a Cyrillic name pads by characters, not bytes. "Флаги
    // ФП" is 8 characters, so width 26 adds 18 spaces. std::max keeps the padding at zero for
    // names longer than the width.
    int chars = 0;
    for (char c : name)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    return " " + name + std::string(static_cast<std::size_t>(std::max(0, width - chars)), ' ') + ": " + value;
  };
  // The two serial numbers differ so each form shows which one it uses: "Запросы" shows table 18's
  // 0012345678, and the full form shows the status value 12345678.
  TECRStatusValues v = Sample(false);
  v.SerialNumber = "0012345678";      // table 18
  v.StatusSerialNumber = "12345678";  // the status's own
  v.FMFlagsEx = 0x0A;
  v.CapSKNO = true;
  TReportBuilder requests(kDeviceStatusReportWidths), full(kFullStatusReportWidths);
  AddLongStatusReport(requests, v);
  AddLongStatusReport(full, v, EStatusReportForm::Full);
  // has() needs an exact whole line, so padding, indent and value are all checked.
  auto has = [](const TReportBuilder& r, const std::string& text) {
    return std::find(r.Lines().begin(), r.Lines().end(), text) != r.Lines().end();
  };
  // "Запросы" indents the mode with two spaces and the full form with one. FMFlagsEx 0x0A shows as
  // "0Ah, 10" only in the full form. The SKNO status, enabled by CapSKNO, appears only in
  // "Запросы".
  const struct {
    std::string text;
    bool inRequests, inFull;
  } cases[] = {
      {" Запрос состояния:", true, false},
      {"  2, Открытая смена", true, false},
      {" 2, Открытая смена", false, true},
      {line("Информация о ключах: ", "инфраструктура kordel", 26), true, false},
      {line("Интерфейс подключения", "1, USB vCOM", 26), true, false},
      {line("Интерфейс подключения", "1", 24), false, true},
      {line("Заводской номер", "0012345678", 26), true, false},
      {line("Заводской номер", "12345678", 24), false, true},
      {line("ФлагиKKT", "0123h, 291", 26), true, false},
      {line("Флаги", "0123h, 291", 24), false, true},
      {line("Флаги ФП", "05h, 5", 26), true, false},
      {line("Флаги ФП", "05h, 5", 24), false, true},
      {line("Доп. Флаги ФП", "0Ah, 10", 24), false, true},
      {"Статус СКНО: 0000h", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has(requests, c.text), c.inRequests) << c.text;
    EXPECT_EQ(has(full, c.text), c.inFull) << c.text;
  }
  for (const char* text : {"Блокировка ККТ по неверному паролю НИ", "Тип последней записи ФП"}) {
    EXPECT_TRUE(Contains(requests.Lines(), text)) << text;
    EXPECT_FALSE(Contains(full.Lines(), text)) << text;
  }
  // The full form closes with a separator of 52 dashes.
  EXPECT_EQ(full.Lines().back(), " " + std::string(52, '-'));

  // With an FN the full form shows no serial number; "Запросы" shows table 18's.
  TReportBuilder requestsFN(kDeviceStatusReportWidths), fullFN(kFullStatusReportWidths);
  AddLongStatusReport(requestsFN, Sample(true));
  AddLongStatusReport(fullFN, Sample(true), EStatusReportForm::Full);
  EXPECT_TRUE(Contains(requestsFN.Lines(), "Заводской номер"));
  EXPECT_FALSE(Contains(fullFN.Lines(), "Заводской номер"));
  EXPECT_FALSE(Contains(fullFN.Lines(), "Флаги ФП"));
}

// With ModelID and CapLastPrintResult unset, no key-update or last-print lines appear. The battery
// voltage 3.1 is printed with two decimals as "3.10".
TEST(DeviceStatusReport, ShortReportKeyAndPrintLines) {
  TShortStatusValues v;
  v.ECRMode = 4;
  v.ECRModeDescription = "Закрытая смена";
  v.BatteryVoltage = 3.1;
  v.UpdateKeysResultCode = 254;
  v.UpdateKeysStatus = 0b1011;  // two keys, urgent
  v.LastPrintResult = 3;
  TReportBuilder plain(kDeviceStatusReportWidths);
  AddShortStatusReport(plain, v);
  EXPECT_TRUE(Contains(plain.Lines(), " 4, Закрытая смена"));
  EXPECT_TRUE(Contains(plain.Lines(), "Напряжение батареи, В     : 3.10"));
  EXPECT_FALSE(Contains(plain.Lines(), "ключей"));
  EXPECT_FALSE(Contains(plain.Lines(), "Результат последней печати"));

  // Setting ModelID to 254 together with CapLastPrintResult brings in the key and print lines. The
  // status 0b1011 is 11. This report closes with a 40-dash separator.
  v.ModelID = 254;
  v.CapLastPrintResult = true;
  TReportBuilder r(kDeviceStatusReportWidths);
  AddShortStatusReport(r, v);
  EXPECT_TRUE(Contains(r.Lines(), ": 254, Обновление не производилось, потому что не требуется"));
  EXPECT_TRUE(Contains(r.Lines(), ": 11, Требуется срочное обновление"));
  EXPECT_TRUE(Contains(r.Lines(), "Кол-во обновленных ключей : 2"));
  EXPECT_TRUE(Contains(r.Lines(), "Результат последней печати: 3"));
  EXPECT_EQ(r.Lines().back(), " " + std::string(40, '-'));
}

// The expectations fit one line per bit after the header, starting from bit 0. 0x0881 sets bits 0,
// 7 and 11, which are the [да] entries 1, 8 and 12, while bit 1 is clear, so entry 2 is [нет].
TEST(DeviceStatusReport, SKNOStatusLines) {
  TReportBuilder r(kDeviceStatusReportWidths);
  AddSKNOStatus(r, 0x0881);
  ASSERT_EQ(r.Lines().size(), 13u);
  EXPECT_EQ(r.Lines()[0], "Статус СКНО: 0881h");
  EXPECT_EQ(r.Lines()[1], "Занят: [да]");
  EXPECT_EQ(r.Lines()[2], "СКЗИ: [нет]");
  EXPECT_EQ(r.Lines()[8], "Смена открыта: [да]");
  EXPECT_EQ(r.Lines()[12], "СКНО исправно: [да]");
}

}  // namespace
}  // namespace zel
