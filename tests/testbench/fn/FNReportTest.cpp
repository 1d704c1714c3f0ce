// FN status page report blocks built from plain values.
#include <gtest/gtest.h>

#include <algorithm>

#include "testbench/fn/DateTimeUtils.h"
#include "testbench/fn/FNReport.h"

namespace zel {
namespace {

// Only UTF-8 lead bytes are counted. "Номер ФН" is 15 bytes but 8 characters, so width 24 adds 16
// spaces. A name at or over the width gets no padding.
std::string Pad(const std::string& name, std::size_t width) {
  std::size_t chars = 0;
  for (char c : name)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  return " " + name + std::string(chars < width ? width - chars : 0, ' ') + ": ";
}
// Value lines pad names to 24 characters, and yes/no lines to 40.
std::string Line(const std::string& name, const std::string& value) { return Pad(name, 24) + value; }
std::string Bool(const std::string& name, bool flag) { return Pad(name, 40) + (flag ? "[да]" : "[нет]"); }
const std::string kSeparator = " " + std::string(40, '-');

TEST(FNReport, StatusBlock) {
  TFNStatusValues v;
  // Life state 3 has its low two bits set, so only "настройка" and "Открыт фискальный режим" read
  // [да]. Current document 3 has no name, so it shows "Неизвестный тип документа". The warning
  // flags 0x0A show as "0Ah, 10".
  v.FNLifeState = 3;
  v.FNCurrentDocument = 3;
  v.FNDocumentData = 1;
  v.FNSessionState = 1;
  v.FNWarningFlags = 0x0A;
  v.DateTime = EncodeDateTime(2024, 5, 6, 7, 8, 9);
  v.SerialNumber = "9999078900001234";
  v.DocumentNumber = 42;
  TReportBuilder r(kFNReportWidths);
  AddFNStatus(r, v);
  const std::vector<std::string> expected{
      kSeparator,
      Line("Состояние фазы жизни", "03h, 3"),
      kSeparator,
      Line("  Проведена настройка ФН", "[да]"),
      Line("  Открыт фискальный режим", "[да]"),
      Line("  Закрыт фискальный режим", "[нет]"),
      Line("  Закончена передача фискальных данных в ОФД", "[нет]"),
      kSeparator,
      Line("Текущий документ", "03h, Неизвестный тип документа"),
      Line("Данные документа", "01h, Получены данные документа"),
      Line("Состояние смены", "01h, Смена открыта"),
      Line("Флаги предупреждения", "0Ah, 10"),
      Line("Дата и время ФН", "06.05.2024 07:08:09"),
      Line("Номер ФН", "9999078900001234"),
      Line("Номер последнего ФД", "42"),
  };
  EXPECT_EQ(r.Lines(), expected);
}

TEST(FNReport, FoundDocumentDetailsByType) {
  TFNDocumentValues v;
  v.Date = EncodeDateTime(2024, 1, 2);
  // Time carries only a time of day on 30.12.1899. The report joins it with Date into "02.01.2024
  // 03:04:05".
  v.Time = EncodeDateTime(1899, 12, 30, 3, 4, 5);
  v.DocumentNumber = 7;
  // 3000000000 is above the 32-bit signed range and must print in full.
  v.FiscalSign = 3000000000;
  v.OperationType = 1;
  // 123.456 prints rounded to two places as "123.46".
  v.Summ1 = 123.456;
  v.SessionNumber = 12;
  v.DocumentCount = 4;
  v.Date2 = EncodeDateTime(2023, 12, 31);
  v.Time2 = EncodeDateTime(1899, 12, 30, 23, 0, 0);
  v.INN = "7700000000";
  v.KKTRegistrationNumber = "0000000001000001";

  const std::vector<std::string> head{Line("Дата", "02.01.2024 03:04:05"), Line("Номер ФД", "7"),
                                      Line("Фискальный признак", "3000000000")};
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
  };
  // Types with no details get only the type and ticket lines. Types 2 and 5 add the shift number,
  // 3 and 31 the operation and sum, 6 the INN and registration number, and 21 the count and the
  // date built from Date2 and Time2.
  const struct {
    int type;
    std::string name;
    std::vector<std::string> details;
  } cases[] = {
      {41, "Бланк строгой отчетности", {}},
      {7, "Подтверждение оператора", {}},
      {0, "Нет открытого документа", {}},
      {99, "Неизвестный тип документа", {}},
      {2, "Отчет об открытии смены", with({Line("Номер смены", "12")})},
      {5, "Отчет о закрытии смены", with({Line("Номер смены", "12")})},
      {3, "Кассовый чек", with({Line("Тип операции", "1"), Line("Сумма операции", "123.46")})},
      {31, "Кассовый чек коррекции", with({Line("Тип операции", "1"), Line("Сумма операции", "123.46")})},
      {6, "Отчет о закрытии фискального накопителя",
       with({Line("ИНН", "7700000000"), Line("Рег. номер ККТ", "0000000001000001")})},
      {21, "Отчет о текущем состоянии расчетов",
       with({Line("Кол-во неподтвержд. документов", "4"), Line("Дата 1-го неподтвержд. документа", "31.12.2023 23:00:00")})},
  };
  for (const auto& c : cases) {
    v.DocumentType = c.type;
    // The OFD ticket is set only for type 3, so every other type must print [нет].
    v.OFDTicketReceived = c.type == 3;
    TReportBuilder r(kFNReportWidths);
    AddFoundDocument(r, v);
    std::vector<std::string> expected{Line("Тип фиск. документа", std::to_string(c.type) + ", " + c.name),
                                      Line("Получена ли квитанция из ОФД", c.type == 3 ? "[да]" : "[нет]")};
    expected.insert(expected.end(), c.details.begin(), c.details.end());
    EXPECT_EQ(r.Lines(), expected) << c.type;
  }
}

TEST(FNReport, RegistrationChangeBlocks) {
  TFNDocumentValues v;
  v.DocumentType = 11;
  v.INN = "7700000000";
  v.INNOFD = "7704211201";
  // 0b100001 is 33, which is the code printed on the "Код сист. налогообложения" line.
  v.TaxType = 0b100001;        // ОСН, Патент
  v.WorkMode = 0b010010;       // Автономный режим, Режим БСО
  v.WorkModeEx = 0b1000;       // printer in a vending machine
  v.RegistrationReasonCode = 4;
  // This sets bits 31 and 0, which give 2147483649 and exactly the two [да] reason lines in the
  // tail.
  v.RegistrationReasonCodeEx = (1LL << 31) | 1;
  TReportBuilder r(kFNReportWidths);
  AddFoundDocument(r, v);
  const auto& lines = r.Lines();
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has(Line("ИНН ОФД", "7704211201")));
  EXPECT_TRUE(has(Line("Код сист. налогообложения", "33")));
  EXPECT_TRUE(has(Bool("  ОСН", true)));
  EXPECT_TRUE(has(Bool("  УСН доход", false)));
  EXPECT_TRUE(has(Bool("  Патент", true)));
  EXPECT_TRUE(has(Bool("  Автономный режим", true)));
  EXPECT_TRUE(has(Bool("  Применение в Интернет", false)));
  EXPECT_TRUE(has(Bool("  Признак установки принтера в автомате", true)));
  // The page shows the first six work-mode bits and four extended ones.
  EXPECT_FALSE(has(Bool("  ККТ в общественном питании", false)));
  EXPECT_FALSE(has(Bool("  Признак торговли маркиров. товарами (1.2)", false)));
  EXPECT_TRUE(has(Line("Код причины перерегистрации", "4")));
  ASSERT_GE(lines.size(), 3u);
  // The reason block closes the report and lists only the bits that are set.
  const std::vector<std::string> tail(lines.end() - 3, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{Line("Код причины изменения сведений о ККТ", "2147483649"),
                                            Bool("  Замена фискального накопителя", true),
                                            Bool("  Иные причины", true)}));

  TReportBuilder none(kFNReportWidths);
  // A zero code leaves only the code line.
  AddRegistrationReasonCodeEx(none, 0);
  EXPECT_EQ(none.Lines(), (std::vector<std::string>{Line("Код причины изменения сведений о ККТ", "0")}));
}

