// The test bench's hold on its driver against a zelvox-emu process: removing
// the driver while a download or a firmware transfer uses it, the driver's
// own settings dialog and the link it keeps across starts, a connection to a
// port where nothing answers, and a loop of the GUI thread that keeps the
// rest of the window off.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <typeinfo>

#include "catalogue/FirmwareImage.h"
#include "driver/dialogs/PropertiesDialog.h"
#include "driver/dialogs/TablesDialog.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "testbench/pages/service/DumpPage.h"
#include "testbench/pages/service/FirmwareUpdatePage.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempConfig.h"
#include "tests/support/qt/QtWait.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

using test::QtWaitFor;

constexpr int kWaitMs = 60000;
const QString kDriverBusy = "Драйвер сейчас занят другой операцией. Удалить его можно после её окончания.";

// A register whose line runs at 9600 bit/s, so that a download or a firmware
// transfer lasts long enough to be interrupted.
class EmuDriverTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return 212; }
  std::vector<std::string> EmuArgs() const override { return {"--baud", "9600"}; }

  // "Удалить драйвер"; true when it was refused with the message that says why.
  bool DeleteRefused() {
    dialogs::ClearShown();
    QWidget* server = Open("fmPrintServer");
    if (!server) return false;
    Click(server, "btnDeleteDriver");
    return DriverExists() && dialogs::Shown().size() == 1 && dialogs::Shown()[0].Text == kDriverBusy;
  }
};

TEST_F(EmuDriverTest, TheDriverIsNotRemovedUnderADumpDownload) {
  auto* dump = static_cast<TfmReadDump*>(Open("fmReadDump"));
  ASSERT_NE(dump, nullptr);
  dump->findChild<QComboBox*>("cbDeviceCode")->setCurrentIndex(4);  // the non-volatile memory: many blocks
  Click(dump, "btnDownload");
  ASSERT_TRUE(dump->Downloading());

  EXPECT_TRUE(DeleteRefused());
  EXPECT_TRUE(dump->Downloading()) << "the download goes on";
  auto* progress = dump->findChild<QProgressBar*>("pbProgress");
  ASSERT_TRUE(QtWaitFor([&] { return progress->value() >= 1; }, kWaitMs));

  Click(Open("fmReadDump"), "btnStop");
  ASSERT_TRUE(QtWaitFor([&] { return dump->findChild<QPushButton*>("btnDownload")->isEnabled(); }, kWaitMs));
  EXPECT_FALSE(dump->Data().empty());

  // Once the download has ended the driver goes, and a new one links again.
  dialogs::ClearShown();
  Click(Open("fmPrintServer"), "btnDeleteDriver");
  EXPECT_TRUE(dialogs::Shown().empty());
  EXPECT_FALSE(DriverExists());
  EXPECT_EQ(Driver().GetECRStatus(), 0) << Driver().get_ResultCodeDescription();
}

