// The service pages in the test bench's main window against zelvox-emu on a
// COM number, one run per model variant: the main buttons of each page leave
// a successful result line and the page's output; a reboot drops the line
// and the next call finds the register again with its state; a firmware
// update over the pty ends with the new version.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/FirmwareImage.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/pages/service/FirmwareUpdatePage.h"
#include "tests/support/qt/QtWait.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

// The COM number the emulator is linked as; Com() hands it to the base fixture.
constexpr int kCom = 212;
constexpr int kWaitMs = 15000;
constexpr int kUpdateWaitMs = 30000;
using test::QtWaitFor;

struct TField {
  const char* Name;
  const char* Text;
};

// One page to exercise: the page opened by name, line edits filled first, Yes answers queued
// before the first button, buttons clicked in order, then one output checked.
struct TPageCase {
  const char* Page;
  std::vector<TField> Input;
  int YesAnswers;
  std::vector<const char*> Buttons;
  const char* Output;  // a line edit, label or memo; nullptr: the result line only
  const char* Want;    // text it must hold; "" for empty
};

class ServiceEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  std::vector<std::string> EmuArgs() const override { return {"--variant", variant}; }
  // Left empty so nothing starts before a test names its model; each test has to call Start before
  // it opens a page or uses the driver.
  void SetUp() override {}  // each test starts the register as the model it names
  // variant is set before the base SetUp because EmuArgs reads it when the emulator is started
  // there.
  void Start(const char* model) {
    variant = model;
    dialogs::ClearAnswers();
    TEmuWindowTest::SetUp();
  }
  void TearDown() override {
    dialogs::ClearAnswers();
    TEmuWindowTest::TearDown();
  }
  // Looks for a line edit, then a label, then a plain text edit of that name; with none of them it
  // records a failure and returns an empty string.
  static QString Text(QWidget* page, const char* name) {
    if (auto* e = page->findChild<QLineEdit*>(name)) return e->text();
    if (auto* l = page->findChild<QLabel*>(name)) return l->text();
    if (auto* m = page->findChild<QPlainTextEdit*>(name)) return m->toPlainText();
    ADD_FAILURE() << "no output " << name;
    return {};
  }
  void Run(const std::vector<TPageCase>& cases) {
    for (const TPageCase& c : cases) {
      SCOPED_TRACE(c.Page);
      QWidget* page = Open(c.Page);
      ASSERT_NE(page, nullptr) << "page not shown";
      for (const TField& f : c.Input) {
        auto* edit = page->findChild<QLineEdit*>(f.Name);
        ASSERT_NE(edit, nullptr) << f.Name;
        edit->setText(f.Text);
      }
      // All answers for the case are queued before any click, so questions from any of its buttons
      // take them in the order they are asked.
      for (int i = 0; i < c.YesAnswers; ++i) dialogs::PushAnswer(QMessageBox::Yes);
      for (const char* name : c.Buttons) {
        SCOPED_TRACE(name);
        auto* button = page->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr);
        button->click();
        // Each button is checked on its own, right after its click, by the code at the start of
        // the result line.
        EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
      }
      if (!c.Output) continue;
      const QString text = Text(page, c.Output);
      // An empty Want means the output must be empty; otherwise it is a substring test, so the " "
      // given for the date label only asks for a space in its text.
      if (*c.Want)
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Want))) << text.toStdString();
      else
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    }
    // Shown messages are not cleared between cases or between Run calls of one test, so this
    // bounds the whole test up to this point.
    EXPECT_TRUE(dialogs::Shown().size() <= 2u);  // only the questions answered
  }

  std::string variant;
};

TEST_F(ServiceEmuTest, PagesOfEveryModel) {
  const QString loader = dir.filePath("loader.bin");
  QFile f(loader);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 0x7000 bytes is exactly the smallest loader the SD upload plan accepts.
  f.write(QByteArray(0x7000, '\x01'));
  f.close();
  // Queued for the file choice of btnLoadLoader, which is clicked later in this test.
  dialogs::PushFileName(loader);
  Start("fn");
  Run({
      {"fmDateTime", {}, 0, {"btnSetCurrentDateTime"}, "lblDateTime", " "},
      {"fmWriteSerial", {}, 0, {"btnSetPointPosition"}, "edtSerialNumber", "0"},
      {"fmResetSettings", {}, 0, {"btnResetSummary", "btnResetSettings", "btnInitEEPROM"}, nullptr, ""},
      {"fmCashDrawer", {}, 0, {"btnOpenDrawer"}, nullptr, ""},
      {"fmSDCard", {}, 0, {"btnLoadLoader"}, "lblResult", "Запись прошла успешно"},
      {"fmAuthKey", {{"edtAuthKey", "00112233445566778899AABBCCDDEEFF"}}, 0, {"btnWriteAuthKey"}, "edtAuthKey", ""},
  });
  // Reopening the SD page after the run still shows the progress at 100%.
  EXPECT_EQ(Text(Open("fmSDCard"), "lblProgress"), "Загрузка: 100%");
}

