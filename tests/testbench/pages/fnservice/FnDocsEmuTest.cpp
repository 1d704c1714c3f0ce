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
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <csignal>
#include <filesystem>
#include <memory>

#include "tests/testbench/core/EmuWindowTest.h"
#include "common/ComResolver.h"
#include "emulator/model/StateFile.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "testbench/core/TabbedPage.h"
#include "testbench/pages/fnservice/FNArchivePage.h"
#include "testbench/pages/fnservice/FNDataPage.h"
#include "tests/fiscal/FnArchiveReader.h"
#include "tests/support/EmuProcess.h"
#include "tests/support/Files.h"

namespace zel::tb {
namespace {

// The COM number that Com() hands to the base fixture for the emulator it starts.
constexpr int kCom = 226;

class FnDocsEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
};

// The pages are opened in the main window by name. They share one emulator, so each section
// depends on the documents the earlier ones left behind.
TEST_F(FnDocsEmuTest, EachPagesMainButtonsReachTheRegister) {
  // "Фискализация ФН": a registration made on the page and read back
  QWidget* fisc = Open("fmFNFiscalization");
  ASSERT_NE(fisc, nullptr);
  Press(fisc, "btnFNBeginFiscalization");
  Set(fisc, "edtINN", "771234567890");
  Set(fisc, "edtKKTRegistrationNumber", "0000000001002292");
  fisc->findChild<QCheckBox*>("chbTax0")->click();
  Press(fisc, "btnFNFiscalization");
  // The registration made from the page is fiscal document 1.
  EXPECT_TRUE(Memo(fisc).contains("Номер ФД                : 1")) << Memo(fisc).toStdString();
  Press(fisc, "btnFNGetFiscalizationResult");
  EXPECT_TRUE(Memo(fisc).contains("ИНН                     : 771234567890")) << Memo(fisc).toStdString();
  // The shift is opened straight through the driver, which makes document 2 for the data page to
  // list.
  ASSERT_EQ(Driver().OpenSession(), 0);

  // "Данные": the list of every document
  auto* data = dynamic_cast<TfmFNData*>(Open("fmFNData"));
  ASSERT_NE(data, nullptr);
  // Accepts the dialog that the update opens, so the read covers whatever range that dialog
  // proposes.
  dialogs::SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
  data->findChild<QPushButton*>("btnUpdate")->click();
  // The read runs without blocking the event loop, so the test polls Reading() for up to 30 s
  // before looking at the list.
  QTRY_VERIFY_WITH_TIMEOUT(!data->Reading(), 30000);
  auto* list = data->findChild<QTreeWidget*>("lvDocuments");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  // Row 1 is the second document, the session opening made at the start of the shift.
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
  // Nothing in this test creates a notification, so the count is 0.
  EXPECT_EQ(archive->findChild<QLineEdit*>("edtNotificationCount")->text(), "0");
  dialogs::ClearShown();
  archive->findChild<QPushButton*>("btnExportNotifications")->click();
  // The export finishes in the background. The only sign of the empty archive is the message it
  // shows.
  QTRY_VERIFY_WITH_TIMEOUT(!archive->Exporting(), 30000);
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text, "Нет уведомлений для выгрузки");

  // state is the fixture's state file for the emulator. Reading it checks the register's own
  // record, not what the pages displayed.
  const emu::TDeviceState s = emu::LoadStateFile(state);
  ASSERT_GE(s.fn.documents.size(), 2u);
  EXPECT_EQ(s.fn.documents[0].type, 1);
}

// The register holds its OFD queue until SIGUSR2, then sends a
// hundred documents a second; the tape goes to a file.
class FnDocsOfdEmuTest : public FnDocsEmuTest {
 protected:
  // dir is the fixture's temporary folder, so the tape file goes away with the test.
  std::vector<std::string> EmuArgs() const override {
    return {"--ofd-hold", "--ofd-pace", "100", "--tape", dir.path().toStdString() + "/tape.txt"};
  }
};

