// The report, register, database and peripheral pages against a zelvox-emu
// process on a COM number (a pty): main buttons pressed, each leaving the
// result, the page's output and the register's tape as they should.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/pages/other/PeripheralPages.h"
#include "testbench/pages/receiptdb/DBPages.h"
#include "testbench/pages/params/DeviceParamPages.h"
#include "testbench/pages/reports/ReportsPage.h"
#include "testbench/pages/params/TotalizerPages.h"
#include "tests/support/EmuProcess.h"
#include "tests/support/TempConfig.h"

namespace zel::tb {
namespace {

// SetUp starts the emulator on this COM number and points the driver at it, so both ends meet on
// the same link.
constexpr int kCom = 213;

// No main window is built here: each test shows one page at a time through Show and reaches the
// shared driver through Driver().
class EmuPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both tests end by checking that no message box appeared, so the record of shown boxes must
    // start empty.
    dialogs::ClearShown();
    // A registered register: the fiscal storage in its fiscal mode.
    std::ofstream(dir / "state") << "zelvox-emu-state 1\nfn.phase 3\n";
    // The tape file collects what the register prints, and Tape() reads it back.
    emu = std::make_unique<test::TEmuProcess>(std::vector<std::string>{
        "--com", std::to_string(kCom), "--state", dir / "state", "--tape", dir / "tape"});
    Driver().put_ConnectionType(0);
    Driver().put_ComNumber(kCom);
    // The receipt database lives in the temporary folder, where the database pages are later
    // pointed too.
    Driver().put_DBFilePath(dir / "receipts");
  }
  void TearDown() override {
    // Teardown runs in the reverse of setup: the page that uses the driver, then the driver and
    // its port, then the emulator process at the other end of the link.
    page.reset();
    FreeDriver();  // the port is let go
    emu.reset();
  }
  template <class T>
  T* Show() {
    // Each call destroys the page shown before, so a pointer from an earlier Show is no longer
    // valid.
    page = std::make_unique<T>();
    page->show();
    return static_cast<T*>(page.get());
  }
  // Presses a button; the driver's result code afterwards.
  int Press(const char* name) {
    // EXPECT rather than ASSERT: a missing button records a failure, but the function still
    // returns the result code left by the previous call.
    auto* b = page->findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    if (b) b->click();
    return static_cast<int>(Driver().get_ResultCode());
  }
  QString Memo() { return page->findChild<QPlainTextEdit*>("Memo")->toPlainText(); }
  QString Field(const char* name) { return page->findChild<QLineEdit*>(name)->text(); }
  // The whole file is read on every call, so a test can measure its size and search only what was
  // printed after that point.
  std::string Tape() {
    std::ifstream f(dir / "tape");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  test::TempDir dir;
  std::unique_ptr<test::TEmuProcess> emu;
  std::unique_ptr<TPage> page;
};

TEST_F(EmuPagesTest, ReportsAndRegisters) {
  Show<TfmReports>();
  ASSERT_EQ(Press("btnOpenSession"), 0) << Driver().get_ResultCodeDescription();
  EXPECT_NE(Tape().find("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ"), std::string::npos);
  EXPECT_EQ(Press("btnPrintDepartmentReport"), 0);
  EXPECT_NE(Tape().find("ОТЧЕТ ПО ОТДЕЛАМ"), std::string::npos);
  // A Z report sent to the buffer must print nothing yet; the closing header appears only once it
  // is printed from the buffer.
  EXPECT_EQ(Press("btnPrintZReportInBuffer"), 0);
  EXPECT_EQ(Tape().find("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"), std::string::npos);
  EXPECT_EQ(Press("btnPrintZReportFromBuffer"), 0);
  EXPECT_NE(Tape().find("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"), std::string::npos);

  Show<TfmWorkTotalizer>();
  EXPECT_EQ(Press("btnReadAll"), 0) << "the list's normal end is no failure";
  EXPECT_TRUE(Memo().contains("   8.")) << Memo().toStdString();
  EXPECT_FALSE(Memo().contains("<Прервано"));

  Show<TfmCashTotalizer>();
  EXPECT_EQ(Press("btnReadCashRegisters"), 0);
  EXPECT_TRUE(Memo().contains(" 255."));

  Show<TfmTotalizers>();
  page->findChild<QSpinBox*>("seRegisterNumber")->setValue(241);
  EXPECT_EQ(Press("btnGetCashReg"), 0);
  EXPECT_FALSE(Field("edtRegisterName").isEmpty());

  Show<TfmWares>();
  page->findChild<QLineEdit*>("edtText")->setText("Кефир");
  page->findChild<QLineEdit*>("edtPrice")->setText("55.90");
  EXPECT_EQ(Press("btnUpdateWare"), 0) << Driver().get_ResultCodeDescription();
  // The name is cleared before reading, so a match can only come from the register and not from
  // the text typed earlier.
  page->findChild<QLineEdit*>("edtText")->clear();
  EXPECT_EQ(Press("btnReadWare"), 0);
  EXPECT_EQ(Field("edtText"), "Кефир");
  EXPECT_EQ(Press("btnGetWareBaseCashRegs"), 0);
  EXPECT_TRUE(Memo().startsWith("Запрос денежных регистров по коду товара: 1"));

  Show<TfmLoader>();
  EXPECT_EQ(Press("btnReadLoaderVersion"), 0);
  EXPECT_EQ(Field("edtLoaderVersion"), "1.06");

  Show<TfmMinimizeEF>();
  page->findChild<QCheckBox*>("chbBit2")->click();
  EXPECT_EQ(Press("btnWrite"), 0);
  // The box is unticked between write and read, so only the read can tick it again.
  page->findChild<QCheckBox*>("chbBit2")->click();
  EXPECT_EQ(Press("btnRead"), 0);
  EXPECT_EQ(Field("edtValue"), "4");
  EXPECT_TRUE(page->findChild<QCheckBox*>("chbBit2")->isChecked());
  EXPECT_TRUE(dialogs::Shown().empty());
}

TEST_F(EmuPagesTest, ReceiptDatabaseAndPeripherals) {
  TDriver& d = Driver();
  // The receipt is made through driver calls alone; its document number is then looked up on the
  // database pages.
  ASSERT_EQ(d.OpenSession(), 0) << d.get_ResultCodeDescription();
  d.SetPropertyText("CheckType", "1");
  d.SetPropertyText("Price", "12.34");
  d.SetPropertyText("Quantity", "1");
  d.SetPropertyText("Summ1Enabled", "0");
  d.put_StringForPrinting("Батон");
  ASSERT_EQ(d.FNOperation(), 0) << d.get_ResultCodeDescription();
  d.SetPropertyText("Summ1", "20");
  d.put_StringForPrinting("");
  ASSERT_EQ(d.FNCloseCheckEx(), 0) << d.get_ResultCodeDescription();
  const std::int64_t number = d.get_DocumentNumber();

  Show<TfmDB>();
  page->findChild<QLineEdit*>("edtDocumentNumber")->setText(QString::number(number));
  // The path is set on the page as well as on the driver, because the page reads its own field.
  page->findChild<QLineEdit*>("edtDBFilePath")->setText(QString::fromStdString(dir / "receipts"));
  EXPECT_EQ(Press("btnFind"), 0) << d.get_ResultCodeDescription();
  EXPECT_EQ(Field("edtSumm"), "12.34");
  EXPECT_TRUE(Memo().contains("Батон"));

  Show<TfmDBSession>();
  page->findChild<QLineEdit*>("edtDBFilePath")->setText(QString::fromStdString(dir / "receipts"));
  // The tape size before printing makes the search skip the receipt's first printing and find only
  // the reprint.
  const std::size_t before = Tape().size();
  EXPECT_EQ(Press("btnPrintTape"), 0) << d.get_ResultCodeDescription();
  EXPECT_NE(Tape().find("Батон", before), std::string::npos) << "printed again from the database";
  EXPECT_EQ(Press("btnSessionSums"), 0);
  EXPECT_TRUE(Memo().contains("ИТОГ =12.34")) << Memo().toStdString();

  Show<TfmPresenter>();
  EXPECT_EQ(Press("btnHold"), 0);
  EXPECT_EQ(Press("btnStatus"), 0);
  EXPECT_TRUE(Memo().endsWith("[да]"));

  Show<TfmIBMPrinter>();
  EXPECT_EQ(Press("btnLongStatus"), 0);
  EXPECT_TRUE(Memo().contains("[x] Смена открыта"));

  Show<TfmCashCore>();
  page->findChild<QSpinBox*>("seErrorCode")->setValue(-41);
  EXPECT_EQ(Press("btnReadErrorDescription"), 0);
  EXPECT_EQ(Field("edtErrorDescription"), "Документов больше нет");

  Show<TfmMono>();
  EXPECT_EQ(Press("btnGenerateToken"), 0);
  EXPECT_TRUE(Field("edtToken").startsWith("0012345678-"));
  // No step of the test may have shown a message box, success or failure.
  EXPECT_TRUE(dialogs::Shown().empty());
}

}  // namespace
}  // namespace zel::tb
