// Decoders of marking-code work and the GS marks of a typed code.
#include <gtest/gtest.h>

#include "testbench/fn/GsMarks.h"
#include "testbench/fn/MarkingCodeTables.h"

namespace zel {
namespace {

// The type code and the second argument choose the text together. With code 17485, the values 2
// and 255 have their own names after a shared prefix. An unlisted value such as 4 falls back to
// "Неизвестный тип" under that same prefix. An unlisted code gets a different fallback:
// "Нераспознанный код" for 0 and plain "Неизвестный тип" for 1.
TEST(MarkingCodeTables, MarkingType) {
  EXPECT_EQ(MarkingTypeToStr(17485, 2), "Код GS1 Data Matrix: Табачный");
  EXPECT_EQ(MarkingTypeToStr(17485, 255), "Код GS1 Data Matrix: GS-1 без маркировки");
  EXPECT_EQ(MarkingTypeToStr(17485, 4), "Код GS1 Data Matrix: Неизвестный тип");
  EXPECT_EQ(MarkingTypeToStr(0, 2), "Нераспознанный код");
  EXPECT_EQ(MarkingTypeToStr(21062, 2), "Код мехового изделия");
  EXPECT_EQ(MarkingTypeToStr(50462, 0), "Код EGAIS 3.0 Data Matrix");
  EXPECT_EQ(MarkingTypeToStr(1, 0), "Неизвестный тип");
  // The table size is pinned, so adding or dropping an entry in kMarkingTypes means updating this
  // count.
  EXPECT_EQ(kMarkingTypes.size(), 11u);
}

// Each result is rendered as quoted lines, indented two spaces and joined by newlines. Value 1 and
// value 3 share the first line and differ only in the verdict line: 1 gives the negative verdict,
// 3 the positive one.
TEST(MarkingCodeTables, LocalCheck) {
  EXPECT_EQ(CheckItemLocalResultToStr(0),
            "  \"код маркировки не может быть проверен фискальным накопителем с использованием ключа проверки КП\"");
  EXPECT_EQ(CheckItemLocalResultToStr(1),
            "  \"код маркировки проверен фискальным накопителем с использованием ключа проверки КП\"\n"
            "  \"результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный\"");
  EXPECT_EQ(CheckItemLocalResultToStr(3),
            "  \"код маркировки проверен фискальным накопителем с использованием ключа проверки КП\"\n"
            "  \"результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный\"");
  EXPECT_EQ(CheckItemLocalErrorToStr(3),
            "Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный");
  // A code outside these tables gives "неизвестное значение", not an empty string.
  EXPECT_EQ(CheckItemLocalErrorToStr(5), "неизвестное значение");
  EXPECT_EQ(MarkingTypeToStr2(255), "КМ не подлежит проверке");
  EXPECT_EQ(MarkingTypeToStr2(6), "неизвестное значение");
}

TEST(MarkingCodeTables, ServerAnswer) {
  EXPECT_EQ(KMServerErrorCodeToStr(0), "Ошибок нет");
  // Unlike the other decoders, this one returns an empty string for an unlisted code such as 32.
  EXPECT_EQ(KMServerErrorCodeToStr(32), "");
  EXPECT_EQ(ReasonErrorToStr(5), "Неверный CRC блока данных");
  EXPECT_EQ(ReasonErrorToStr(6), "неизвестное значение");
  // 0x0F has its four low bits set and yields five quoted lines. The last one names the
  // data-transmission mode.
  EXPECT_EQ(KMServerCheckingStatusToStr(0x0F),
            "  \"код маркировки проверен\"\n"
            "  \"результат проверки КП КМ положительный\"\n"
            "  \"проверка статуса ОИСМ выполнена\"\n"
            "  \"от ОИСМ получены сведения, что планируемый статус товара корректен\"\n"
            "  \"результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных\"");
  // rfind starting at position 0 can only match at the very start, so this checks a prefix rather
  // than the whole text.
  EXPECT_EQ(KMServerCheckingStatusToStr(0x10).rfind("  \"код маркировки не был проверен ФН и (или) ОИСМ\"\n", 0), 0u);
  EXPECT_NE(KMServerCheckingStatusToStr(0x10).find("работающей в автономном режиме\""), std::string::npos);
}

TEST(MarkingCodeTables, StatusTables) {
  EXPECT_EQ(MessageStateToStr(2), "ожидание квитанции на уведомление");
  EXPECT_EQ(MessageStateToStr(3), "неизвестное значение");
  EXPECT_EQ(MCCheckStatusToStr(4), "получен ответ на запрос о статусе КМ в команде B6h");
  EXPECT_EQ(MCNotificationStatusToStr(1), "начато формирование уведомления о реализации");
  EXPECT_EQ(MCStorageSizeToStr(3), "более чем 90%");
  EXPECT_EQ(MCStorageSizeToStr(4), "неизвестное значение");
  EXPECT_EQ(ProductCodeHint(21062), "Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)");
  EXPECT_EQ(ProductCodeHint(20232), "");
  EXPECT_EQ(kItemStatuses.size(), 6u);
  EXPECT_STREQ(kItemStatuses[5], "6. Мерный товар, реализован");
}

TEST(GsMarks, AnyLetterCaseBothWays) {
  EXPECT_EQ(GsMarksToGs("01<0x1D>21<0X1d>91<0x1d>x"), "01\x1D" "21\x1D" "91\x1Dx");
  EXPECT_EQ(GsMarksToGs("<0x1D"), "<0x1D");
  EXPECT_EQ(GsMarksToGs("<0x1E>"), "<0x1E>");
  EXPECT_EQ(GsToGsMarks("a\x1D" "b\x1D"), "a<0x1D>b<0x1D>");
  EXPECT_EQ(GsMarksToGs(GsToGsMarks("x\x1D\x1Dy")), "x\x1D\x1Dy");
}

}  // namespace
}  // namespace zel
