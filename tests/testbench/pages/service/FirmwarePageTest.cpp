// "Прошивка" against the in-process virtual register: the questions before an
// update, an update run to its end, a missing complex update file.
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <fstream>

#include "catalogue/FirmwareImage.h"
#include "testbench/pages/service/FirmwareUpdatePage.h"
#include "tests/support/qt/QtWait.h"
#include "tests/testbench/core/PrintPageFixture.h"

namespace zel::tb {
namespace {

using test::QtWaitFor;

// Adds to the print page fixture a helper that puts a firmware image on disk; each test below
// enters that file's path on the page before pressing the update button.
class FirmwarePageTest : public PrintPageFixture {
 protected:
  // Builds an image whose version is "5.0" and writes it to update.bin among the fixture's
  // temporary files, returning the path; the full update test expects the register to report this
  // same version afterwards, so the two values must change together.
  std::string WriteImage() {
    const std::string path = TempFile("update.bin");
    const Bytes image = FirmwareImageBytes({"5.0", 40000, "2032-01-02", Bytes(2000, 0x5A)});
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path reaches the page.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return path;
  }
};

TEST_F(FirmwarePageTest, OnASerialLinkQ1AppearsAndCancelSendsNoUpdate) {
  auto* p = Open<TfmFirmwareUpdate>();
  Find<QLineEdit>("edtFileName")->setText(QString::fromStdString(WriteImage()));
  Find<QComboBox>("cbUpdateMethod")->setCurrentIndex(1);
  // Cancel answers the first question the page asks; with it the click has to end before any
  // command is sent or status polling starts.
  dialogs::PushAnswer(QMessageBox::Cancel);
  Click("btnUpdateFirmware");
  // A count of exactly one shows that nothing further was asked after Cancel.
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_EQ(dialogs::Shown()[0].Caption, "Внимание!");
  EXPECT_EQ(dialogs::Shown()[0].Text, "Данный тип подключения не поддерживает прошивку по dfu.\r\n"
                                      "Выберите xmodem или подключите аппарат по USB.\r\nВсе равно продолжить?");
  EXPECT_EQ(dialogs::Shown()[0].Icon, dialogs::TIcon::Warning);
  EXPECT_FALSE(Sent(0xF0));
  EXPECT_FALSE(p->StatusTimer()->isActive());
}

TEST_F(FirmwarePageTest, AnUpdateRunsToItsEndWithTheStatusFollowingIt) {
  auto* p = Open<TfmFirmwareUpdate>();
  Find<QLineEdit>("edtFileName")->setText(QString::fromStdString(WriteImage()));
  Find<QComboBox>("cbUpdateMethod")->setCurrentIndex(1);
  Click("btnUpdateFirmware");  // every question answered OK
  EXPECT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  // The wait below takes the timer stopping as the end of the update and gives it up to 30000 ms
  // before the final status and version are checked.
  EXPECT_TRUE(p->StatusTimer()->isActive());
  auto* status = Find<QLineEdit>("edtUpdateStatus");
  EXPECT_TRUE(QtWaitFor([&] { return !p->StatusTimer()->isActive(); }, 30000));
  EXPECT_EQ(status->text(), "2, Прошивка обновлена");
  ASSERT_EQ(Driver().GetECRStatus(), 0);
  EXPECT_EQ(Driver().get_ECRSoftVersion(), "5.0");
  EXPECT_TRUE(Sent(0xF2));
}

TEST_F(FirmwarePageTest, AMissingComplexUpdateFileIsReportedAfterTheQuestions) {
  // The test needs the complex update file to be absent at this path, so it stops at once if one
  // exists there.
  ASSERT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/comlex/update.cpx"));
  Open<TfmFirmwareUpdate>();
  Find<QComboBox>("cbUpdateMethod")->setCurrentIndex(1);
  Click("btnComplexUpdate");
  EXPECT_EQ(Find<QComboBox>("cbUpdateMethod")->currentIndex(), 0);
  // back() is taken because the error comes after the questions the button asks first.
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text, "Файл комплексной отладки не найден.");
  EXPECT_EQ(dialogs::Shown().back().Icon, dialogs::TIcon::Critical);
  EXPECT_FALSE(Sent(0xF0));
}

}  // namespace
}  // namespace zel::tb
