// How the FN pages' background reads end, on the window's result line, against
// a zelvox-emu process: a stopped list or export says "Прервано" and how far it
// got, a failed one its code, and a read that ended normally leaves no error.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "qtkit/Dialogs.h"
#include "testbench/pages/fnservice/FNArchivePage.h"
#include "testbench/pages/fnservice/FNDataPage.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

constexpr int kCom = 228;

// A slow line (2400 bit/s): a read of a few documents lasts long enough to be
// stopped right after it starts.
class ResultLineEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  bool RegisteredFirst() const override { return true; }  // documents 1, 2
  std::vector<std::string> EmuArgs() const override { return {"--baud", "2400"}; }
  void SetUp() override {
    TEmuWindowTest::SetUp();
    if (HasFatalFailure()) return;
    dialogs::SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });  // the whole range
  }
};

TEST_F(ResultLineEmuTest, AStoppedDocumentListSaysSoAndAReadToItsEndLeavesNoError) {
  auto* data = dynamic_cast<TfmFNData*>(Open("fmFNData"));
  ASSERT_NE(data, nullptr);
  data->findChild<QPushButton*>("btnUpdate")->click();
  ASSERT_TRUE(data->Reading());
  data->Abort();
  QTRY_VERIFY_WITH_TIMEOUT(!data->Reading(), 30000);
  ASSERT_LT(data->findChild<QTreeWidget*>("lvDocuments")->topLevelItemCount(), 2);
  EXPECT_TRUE(Result().contains("Прервано: прочитано")) << Result().toStdString();
  EXPECT_TRUE(Result().endsWith(" из 2")) << Result().toStdString();
  EXPECT_TRUE(data->findChild<QLabel*>("lblDocuments")->text().contains("Прервано")) << "the page says it too";

  // the whole document in TLV: its last "no more data" is the read's normal end
  Set(data, "edtDocumentNumber", "1");
  Press(data, "btnFNRequestFiscalDocumentTLV");
  Press(data, "btnFNReadFiscalDocumentTLV");
  EXPECT_FALSE(Memo(data).isEmpty());
}

TEST_F(ResultLineEmuTest, AStoppedArchiveExportSaysHowFarItGotAndSavesNothing) {
  auto* archive = dynamic_cast<TfmFNArchive*>(Open("fmFNArchive"));
  ASSERT_NE(archive, nullptr);
  Press(archive, "btnReadLastDocument");
  ASSERT_EQ(archive->findChild<QSpinBox*>("seLastDocument")->value(), 2);
  dialogs::ClearShown();
  dialogs::ClearFileNames();
  dialogs::PushFileName(dir.filePath("arc.crpt"));
  archive->findChild<QPushButton*>("btnExportArchive")->click();
  ASSERT_TRUE(archive->Exporting());
  archive->Abort();
  QTRY_VERIFY_WITH_TIMEOUT(!archive->Exporting(), 30000);
  EXPECT_TRUE(Result().contains("Прервано: прочитано")) << Result().toStdString();
  EXPECT_TRUE(Result().endsWith(" из 2")) << Result().toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("arc.crpt")));
}

// The register never answers the archive reads: the export fails on its first.
class ArchiveFailureEmuTest : public ResultLineEmuTest {
 protected:
  std::vector<std::string> EmuArgs() const override { return {"--mute-command", "FNReadArchiveItem"}; }
};

TEST_F(ArchiveFailureEmuTest, AFailedArchiveExportLeavesItsCodeOnTheResultLine) {
  auto* archive = dynamic_cast<TfmFNArchive*>(Open("fmFNArchive"));
  ASSERT_NE(archive, nullptr);
  Press(archive, "btnReadLastDocument");
  dialogs::ClearShown();
  dialogs::ClearFileNames();
  dialogs::PushFileName(dir.filePath("arc.crpt"));
  archive->findChild<QPushButton*>("btnExportArchive")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!archive->Exporting(), 60000);
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Icon, dialogs::TIcon::Critical);
  EXPECT_FALSE(Result().startsWith("(0) ")) << Result().toStdString();
  EXPECT_TRUE(Result().startsWith("(-")) << Result().toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("arc.crpt")));
}

}  // namespace
}  // namespace zel::tb