TEST_F(FnDocsOfdEmuTest, OfdPageWhileTheQueueIsHeldAndAfterItDrainsThenTheArchive) {
  // Registration and shift opening make documents 1 and 2. The held queue keeps both waiting for
  // the OFD.
  ASSERT_NO_FATAL_FAILURE(test::RegisterAndOpenShift());  // documents 1, 2
  QWidget* ofd = Open("fmFNOFD");
  ASSERT_NE(ofd, nullptr);
  Press(ofd, "btnFNGetInfoExchangeStatus");
  EXPECT_TRUE(Memo(ofd).contains("Количество сообщений для ОФД: 2")) << Memo(ofd).toStdString();
  EXPECT_TRUE(Memo(ofd).contains("Номер документа для ОФД первого в очереди: 1")) << Memo(ofd).toStdString();
  Set(ofd, "edtDocumentNumber", "1");
  ofd->findChild<QPushButton*>("btnFNGetOFDTicketByDocNumber")->click();
  // While the queue is held, document 1 has no ticket. The result line starts with code 8 and the
  // memo stays empty.
  EXPECT_TRUE(Result().startsWith("(8) ")) << "no ticket while the queue is held: " << Result().toStdString();
  EXPECT_EQ(Memo(ofd), "");

  // The signal releases the queue. The emulator's "ofd released" line confirms that it took the
  // signal before the test polls.
  ASSERT_EQ(kill(emu->Pid(), SIGUSR2), 0);
  ASSERT_TRUE(emu->WaitForLine("ofd released", 10000));
  auto* count = ofd->findChild<QPushButton*>("btnFNGetUnconfirmedDocCount");
  // The comma expression clicks the count button on every retry and then checks the memo, until
  // the count reaches 0 or 20 s pass.
  QTRY_VERIFY_WITH_TIMEOUT((count->click(), Memo(ofd).contains("Кол-во неподтвержденных документов: 0")), 20000);
  Press(ofd, "btnFNGetInfoExchangeStatus");
  EXPECT_TRUE(Memo(ofd).contains("Количество сообщений для ОФД: 0")) << Memo(ofd).toStdString();
  // Document 1 is still in the edit field, so the same request now shows a ticket.
  Press(ofd, "btnFNGetOFDTicketByDocNumber");
  EXPECT_TRUE(Memo(ofd).contains(" Квитанция")) << Memo(ofd).toStdString();
  EXPECT_TRUE(Memo(ofd).contains(" Фискальный признак ОФД  : ")) << Memo(ofd).toStdString();
  EXPECT_TRUE(Memo(ofd).contains(" Номер ФД                : 1")) << Memo(ofd).toStdString();
  Press(ofd, "btnFNPrintOperatorConfirm");
  const std::string tape = dir.path().toStdString() + "/tape.txt";
  // The confirmation is printed onto the tape file. The file is polled because the emulator writes
  // it on its own schedule.
  QTRY_VERIFY_WITH_TIMEOUT(test::ReadFile(tape).find("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА") != std::string::npos, 10000);

  // "Архив ФН": both documents, with their tickets, into a file the reader accepts
  auto* archive = dynamic_cast<TfmFNArchive*>(Open("fmFNArchive"));
  ASSERT_NE(archive, nullptr);
  Press(archive, "btnReadLastDocument");
  // Reading the last document sets the spin box to 2, the number of documents made.
  EXPECT_EQ(archive->findChild<QSpinBox*>("seLastDocument")->value(), 2);
  dialogs::ClearShown();
  dialogs::ClearFileNames();
  // The scripted save dialog returns this path, so the export writes inside the temporary folder.
  dialogs::PushFileName(dir.filePath("arc.crpt"));
  archive->findChild<QPushButton*>("btnExportArchive")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!archive->Exporting(), 30000);
  ASSERT_FALSE(dialogs::Shown().empty()) << Result().toStdString();
  EXPECT_EQ(dialogs::Shown().back().Text, "Файл успешно сохранен");
  EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  const std::string bytes = test::ReadFile(dir.filePath("arc.crpt").toStdString());
  // The file is parsed back by an independent reader. It must be valid, hold both documents in
  // order and carry a ticket for each, since the queue was drained before the export.
  const auto file = test::TFnArchiveFile::Read(Bytes(bytes.begin(), bytes.end()));
  ASSERT_TRUE(file.Valid) << file.Why;
  ASSERT_EQ(file.Items.size(), 2u);
  EXPECT_EQ(file.Items[0].Type, 1);
  EXPECT_EQ(file.Items[1].Type, 2);
  EXPECT_TRUE(file.Items[0].Ticket && file.Items[1].Ticket);
}

}  // namespace
}  // namespace zel::tb
