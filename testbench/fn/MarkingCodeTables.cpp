/*
 * Holds the lookup tables for marking-code check results and the FN's marking states, and turns
 * their codes into display text. Most converters go through CodeToText with a shared fallback
 * text. Bit-field results are expanded into quoted, indented lines joined by newlines. Lookups
 * done through TextOrEmpty return empty text rather than a fallback. Four tables are exported as
 * spans for callers that list or search every entry.
 */
#include "testbench/fn/MarkingCodeTables.h"

#include "common/Translate.h"
#include "fiscal/Gs1Parser.h"

namespace zel {

namespace {

// kUnknownValue is the fallback for numeric result codes, and kUnknownType is the fallback for the
// two marking-type converters.
constexpr const char* kUnknownValue = "неизвестное значение";
constexpr const char* kUnknownType = "Неизвестный тип";

constexpr TCodeText kMarkingTypesData[] = {
    {kMarkingUnknown, "Нераспознанный код"},
    {kMarkingEan8, "Код EAN-8, UPC-E"},
    {kMarkingEan13, "Код EAN-13, UPC-A"},
    {kMarkingItf14, "Код ITF-14"},
    {kMarkingDataMatrix, "Код GS1 Data Matrix"},
    {kMarkingFur, "Код мехового изделия"},
    {kMarkingOsuEan8, "ОСУ EAN-8"},
    {kMarkingOsuEan13, "ОСУ EAN-13"},
    {kMarkingOsuItf14, "ОСУ GTIN ITF14"},
    {kMarkingEgais20, "Код EGAIS 2.0 PDF14"},
    {kMarkingEgais30, "Код EGAIS 3.0 Data Matrix"},
};

// Covers the same kinds as kMarkingTypesData except the OSU entries, and each name carries a
// number in parentheses.
constexpr TCodeText kProductCodeKindsData[] = {
    {kMarkingUnknown, "Нераспознанный код (0)"},
    {kMarkingEan8, "Код EAN-8, UPC-E (17672)"},
    {kMarkingEan13, "Код EAN-13, UPC-A (17677)"},
    {kMarkingItf14, "Код ITF-14 (18702)"},
    {kMarkingDataMatrix, "Код GS1 Data Matrix (17485)"},
    {kMarkingFur, "Код мехового изделия (21062)"},
    {kMarkingEgais20, "Код EGAIS 2.0 PDF14 (50452)"},
    {kMarkingEgais30, "Код EGAIS 3.0 Data Matrix (50462)"},
};

// The entries are not in the same order as the other tables. TextOrEmpty matches by code, so the
// order does not change what ProductCodeHint returns.
constexpr TCodeText kProductCodeHintsData[] = {
    {kMarkingUnknown, "Массив информации шк товара. Длина до 30 байт"},
    {kMarkingDataMatrix, "Серийный номер (и GTIN)"},
    {kMarkingEan8, "Код товара в кодировке EAN-8 в формате ASCII. 8 цифр"},
    {kMarkingEan13, "Код товара в кодировке EAN-13 в формате ASCII. 13 цифр"},
    {kMarkingItf14, "Код товара в кодировке ITF-14 в формате ASCII. 14 цифр"},
    {kMarkingFur, "Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)"},
    {kMarkingEgais20, "Код EGAIS 2.0 в кодировке ASCII. 23 символа (с 9 по 31 из 68)"},
    {kMarkingEgais30, "Код EGAIS 3.0 в кодировке ASCII. Первые 14 символов из 150"},
};

// Plain strings without codes. Each entry's leading number is its index in kItemStatuses plus one.
constexpr const char* kItemStatusesData[] = {
    "1. Штучный товар, реализован",
    "2. Мерный товар, в стадии реализации",
    "3. Штучный товар, возвращен",
    "4. Часть товара, возвращена",
    "5. Штучный товар, в стадии реаизации",
    "6. Мерный товар, реализован",
};

constexpr TCodeText kCheckItemLocalErrorsData[] = {
    {0, "КМ проверен в ФН"},
    {1, "КМ данного типа не подлежит проверке в ФН"},
    {2, "ФН не содержит ключ проверки кода проверки этого КМ"},
    {3, "Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный"},
    {4, "Внутренняя ошибка в ФН при проверке этого КМ"},
};

constexpr TCodeText kMarkingTypes2Data[] = {
    {0, "Тип КМ не идентифицирован"},
    {1, "Короткий КМ"},
    {2, "КМ со значением кода проверки длиной 88 символов, подлежащим проверке в ФН"},
    {3, "КМ со значением кода проверки длиной 44 символа, не подлежащим проверке в ФН"},
    {4, "КМ со значением кода проверки длиной 44 символа, подлежащим проверке в ФН"},
    {5, "КМ со значением кода проверки длиной 4 символа, не подлежащим проверке в ФН"},
    {255, "КМ не подлежит проверке"},
};

constexpr TCodeText kKMServerErrorCodesData[] = {
    {0, "Ошибок нет"},
    {255, "Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась"},
};

// Bit, text when set, text when clear.
struct TBitChoice {
  // The bit position, counted from 0, that Bit() shifts the value right by.
  int Bit;
  const char* Set;
  const char* Clear;
};

// Each of the five entries always yields one line, so the text has five lines whatever the value.
constexpr TBitChoice kKMServerCheckingBits[] = {
    {0, "код маркировки проверен", "код маркировки не был проверен ФН и (или) ОИСМ"},
    {1, "результат проверки КП КМ положительный",
     "результат проверки КП КМ отрицательный или код маркировки не был проверен"},
    {2, "проверка статуса ОИСМ выполнена", "сведения о статусе товара от ОИСМ не получены"},
    {3, "от ОИСМ получены сведения, что планируемый статус товара корректен",
     "от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от ОИСМ не получены"},
    {4, "результат проверки КП КМ сформирован ККТ, работающей в автономном режиме",
     "результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных"},
};

// Codes without an entry, such as 6, get kUnknownValue.
constexpr TCodeText kReasonErrorsData[] = {
    {1, "Неверный фискальный признак"},     {2, "Неверный формат ответа"}, {3, "Неверный номер запроса в ответе"},
    {4, "Неверный номер ФН"},               {5, "Неверный CRC блока данных"}, {7, "Неверная длина ответа"},
};

constexpr TCodeText kMarkingTypesExData[] = {
    {0, "КМ-88"}, {1, "Симметричный"}, {2, "Табачный"}, {3, "КМ-44"}, {255, "GS-1 без маркировки"},
};

constexpr TCodeText kMessageStatesData[] = {
    {0, "нет активного обмена"},
    {1, "начато чтение уведомления"},
    {2, "ожидание квитанции на уведомление"},
};

constexpr TCodeText kMCCheckStatusesData[] = {
    {0, "работа с КМ временно заблокирована"},
    {1, "нет КМ на проверке"},
    {2, "передан КМ в команде B1h"},
    {3, "сформирован запрос о статусе КМ в команде B5h"},
    {4, "получен ответ на запрос о статусе КМ в команде B6h"},
};

constexpr TCodeText kMCNotificationStatusesData[] = {
    {0, "уведомление о реализации не формируется"},
    {1, "начато формирование уведомления о реализации"},
};

constexpr TCodeText kMCStorageSizesData[] = {
    {0, "менее чем 50%"},
    {1, "от 50 до 80%"},
    {2, "от 80 до 90%"},
    {3, "более чем 90%"},
};

// Two blanks and the phrase in double quotes.
std::string QuotedLine(const char* phrase) { return "  \"" + Tr(phrase) + "\""; }

// The translated text of `code`, or an empty text when the table has none.
std::string TextOrEmpty(std::span<const TCodeText> table, std::int64_t code) {
  // A linear scan where the first matching code wins. Returning empty text lets callers show
  // nothing instead of an "unknown" phrase.
  for (const TCodeText& e : table)
    if (e.Code == code) return Tr(e.Text);
  return {};
}

// Example: v = 5 has bits 0 and 2 set, so Bit(5, 0) and Bit(5, 2) are true and Bit(5, 1) is false.
bool Bit(std::int64_t v, int bit) { return ((v >> bit) & 1) != 0; }

}  // namespace

// Spans over the constexpr arrays let other files walk or search the tables without knowing their
// sizes.
const std::span<const TCodeText> kMarkingTypes{kMarkingTypesData};
const std::span<const TCodeText> kProductCodeKinds{kProductCodeKindsData};
const std::span<const TCodeText> kProductCodeHints{kProductCodeHintsData};
const std::span<const char* const> kItemStatuses{kItemStatusesData};

std::string CheckItemLocalResultToStr(std::int64_t v) {
  // Bit 0 chooses the first line. Bit 1 then adds the positive-result line. If bit 1 is clear but
  // bit 0 is set, the negative-result line is added instead. Traced: v = 0 gives one line, v = 1
  // gives "checked" and negative, v = 3 gives "checked" and positive, and v = 2 gives "cannot be
  // checked" and positive.
  std::string text = QuotedLine(Bit(v, 0)
                                    ? "код маркировки проверен фискальным накопителем с использованием ключа проверки КП"
                                    : "код маркировки не может быть проверен фискальным накопителем с использованием ключа проверки КП");
  if (Bit(v, 1))
    text += "\n" + QuotedLine("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный");
  else if (Bit(v, 0))
    text += "\n" + QuotedLine("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный");
  return text;
}

std::string CheckItemLocalErrorToStr(std::int64_t v) { return CodeToText(kCheckItemLocalErrorsData, v, kUnknownValue); }
std::string MarkingTypeToStr2(std::int64_t v) { return CodeToText(kMarkingTypes2Data, v, kUnknownValue); }

// There is no fallback here: codes other than 0 and 255 give empty text.
std::string KMServerErrorCodeToStr(std::int64_t v) { return TextOrEmpty(kKMServerErrorCodesData, v); }

std::string KMServerCheckingStatusToStr(std::int64_t v) {
  std::string text;
  for (const TBitChoice& b : kKMServerCheckingBits) {
    // The newline goes before every line but the first, so the text never ends with a newline.
    if (!text.empty()) text += "\n";
    text += QuotedLine(Bit(v, b.Bit) ? b.Set : b.Clear);
  }
  return text;
}

std::string ReasonErrorToStr(std::int64_t v) { return CodeToText(kReasonErrorsData, v, kUnknownValue); }

std::string MarkingTypeToStr(std::int64_t type, std::int64_t typeEx) {
  // Only the Data Matrix type appends the extended type after a colon, and every other type
  // ignores typeEx. For example, kMarkingDataMatrix with typeEx 3 gives the name, ": " and
  // "КМ-44". An unknown typeEx adds kUnknownType after the colon.
  const std::string name = CodeToText(kMarkingTypes, type, kUnknownType);
  if (type == kMarkingDataMatrix) return name + ": " + MarkingTypeexToStr(typeEx);
  return name;
}

std::string MarkingTypeexToStr(std::int64_t v) { return CodeToText(kMarkingTypesExData, v, kUnknownType); }
std::string MessageStateToStr(std::int64_t v) { return CodeToText(kMessageStatesData, v, kUnknownValue); }
std::string MCCheckStatusToStr(std::int64_t v) { return CodeToText(kMCCheckStatusesData, v, kUnknownValue); }
std::string MCNotificationStatusToStr(std::int64_t v) {
  return CodeToText(kMCNotificationStatusesData, v, kUnknownValue);
}
std::string MCStorageSizeToStr(std::int64_t v) { return CodeToText(kMCStorageSizesData, v, kUnknownValue); }
// Kinds with no hint entry give empty text, so a caller can leave the hint blank.
std::string ProductCodeHint(std::int64_t kind) { return TextOrEmpty(kProductCodeHintsData, kind); }

}  // namespace zel
