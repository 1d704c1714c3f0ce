// "Данные": the document list of a range, read by its worker, against the in-process virtual register.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "qtkit/Dialogs.h"
#include "testbench/core/MainWindow.h"
#include "testbench/pages/fnservice/DocumentRangeDialog.h"
#include "testbench/pages/fnservice/FNDataPage.h"
#include "tests/testbench/core/PageFixture.h"
#include "tests/testbench/core/Registration.h"

namespace zel::tb {
namespace {

// Find-document commands start 0xFF 0x0B; commands shorter than two bytes never match.
bool IsFindDocument(const Bytes& c) { return c.size() > 1 && c[0] == 0xFF && c[1] == 0x0B; }

class DataPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    dialogs::ClearShown();
    // Registration and a shift opening give documents 1 and 2. A sale and a purchase of 2 at 12.5,
    // paid 25, give 3 and 4, and the shift close gives 5.
    ASSERT_NO_FATAL_FAILURE(test::RegisterAndOpenShift());  // 1, 2
    TDriver& d = Driver();
    for (int kind : {1, 3}) {                                                 // 3, 4: a sale and a purchase
      d.put_CheckType(kind);
      d.put_Price(12.5);
      d.put_Quantity(2);
      ASSERT_EQ(d.FNOperation(), 0);
      d.put_Summ1(25);
      ASSERT_EQ(d.FNCloseCheckEx(), 0);
    }
    ASSERT_EQ(d.PrintReportWithCleaning(), 0);  // 5
    data = Open<TfmFNData>();
  }
  void TearDown() override {
    // The runner is reset so a runner holding this test's values does not carry into the next
    // test.
    dialogs::SetDialogRunner({});
    PageFixture::TearDown();
  }
  // Chooses first..last (0: as offered) in the range dialog.
  void Choose(int first, int last) {
    // Last is set before first, so first is checked against the chosen last; the dialog keeps
    // first at or below last.
    dialogs::SetDialogRunner([first, last](QDialog& d) {
      auto& range = dynamic_cast<TfmSelectFNDocumentRange&>(d);
      if (last) range.Last()->setValue(last);
      if (first) range.First()->setValue(first);
      return int(QDialog::Accepted);
    });
  }
  QTreeWidget* List() { return page->findChild<QTreeWidget*>("lvDocuments"); }
  // Reads the five columns of row i. The tests use column 2 for the short name, 3 for the sum and
  // 4 for the fiscal sign.
  QStringList Row(int i) {
    QStringList r;
    for (int c = 0; c < 5; ++c) r << List()->topLevelItem(i)->text(c);
    return r;
  }
  TfmFNData* data = nullptr;
};

TEST_F(DataPageTest, RangeDialogKeepsFirstAtOrBelowLast) {
  // The dialog offers 1 to 9. It clamps first down to last and last up to first, so 5 becomes 3
  // and 2 becomes 3.
  TfmSelectFNDocumentRange dialog(9);
  EXPECT_EQ(dialog.First()->value(), 1);
  EXPECT_EQ(dialog.Last()->value(), 9);
  dialog.Last()->setValue(3);
  dialog.First()->setValue(5);
  EXPECT_EQ(dialog.First()->value(), 3) << "5 to 3 cannot be chosen";
  dialog.Last()->setValue(2);
  EXPECT_EQ(dialog.Last()->value(), 3);
  EXPECT_TRUE(dialog.findChild<QLabel*>("lblAvailable")->text().contains("9"));
}