TEST(FNReport, ButtonOutputs) {
  TReportBuilder r(kFNReportWidths);
  // A third argument of -1 leaves out the percentage line, while 0 adds it as "0 %".
  AddFNFreeMemoryResource(r, 100, 512, -1);
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{Line("Ресурс данных 5 летнего хранения", "100 документов"),
                                                 Line("Ресурс данных 30 дневного хранения", "512 Кб")}));
  r.Clear();
  AddFNFreeMemoryResource(r, 1, 2, 0);
  ASSERT_EQ(r.Lines().size(), 3u);
  EXPECT_EQ(r.Lines()[2], Line("Процент заполнения оласти хранения увед. о реализации маркир. товара", "0 %"));

  r.Clear();
  // Software type 1 reads "01h, Серийная версия" and OSU status 255 reads "ФН не поддерживает
  // ОСУ". The expiry line shows only the date, followed by the counts 11 and 1.
  AddFNVersion(r, "fn-1.2", 1);
  AddFNOSUSupportStatus(r, 255);
  AddFNExpiration(r, EncodeDateTime(2027, 3, 1, 12, 0, 0), 11, 1);
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{Line("Версия ПО ФН", "fn-1.2"), Line("Тип ПО ФН", "01h, Серийная версия"),
                                                 Line("Статус поддержки ОСУ:", "255, ФН не поддерживает ОСУ"),
                                                 Line("Срок действия ФН", "01.03.2027"),
                                                 Line("Кол-во оставшихся отчетов о перерегистрации", "11"),
                                                 Line("Выполнено отчетов о перерегистрации", "1")}));

  r.Clear();
  AddSessionKeyUpdate(r, 0, 13);
  // Text joins the lines with "\n". The third line has no leading space.
  EXPECT_EQ(r.Text(), " Состояние обновления ключей:\n ОБНОВЛЕНО КЛЮЧЕЙ: 3, ОШИБОК НЕТ\nОбновление ключей проверки не выполнено.");

  r.Clear();
  // An empty answer adds no line, and 0xFF maps to "Нет связи с сервером ОКП".
  AddOKPKeyUpdateAnswer(r, {});
  EXPECT_TRUE(r.Lines().empty());
  AddOKPKeyUpdateAnswer(r, {0xFF});
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{" Результат обновления ключей ОКП: Нет связи с сервером ОКП"}));
}

}  // namespace
}  // namespace zel
