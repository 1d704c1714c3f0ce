// The FN service pages in the main window against a zelvox-emu process on a
// COM number: their main buttons leave a successful result line and their output.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>

#include "tests/testbench/pages/ShowPage.h"
#include "common/ComResolver.h"
#include "emulator/model/StateFile.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "testbench/core/TabbedPage.h"
#include "testbench/fiscal/documents/FNArchivePage.h"
#include "testbench/fiscal/documents/FNDataPage.h"
#include "tests/support/EmuProcess.h"

namespace zel::tb {
namespace {

// This COM number is passed both to the emulator process and to the driver. ComDevicePath(kCom)
// must exist once the process has started.
constexpr int kCom = 226;

class FnDocsEmuTest : public ::testing::Test {
 protected:
  // The state file sits in the temporary dir so the test can read the emulator's stored documents
  // at the end. The emulator starts before the driver is pointed at the COM number and before the
  // window is built.
  void SetUp() override {
    dialogs::ClearShown();
    ASSERT_TRUE(dir.isValid());
    state = dir.path().toStdString() + "/register.state";
    emu = std::make_unique<test::TEmuProcess>(
        std::vector<std::string>{"--com", std::to_string(kCom), "--state", state});
    ASSERT_TRUE(std::filesystem::exists(ComDevicePath(kCom))) << "zelvox-emu made no COM link";
    TDriver& d = Driver();
    d.put_ConnectionType(0);
    d.put_ComNumber(kCom);
    window = std::make_unique<TfmMain>();
    window->show();
  }
  // Drops the dialog runner the test installed. The window is destroyed before the emulator
  // process stops.
  void TearDown() override {
    dialogs::SetDialogRunner({});
    window.reset();
    emu.reset();
  }
  QWidget* Open(const char* objectName) { return test::ShowPage(*window, objectName); }
  // SCOPED_TRACE labels any failure with the button name. After the click, the main window's
  // result line must start with "(0) ".
  void Press(QWidget* page, const char* name) {
    SCOPED_TRACE(name);
    auto* b = page->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  }
  void Set(QWidget* page, const char* name, const QString& text) {
    auto* e = page->findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name;
    e->setText(text);
  }
  // This assumes the page has a QPlainTextEdit named Memo.
  static QString Memo(QWidget* page) { return page->findChild<QPlainTextEdit*>("Memo")->toPlainText(); }
  QString Result() const { return window->findChild<QLineEdit*>("edtResult")->text(); }

  QTemporaryDir dir;
  std::string state;
  std::unique_ptr<test::TEmuProcess> emu;
  std::unique_ptr<TfmMain> window;
};

TEST_F(FnDocsEmuTest, EachPagesMainButtonsReachTheRegister) {
  // "Фискализация ФН": a registration made on the page and read back
  QWidget* fisc = Open("fmFNFiscalization");
  ASSERT_NE(fisc, nullptr);
  Press(fisc, "btnFNBeginFiscalization");
  Set(fisc, "edtINN", "771234567890");
  Set(fisc, "edtKKTRegistrationNumber", "0000000001002292");
  fisc->findChild<QCheckBox*>("chbTax0")->click();
  Press(fisc, "btnFNFiscalization");
  EXPECT_TRUE(Memo(fisc).contains("Номер ФД                : 1")) << Memo(fisc).toStdString();
  Press(fisc, "btnFNGetFiscalizationResult");
  EXPECT_TRUE(Memo(fisc).contains("ИНН                     : 771234567890")) << Memo(fisc).toStdString();
  // Opening the shift through the driver adds a second document, so the data page must list two.
  ASSERT_EQ(Driver().OpenSession(), 0);

  // "Данные": the list of every document
  auto* data = dynamic_cast<TfmFNData*>(Open("fmFNData"));
  ASSERT_NE(data, nullptr);
  // Any dialog the data page opens is accepted at once, so reading runs without user input.
  dialogs::SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
  data->findChild<QPushButton*>("btnUpdate")->click();
  // Reading runs in the background; events are processed until Reading is false, for up to 30
  // seconds.
  QTRY_VERIFY_WITH_TIMEOUT(!data->Reading(), 30000);
  auto* list = data->findChild<QTreeWidget*>("lvDocuments");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  // Item 1 is the second document, the shift opened above, and column 2 holds its description.
  EXPECT_EQ(list->topLevelItem(1)->text(2), "откр. смены №1");

  // "ОФД": status and the extended report
  QWidget* ofd = Open("fmFNOFD");
  ASSERT_NE(ofd, nullptr);
  Press(ofd, "btnFNGetInfoExchangeStatusEx");
  EXPECT_TRUE(Memo(ofd).contains(" Лог обмена с ОФД")) << Memo(ofd).toStdString();
  Press(ofd, "btnFNGetUnconfirmedDocCount");
  EXPECT_TRUE(Memo(ofd).contains("Кол-во неподтвержденных документов")) << Memo(ofd).toStdString();

  // "Архив ФН": no notifications yet
  auto* archive = dynamic_cast<TfmFNArchive*>(Open("fmFNArchive"));
  ASSERT_NE(archive, nullptr);
  Press(archive, "btnQueryNotificationCount");
  // Only registration and a shift have happened, so the count reads 0. The export that follows
  // must report that there is nothing to export.
  EXPECT_EQ(archive->findChild<QLineEdit*>("edtNotificationCount")->text(), "0");
  dialogs::ClearShown();
  archive->findChild<QPushButton*>("btnExportNotifications")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!archive->Exporting(), 30000);
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text, "Нет уведомлений для выгрузки");

  // Reads the emulator's state file directly. It must hold at least two documents, the first
  // having type 1.
  const emu::TDeviceState s = emu::LoadStateFile(state);
  ASSERT_GE(s.fn.documents.size(), 2u);
  EXPECT_EQ(s.fn.documents[0].type, 1);
}

}  // namespace
}  // namespace zel::tb