TEST_F(DataPageTest, WholeRangeIsListedWithShortNamesAndSums) {
  Choose(0, 0);
  Click("btnUpdate");
  QTRY_VERIFY_WITH_TIMEOUT(!data->Reading(), 20000);
  ASSERT_EQ(List()->topLevelItemCount(), 5);
  EXPECT_EQ(Row(0)[2], "регистрация ФН");
  EXPECT_EQ(Row(1)[2], "откр. смены №1");
  EXPECT_EQ(Row(2)[2], "чек прихода");
  EXPECT_EQ(Row(2)[3], "25.00");
  EXPECT_EQ(Row(3)[2], "чек расхода");
  EXPECT_EQ(Row(4)[2], "закр. смены №1");
  // A shift close carries no sum and shows "-".
  EXPECT_EQ(Row(4)[3], "-");
  EXPECT_FALSE(Row(2)[4].isEmpty()) << "the fiscal sign";
  EXPECT_EQ(page->findChild<QLineEdit*>("edtDocumentNumber")->text(), "1") << "the first row is selected";
  EXPECT_EQ(page->findChild<QLabel*>("lblDocuments")->text(), "Документы ФН:");
  EXPECT_TRUE(Button("btnSaveToFile")->isEnabled());
  EXPECT_EQ(Button("btnUpdate")->text(), "Обновить список");

  // Choosing 2 to 3 lists only those two documents, starting at document 2.
  Choose(2, 3);
  Click("btnUpdate");
  QTRY_VERIFY_WITH_TIMEOUT(!data->Reading(), 20000);
  ASSERT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_EQ(Row(0)[0], "2");
}

TEST_F(DataPageTest, StopKeepsWhatWasReadAndOnlyTheStopButtonActsMeanwhile) {
  std::atomic<bool> atSecond{false}, release{false};
  // The hook runs on the worker thread, so the flags are atomic. It holds the first read of
  // document 2 until the test releases it, for at most 20 seconds.
  hook = [&](const Bytes& c) {
    if (IsFindDocument(c) && c.size() > 6 && c[6] == 2 && !atSecond) {
      atSecond = true;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!release && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // held until the test pressed stop
    }
    return Bytes{};
  };
  Choose(0, 0);
  Click("btnUpdate");
  QTRY_VERIFY_WITH_TIMEOUT(atSecond.load(), 20000);
  EXPECT_TRUE(data->Reading());
  // While the read is held, saving is disabled but the update button stays enabled as the stop
  // button.
  EXPECT_FALSE(Button("btnSaveToFile")->isEnabled());
  EXPECT_TRUE(Button("btnUpdate")->isEnabled());
  EXPECT_EQ(Button("btnUpdate")->text(), "Прервать");
  Click("btnUpdate");
  // Stop is pressed before the worker is released, so document 2's read finishes after the stop
  // and its row is kept, giving two rows.
  release = true;
  QTRY_VERIFY_WITH_TIMEOUT(!data->Reading(), 20000);
  EXPECT_EQ(List()->topLevelItemCount(), 2) << "the document being read when stopped is kept";
  EXPECT_TRUE(Button("btnSaveToFile")->isEnabled());
}

TEST_F(DataPageTest, MissingFirstDocumentGivesAnEmptyListAndButtonsBack) {
  // Every find-document command gets the reply 0xFF 0x0B 0x08 instead of the register's. The first
  // read fails, the list stays empty and the buttons come back.
  hook = [](const Bytes& c) { return IsFindDocument(c) ? Bytes{0xFF, 0x0B, 0x08} : Bytes{}; };
  Choose(0, 0);
  Click("btnUpdate");
  QTRY_VERIFY_WITH_TIMEOUT(!data->Reading(), 20000);
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_TRUE(Button("btnSaveToFile")->isEnabled());
  EXPECT_TRUE(Button("btnUpdate")->isEnabled());
}

