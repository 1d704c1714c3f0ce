// The OFD page's status block and answer codes.
#include <gtest/gtest.h>

#include "common/Translate.h"
#include "testbench/fn/OfdReport.h"

namespace zel {
namespace {

// When the first argument is false, the code is ignored and the text is always "0, Нет ошибок".
// When it is true, the code is printed before its name, and 7 falls past the known names.
TEST(OfdReport, AnswerCodesInWords) {
  SetLanguage("ru");
  EXPECT_EQ(OFDErrorToStr(false, 5), "0, Нет ошибок") << "no answer: the code is not looked at";
  EXPECT_EQ(OFDErrorToStr(true, 3), "3, Неверный номер ФД");
  EXPECT_EQ(OFDErrorToStr(true, 6), "6, Неверный ИНН ОФД");
  EXPECT_EQ(OFDErrorToStr(true, 7), "7, Неизвестный код ошибки");
}

TEST(OfdReport, StatusBlockShowsTheBitsAndTheQueue) {
  SetLanguage("ru");
  TReportBuilder r(kFNReportWidths);
  // The status byte is printed as "23h", and the fourth field shows up as the message count of 4.
  AddInfoExchangeStatus(r, {0x23, 1, 4, 17, 0});
  const std::string text = r.Text();
  EXPECT_NE(text.find("Статус инф. обмена      : 23h"), std::string::npos) << text;
  EXPECT_NE(text.find(" Транспортное соединение установлено     : [да]"), std::string::npos) << text;
  EXPECT_NE(text.find(" Ожидание ответного сообщения от ОФД     : [нет]"), std::string::npos) << text;
  EXPECT_NE(text.find(" Ожидание ответа на команду от ОФД       : [да]"), std::string::npos) << text;
  EXPECT_NE(text.find("Количество сообщений для ОФД: 4"), std::string::npos) << text;
  TReportBuilder zero(kFNReportWidths);
  AddInfoExchangeStatus(zero, {});
  // An all-zero status still prints one hex digit before the "h".
  EXPECT_NE(zero.Text().find(": 0h"), std::string::npos) << "at least one digit";
}

}  // namespace
}  // namespace zel
