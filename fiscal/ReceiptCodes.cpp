/*
 * Holds the code-to-caption tables the receipt pages offer: tax rates, tax systems, payment
 * methods and items, measure units and receipt kinds. They are exposed as spans. GetCheckType and
 * PositionCheckType turn a receipt kind's list index into a check type. SplitPhoneList breaks a
 * comma-separated contact field into items.
 */
#include "fiscal/ReceiptCodes.h"

#include "common/Text.h"

namespace zel {
namespace {

constexpr TCodeText kTaxRatesData[] = {
    {1, "НДС 20%"},    {2, "НДС 10%"},    {3, "НДС 0%"},    {4, "БЕЗ НДС"},  {5, "НДС 20/120"},  {6, "НДС 10/110"},
    {7, "НДС 5%"},     {8, "НДС 7%"},     {9, "НДС 5/105"}, {10, "НДС 7/107"}, {11, "НДС 22%"}, {12, "НДС 22/122"},
};

// Each code is a power of two.
constexpr TCodeText kTaxSystemsData[] = {
    {1, "ОСН"}, {2, "УСНД"}, {4, "УСНДМР"}, {16, "ЕСХН"}, {32, "ПСН"},
};

constexpr TCodeText kPaymentMethodsData[] = {
    {1, "1. Предоплата 100%"}, {2, "2. Частичная предоплата"}, {3, "3. Аванс"}, {4, "4. Полный расчет"},
    {5, "5. Частичный расчет и кредит"}, {6, "6. Передача в кредит"}, {7, "7. Оплата кредита"},
};

constexpr TCodeText kPaymentItemsData[] = {
    {1, "1. Товар"},
    {2, "2. Подакцизный товар"},
    {3, "3. Работа"},
    {4, "4. Услуга"},
    {5, "5. Ставка азартной игры"},
    {6, "6. Выигрыш азартной игры"},
    {7, "7. Лотерейный билет"},
    {8, "8. Выигрыш лотереи"},
    {9, "9. Предоставление РИД"},
    {10, "10. Платеж"},
    {11, "11. Агентское вознаграждение"},
    {12, "12. Выплата"},
    {13, "13. Иной предмет расчета"},
    {14, "14. Имущественное право"},
    {15, "15. Внереализационный доход"},
    {16, "16. Страховые взносы"},
    {17, "17. Торговый сбор"},
    {18, "18. Туристический налог"},
    {19, "19. Залог"},
    {20, "20. Расход"},
    {21, "21. Взносы на ОПС ИП"},
    {22, "22. Взносы на ОПС"},
    {23, "23. Взносы на ОМС ИП"},
    {24, "24. Взносы на ОМС"},
    {25, "25. Взносы на ОСС"},
    {26, "26. Платеж казино"},
    {27, "27. Выдача ДС"},
    {30, "30. АТНМ"},
    {31, "31. АТМ"},
    {32, "32. ТНМ"},
    {33, "33. ТМ"},
};

// Codes are grouped by tens per kind of quantity, with 255 as the catch-all.
constexpr TCodeText kMeasureUnitsData[] = {
    {0, "0. шт. или ед."},
    {10, "10. Грамм"},
    {11, "11. Килограмм"},
    {12, "12. Тонна"},
    {20, "20. Сантиметр"},
    {21, "21. Дециметр"},
    {22, "22. Метр"},
    {30, "30. Квадратный сантиметр"},
    {31, "31. Квадратный дециметр"},
    {32, "32. Квадратный метр"},
    {40, "40. Миллилитр"},
    {41, "41. Литр"},
    {42, "42. Кубический метр"},
    {50, "50. Киловатт час"},
    {51, "51. Гигакалория"},
    {70, "70. Сутки"},
    {71, "71. Час"},
    {72, "72. Минута"},
    {73, "73. Секунда"},
    {80, "80. Килобайт"},
    {81, "81. Мегабайт"},
    {82, "82. Гигабайт"},
    {83, "83. Терабайт"},
    {255, "255. Иное"},
};

// Code: OpenCheck's CheckType of the kind.
constexpr TCodeText kReceiptKindsData[] = {
    {0, "Приход"}, {2, "Возврат прихода"}, {1, "Расход"}, {3, "Возврат расхода"},
};

}  // namespace

const std::span<const TCodeText> kReceiptTaxRates = kTaxRatesData;
const std::span<const TCodeText> kReceiptTaxSystems = kTaxSystemsData;
const std::span<const TCodeText> kPaymentMethods = kPaymentMethodsData;
const std::span<const TCodeText> kPaymentItems = kPaymentItemsData;
const std::span<const TCodeText> kMeasureUnits = kMeasureUnitsData;
const std::span<const TCodeText> kReceiptKinds = kReceiptKindsData;

// Maps the list index to the kind's code, which is not the same as the index. Index 1 (Возврат
// прихода) gives 2 and index 2 (Расход) gives 1. An index out of range gives 0, the same code as
// Приход.
int GetCheckType(int kindIndex) {
  if (kindIndex < 0 || kindIndex >= static_cast<int>(kReceiptKinds.size())) return 0;
  return static_cast<int>(kReceiptKinds[static_cast<std::size_t>(kindIndex)].Code);
}

// Adds one to the index without using the table, so index 1 gives 2 and index 2 gives 3, unlike
// GetCheckType.
int PositionCheckType(int kindIndex) { return kindIndex + 1; }

std::vector<std::string> SplitPhoneList(std::string_view text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  // The <= keeps the text after the last comma: find returns npos there, min turns it into size,
  // and from then passes size, which ends the loop. Blank items are dropped, so "a, ,b," yields a
  // and b, and empty text yields an empty list.
  while (from <= text.size()) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string item = Trim(std::string(text.substr(from, comma - from)));
    if (!item.empty()) out.push_back(item);
    from = comma + 1;
  }
  return out;
}

}  // namespace zel