TEST_F(DataPageTest, ReceiptReadsBackAsTlvRecordsUntilTheEnd) {
  page->findChild<QLineEdit*>("edtDocumentNumber")->setText("3");
  Click("btnFNRequestFiscalDocumentTLV");
  ASSERT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_TRUE(MemoText().startsWith("Тип документа: 3\nДлина док-та: ")) << MemoText().toStdString();
  // The document length is the number after the memo's last ": ".
  const int length = MemoText().section(": ", -1).toInt();
  page->findChild<QPlainTextEdit*>("Memo")->clear();
  sent.clear();
  Click("btnFNReadFiscalDocumentTLV");
  // read until the storage has no more: its last answer, "no more data", is
  // the read's normal end and leaves no error on the result line
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().size() > 1 ? sent.back()[1] : 0, 0x3C) << "the last command sent is a read";
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  const QString hex = MemoText();
  // Each byte is written as two hex digits and a blank, so the count of words equals the document
  // length.
  EXPECT_EQ(hex.split(' ', Qt::SkipEmptyParts).size(), length) << "every byte of the document";
  EXPECT_TRUE(hex.startsWith("10 04 04 00 03 00 00 00 ")) << "1040: document 3";
  EXPECT_TRUE(hex.contains("23 04 ")) << "1059: the position";
  // Records are tag, length and value, all little-endian. Here 37 04 is 1079 and 02 00 is the
  // length; E2 04 = 1250 hundredths = 12.50, and C4 09 below is 2500 = 25.00.
  EXPECT_TRUE(hex.contains("37 04 02 00 E2 04 ")) << "1079: the price, 12.50" << hex.toStdString();
  EXPECT_TRUE(hex.contains("FC 03 02 00 C4 09 ")) << "1020: the total, 25.00";
  EXPECT_TRUE(hex.contains("07 04 02 00 C4 09 ")) << "1031: paid in cash";
  EXPECT_TRUE(hex.contains("39 04 01 00 00 ")) << "1081: nothing cashless";
  EXPECT_TRUE(hex.endsWith(" ")) << "each record followed by a blank";
}

TEST_F(DataPageTest, DocumentsAsTextAndNothingWhenTheReadFails) {
  Choose(0, 0);
  Click("btnUpdate");
  QTRY_VERIFY_WITH_TIMEOUT(!data->Reading(), 20000);
  // After the list loads, the first row is selected and its document is shown as text, with tag
  // numbers in brackets.
  EXPECT_TRUE(MemoText().contains("(1040) Номер ФД: 1\n")) << "the selected first row: " << MemoText().toStdString();
  List()->setCurrentItem(List()->topLevelItem(2));
  EXPECT_TRUE(MemoText().contains("(1059) Предмет расчета:\n")) << MemoText().toStdString();
  EXPECT_TRUE(MemoText().contains("(1031) Наличными: 25.00")) << MemoText().toStdString();
  // With the box unticked the text loses the bracketed tag numbers, so the last document starts
  // with its number line alone.
  page->findChild<QCheckBox*>("chbShowTagNumber")->setChecked(false);
  Click("btnReadLastDocument");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtDocumentNumber")->text(), "5");
  EXPECT_TRUE(MemoText().startsWith("Номер ФД: 5\n")) << MemoText().toStdString();
  Click("btnPrintLastDocument");
  EXPECT_TRUE(MemoText().startsWith("Номер ФД: 5\n")) << MemoText().toStdString();
  const auto tape = model.Tape();
  ASSERT_FALSE(tape.empty());
  EXPECT_TRUE(tape.back().text.find(": ") != std::string::npos) << "the document's last line printed";
  // Command 0xFF 0x3B is answered with an error. Both the get-as-string and the print buttons must
  // then leave the memo empty rather than showing the earlier text.
  hook = [](const Bytes& c) { return c.size() > 1 && c[0] == 0xFF && c[1] == 0x3B ? Bytes{0xFF, 0x3B, 0x02} : Bytes{}; };
  Click("btnFNGetDocumentAsString");
  EXPECT_EQ(MemoText(), "") << "no stale text after a failed read";
  Click("btnFNPrintDocument");
  EXPECT_EQ(MemoText(), "");
}

TEST_F(DataPageTest, CancelledRangeReadsNothing) {
  // The range dialog is rejected, so no read starts and no find-document command is sent.
  dialogs::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
  sent.clear();
  Click("btnUpdate");
  EXPECT_FALSE(data->Reading());
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), IsFindDocument), 0);
}

}  // namespace
}  // namespace zel::tb