TEST_F(ServiceEmuTest, TaxInspectorAndFiscalMemoryPagesOfThePreFnModel) {
  Start("pre-fn");
  Driver().put_Password(0);  // the factory's tax inspector's password
  Driver().put_EnteredTaxPassword(0);
  Run({
      {"fmTaxOfficer", {{"edtNewPasswordTI", "0"}, {"edtRNM", "1234567890"}, {"edtINN", "7707083893"}}, 1,
       {"btnFiscalization"}, "edtFreeRegistration", "15"},
      {"fmTaxOfficer", {}, 0, {"btnPrintOperationalTaxReport", "btnGetFiscalizationParameters"}, "edtRNM", "1234567890"},
      {"fmTaxOfficer2", {}, 0, {"btnReadEKLZActivizationParams"}, "edtEKLZNumber", "4400123456"},
  });
  // The second Run makes its fiscal memory calls with this password; the check at the end shows
  // the entered tax password stayed 0 through them.
  Driver().put_Password(30);  // the fiscal memory's own functions take the administrator's
  Run({
      {"fmFiscalMemory", {}, 0, {"btnGetLastFMRecordDate"}, "edtTypeOfLastEntryFM", "Активиз. ЭКЛЗ"},
      {"fmFiscalMemory", {}, 0, {"btnCheckFM"}, "edtRecordCount", "2"},
  });
  EXPECT_EQ(Driver().get_EnteredTaxPassword(), 0);
}

TEST_F(ServiceEmuTest, BelarusAndSknoPages) {
  Start("belarus");
  Run({
      {"fmBelarus", {}, 0, {"btnGetLongSerialNumberAndLongRNM"}, "edtSerialNumber", "0012345678"},
      {"fmBelarus", {{"edtNewPasswordTI", "777"}, {"edtRNM", "10000000000000000001"}, {"edtINN", "190000001"}}, 0,
       {"btnFiscalizationWithLongRNM"}, "edtFreeRegistration", "15"},
      {"fmSKNO", {}, 0, {"btnGetEKLZCode1Report"}, "Memo", "СКНО исправно: [да]"},
      {"fmSKNO", {}, 0, {"btnGetFiscalizationParameters"}, "edtSKNONumber", "777"},
  });
}

TEST_F(ServiceEmuTest, TajikistanPage) {
  Start("tajikistan");
  Run({{"fmTadjikistan", {{"edtRNM", "123456789012"}}, 0, {"btnWriteRNMTj"}, nullptr, ""}});
  // The RNM is cleared by hand and then read back, so the field's text can only come from the
  // register.
  QWidget* page = Open("fmTadjikistan");
  page->findChild<QLineEdit*>("edtRNM")->clear();
  page->findChild<QPushButton*>("btnReadRNMTj")->click();
  EXPECT_EQ(page->findChild<QLineEdit*>("edtRNM")->text(), "123456789012");
}

TEST_F(ServiceEmuTest, ARebootDropsTheLineAndTheNextCallFindsTheRegisterWithItsState) {
  Start("fn");  // the state file keeps the register's state over the reboot
  Run({{"fmAuthKey", {{"edtAuthKey", "00112233445566778899AABBCCDDEEFF"}}, 0, {"btnWriteAuthKey"}, "edtAuthKey", ""},
       {"fmReboot", {}, 0, {"btnRebootKKT"}, nullptr, ""}});
  // Waits up to kWaitMs for the emulator to print a line containing "rebooted"; if it never does,
  // the emulator's output is shown.
  ASSERT_FALSE(emu->LineContaining("rebooted", kWaitMs).empty()) << emu->Output();
  // The key written before the reboot is still there: writing it again is refused.
  QWidget* page = Open("fmAuthKey");
  page->findChild<QLineEdit*>("edtAuthKey")->setText("00112233445566778899AABBCCDDEEFF");
  page->findChild<QPushButton*>("btnWriteAuthKey")->click();
  // This call has to reach the register again over the dropped line; the 115 result is what shows
  // the key survived the reboot.
  EXPECT_TRUE(Result().startsWith("(115) ")) << Result().toStdString();
  // Resetting the key succeeds, so the refusal above came from the stored key and not from a lost
  // line.
  page->findChild<QPushButton*>("btnResetAuthKey")->click();
  EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
}

TEST_F(ServiceEmuTest, AFirmwareUpdateOverThePtyEndsWithTheNewVersion) {
  Start("fn");
  const std::string image = dir.filePath("firmware.bin").toStdString();
  const Bytes bytes = FirmwareImageBytes({"6.1", 50000, "2033-03-04", Bytes(3000, 0x11)});
  std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto* page = static_cast<TfmFirmwareUpdate*>(Open("fmFirmwareUpdate"));
  ASSERT_NE(page, nullptr);
  page->findChild<QLineEdit*>("edtFileName")->setText(QString::fromStdString(image));
  page->findChild<QComboBox*>("cbUpdateMethod")->setCurrentIndex(1);
  page->findChild<QPushButton*>("btnUpdateFirmware")->click();  // the questions answered OK
  EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  // front() is the first question the update asked.
  EXPECT_EQ(dialogs::Shown().front().Caption, "Внимание!");
  ASSERT_TRUE(QtWaitFor([&] { return !page->StatusTimer()->isActive(); }, kUpdateWaitMs));
  EXPECT_EQ(page->findChild<QLineEdit*>("edtUpdateStatus")->text(), "2, Прошивка обновлена");
  // A long status request is made first, so the version is read after the register has been asked
  // again.
  Open("fmDeviceStatus")->findChild<QPushButton*>("btnLongStatus")->click();
  EXPECT_EQ(Driver().get_ECRSoftVersion(), "6.1");
}

}  // namespace
}  // namespace zel::tb
