// The text printing pages and the fonts page in the test bench's main window
// against a zelvox-emu process on a COM number (a pty): each page's main
// buttons give a successful result line, the page's output and the tape,
// which the register also draws into a picture after every cut.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "tests/support/Files.h"
#include "tests/support/qt/QtWait.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

constexpr int kCom = 217;
constexpr int kWaitMs = 30000;
using test::QtWaitFor;

class TextEmuSessionTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  std::vector<std::string> EmuArgs() const override { return {"--tape", tape, "--tape-png", picture}; }
  void SetUp() override {
    dialogs::ClearAnswers();  // no answer left over from an earlier test
    TEmuWindowTest::SetUp();
  }

  const std::string tape = dir.filePath("tape.txt").toStdString();
  const std::string picture = dir.filePath("tape.png").toStdString();
};

TEST_F(TextEmuSessionTest, MainButtonsOfEachPagePrintAndShowTheirOutput) {
  struct Case {
    const char* Page;
    std::vector<const char*> Buttons;
    const char* Output;  // the field that shows the answer ("" for none)
    const char* Want;    // text it holds
    const char* Tape;    // text the tape holds afterwards ("" for none)
  };
  const Case cases[] = {
      {"fmPrintText", {"btnPrintString", "btnPrintWideString", "btnPrint"}, "", "", "{wide} Строка для печати\n"},
      {"fmPrintHeader", {"btnPrintDocumentTitle", "btnPrintCliche", "btnFinishDocument"}, "edtOpenDocumentNumber", "1",
       "Заголовок документа N0001\n"},
      {"fmPrintAttribute", {"btnPrintAttribute"}, "", "", "1: Значение реквизита\n"},
      {"fmPrintBuffer", {"btnReadPrintBufferLineNumber"}, "Memo", "Количество строк в буфере печати: ", ""},
      {"fmPrintBuffer", {"btnReadPrintBuffer"}, "Memo", "001: ", ""},
      {"fmPrintOperations", {"btnFeedDocument", "btnCutCheck", "btnJournalOperation"}, "", "", "КОНТРОЛЬНАЯ ЛЕНТА\n"},
      {"fmPrintTest", {"btnFontTest"}, "", "", "{font 9} 0123456789"},
      {"fmTestEncoding", {"btnDeviceCodePage", "btnPrint"}, "", "", "0x40 @ABCDEFG\n"},
      {"fmFont", {"btnFontMetrics", "btnLoadSmallFont", "btnReadFontHash"}, "Memo", "Шрифт загружен\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page);
    QWidget* page = Open(c.Page);
    ASSERT_NE(page, nullptr) << "page not shown";
    for (const char* name : c.Buttons) {
      SCOPED_TRACE(name);
      auto* button = page->findChild<QPushButton*>(name);
      ASSERT_NE(button, nullptr);
      button->click();
      EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
    }
    if (*c.Output) {
      QString text;
      if (auto* memo = page->findChild<QPlainTextEdit*>(c.Output)) text = memo->toPlainText();
      else if (auto* edit = page->findChild<QLineEdit*>(c.Output)) text = edit->text();
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.Want))) << text.toStdString();
    }
    if (*c.Tape) {
      EXPECT_TRUE(QtWaitFor([&] { return test::ReadFile(tape).find(c.Tape) != std::string::npos; }, kWaitMs)) << c.Tape;
    }
  }
  // The picture after the cuts: a PNG as wide as the head.
  const std::string png = test::ReadFile(picture);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(png[18]) << 8 | static_cast<unsigned char>(png[19]), 576);
  EXPECT_TRUE(dialogs::Shown().empty());
}

}  // namespace
}  // namespace zel::tb