TEST_F(EmuDriverTest, TheDriverIsNotRemovedUnderAFirmwareTransfer) {
  const std::string image = dir.path().toStdString() + "/update.bin";
  const Bytes bytes = FirmwareImageBytes({"5.0", 40000, "2032-01-02", Bytes(6000, 0x5A)});
  std::ofstream(image, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto* page = static_cast<TfmFirmwareUpdate*>(Open("fmFirmwareUpdate"));
  ASSERT_NE(page, nullptr);
  page->findChild<QLineEdit*>("edtFileName")->setText(QString::fromStdString(image));
  page->findChild<QComboBox*>("cbUpdateMethod")->setCurrentIndex(1);  // XMODEM
  Click(page, "btnUpdateFirmware");  // every question answered OK
  ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  ASSERT_EQ(Driver().get_UpdateFirmwareStatus(), 1);

  EXPECT_TRUE(DeleteRefused());

  // The transfer was not cut off: it reaches its end and the register runs the new version.
  ASSERT_TRUE(QtWaitFor([&] { return Driver().get_UpdateFirmwareStatus() != 1; }, kWaitMs));
  EXPECT_EQ(Driver().get_UpdateFirmwareStatus(), 2) << Driver().get_UpdateFirmwareStatusMessage();
  ASSERT_EQ(Driver().GetECRStatus(), 0) << Driver().get_ResultCodeDescription();
  EXPECT_EQ(Driver().get_ECRSoftVersion(), "5.0");
}

TEST_F(EmuDriverTest, TheDriversOwnWindowsOpenFromTheWindowAndItsPages) {
  struct Case {
    const char* Page;  // nullptr: the window's own button
    const char* Button;
    bool Properties;
  };
  const Case cases[] = {
      {nullptr, "btnProperties", true},
      {"fmDeviceStatus", "btnShowTablesDlg", false},
      {"fmTable", "btnShowTablesDlg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Button);
    bool properties = false, tables = false;
    dialogs::SetDialogRunner([&](QDialog& shown) {
      properties = dynamic_cast<TPropertiesDialog*>(&shown) != nullptr;
      tables = dynamic_cast<TTablesDialog*>(&shown) != nullptr;
      return int(QDialog::Rejected);
    });
    if (c.Page)
      Click(Open(c.Page), c.Button);
    else
      window->findChild<QPushButton*>(c.Button)->click();
    dialogs::SetDialogRunner({});
    EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
    EXPECT_EQ(properties, c.Properties);
    EXPECT_EQ(tables, !c.Properties);
  }
  // The menu item opens the settings too.
  bool shown = false;
  dialogs::SetDialogRunner([&](QDialog& d) {
    shown = dynamic_cast<TPropertiesDialog*>(&d) != nullptr;
    return int(QDialog::Rejected);
  });
  window->findChild<QAction*>("actProperties")->trigger();
  dialogs::SetDialogRunner({});
  EXPECT_TRUE(shown);
}

TEST_F(EmuDriverTest, APortChosenInTheSettingsIsUsedAndKeptForTheNextStart) {
  constexpr int kOtherCom = 213;
  test::TEmuProcess other({"--com", std::to_string(kOtherCom), "--state", dir.path().toStdString() + "/other.state"});
  const QString otherPort = QString("COM%1").arg(kOtherCom);
  dialogs::SetDialogRunner([&](QDialog& shown) {
    auto* com = shown.findChild<QComboBox*>("cbComNumber");
    if (!com) return int(QDialog::Rejected);
    com->setEditText(otherPort);
    shown.accept();
    return int(QDialog::Accepted);
  });
  window->findChild<QPushButton*>("btnProperties")->click();
  dialogs::SetDialogRunner({});
  ASSERT_EQ(Driver().get_ComNumber(), kOtherCom);
  EXPECT_TRUE(window->windowTitle().contains(otherPort)) << window->windowTitle().toStdString();
  EXPECT_EQ(Driver().GetECRStatus(), 0) << Driver().get_ResultCodeDescription();

  // The next start links there, and so does a driver made anew from the window.
  window.reset();
  EXPECT_FALSE(DriverExists());
  window = std::make_unique<TfmMain>();
  window->show();
  EXPECT_EQ(Driver().get_ComNumber(), kOtherCom);
  EXPECT_TRUE(window->windowTitle().contains(otherPort)) << window->windowTitle().toStdString();
  QWidget* server = Open("fmPrintServer");
  ASSERT_NE(server, nullptr);
  Click(server, "btnDeleteDriver");
  ASSERT_FALSE(DriverExists());
  Click(server, "btnCreateDriver");
  EXPECT_EQ(Driver().get_ComNumber(), kOtherCom);
  EXPECT_EQ(Driver().GetECRStatus(), 0) << Driver().get_ResultCodeDescription();
}

TEST_F(EmuDriverTest, ConnectingToALineWhereNothingAnswersFails) {
  constexpr int kSilentCom = 214;
  test::PtyPair line;
  test::LinkCom(kSilentCom, line.SlavePath());
  QWidget* page = Open("fmConnection");
  ASSERT_NE(page, nullptr);
  page->findChild<QComboBox*>("cbPortNumber")->setCurrentIndex(kSilentCom - 1);
  Set(page, "edtTimeout", "300");
  Click(page, "btnConnect");
  EXPECT_TRUE(Result().startsWith("(-")) << Result().toStdString();
  EXPECT_FALSE(page->findChild<QCheckBox*>("chbConnected")->isChecked());
  EXPECT_FALSE(Driver().get_Connected());
}

// While the full status report runs, the events it lets through reach a
// window whose other pages are off: a report clicked there prints nothing.
TEST_F(EmuDriverTest, AClickElsewhereDuringTheFullStatusRunsNothing) {
  QWidget* status = Open("fmFullStatus");
  ASSERT_NE(status, nullptr);
  auto* stop = status->findChild<QPushButton*>("btnStop");
  bool acted = false, reportOff = false, propertiesOff = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (acted || !stop->isEnabled()) return;  // the report has not begun yet
    acted = true;
    QWidget* reports = Open("fmReports");  // a click on another group
    auto* x = reports ? reports->findChild<QPushButton*>("btnPrintReportWithoutCleaning") : nullptr;
    reportOff = x && !x->isEnabled();
    propertiesOff = !window->findChild<QPushButton*>("btnProperties")->isEnabled();
    if (x) x->click();
    stop->click();
  });
  poll.start();
  Click(status, "btnGetStatus");
  poll.stop();
  ASSERT_TRUE(acted);
  EXPECT_TRUE(reportOff);
  EXPECT_TRUE(propertiesOff);
  EXPECT_TRUE(Memo(status).contains("<Прервано пользователем>")) << Memo(status).toStdString();
  // Afterwards the rest of the window is back.
  QWidget* reports = Open("fmReports");
  ASSERT_NE(reports, nullptr);
  EXPECT_TRUE(reports->findChild<QPushButton*>("btnPrintReportWithoutCleaning")->isEnabled());
}

}  // namespace
}  // namespace zel::tb
