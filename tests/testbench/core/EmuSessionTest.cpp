// The test bench's main window against a zelvox-emu process on a COM number
// (a pty behind a private COM link): the status, FN status, table, command
// and dump pages opened where the window keeps them and their main buttons
// pressed, each leaving a successful result line and a sensible report.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "testbench/pages/service/DumpPage.h"
#include "tests/support/qt/QtWait.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

constexpr int kCom = 211;
constexpr int kWaitMs = 20000;
using test::QtWaitFor;

class EmuSessionTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
};

TEST_F(EmuSessionTest, MainButtonsOfEachPageGiveSensibleOutput) {
  struct Case {
    const char* Page;
    std::vector<const char*> Buttons;
    const char* Output;  // the field that shows the answer
    const char* Want;    // text it must contain
    bool LastCallOk = true;  // the full report ends on the register's "no more" answer
  };
  const Case cases[] = {
      {"fmDeviceStatus", {"btnShortStatus"}, "Memo", "Краткий запрос состояния:"},
      {"fmDeviceStatus", {"btnLongStatus"}, "Memo", "Информация о ключах"},
      {"fmFullStatus", {"btnGetStatus"}, "Memo", " ДЕНЕЖНЫЕ РЕГИСТРЫ:", false},
      {"fmFN", {"btnFNGetStatus"}, "Memo", "Состояние фазы жизни"},
      {"fmTable", {"btnGetTableStruct", "btnReadTable"}, "Memo", ":"},
      {"fmCommand", {"btnSend"}, "edtAnswer", "13 00"},
      {"fmReadDump", {"btnDampRequest", "btnGetData"}, "Memo", " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page);
    QWidget* page = Open(c.Page);
    ASSERT_NE(page, nullptr) << "page not shown";
    if (QString(c.Page) == "fmReadDump") page->findChild<QComboBox*>("cbDeviceCode")->setCurrentIndex(3);  // the clock
    for (const char* name : c.Buttons) {
      SCOPED_TRACE(name);
      auto* button = page->findChild<QPushButton*>(name);
      ASSERT_NE(button, nullptr);
      button->click();
      if (c.LastCallOk) {
        EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
      }
      EXPECT_FALSE(window->findChild<QLineEdit*>("edtRxData")->text().isEmpty());
    }
    QString text;
    if (auto* memo = page->findChild<QPlainTextEdit*>(c.Output)) text = memo->toPlainText();
    else if (auto* edit = page->findChild<QLineEdit*>(c.Output)) text = edit->text();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Want))) << text.toStdString();
  }

  // The dump download runs on its worker and gives the buttons back at its end.
  auto* dump = static_cast<TfmReadDump*>(Open("fmReadDump"));
  dump->findChild<QPushButton*>("btnDownload")->click();
  ASSERT_TRUE(QtWaitFor([&] { return !dump->Downloading(); }, kWaitMs));
  QCoreApplication::processEvents();
  EXPECT_TRUE(dump->findChild<QPushButton*>("btnDownload")->isEnabled());
  EXPECT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  EXPECT_TRUE(window->windowTitle().contains(QString("COM%1").arg(kCom))) << window->windowTitle().toStdString();
  EXPECT_TRUE(dialogs::Shown().empty());
}

}  // namespace
}  // namespace zel::tb
