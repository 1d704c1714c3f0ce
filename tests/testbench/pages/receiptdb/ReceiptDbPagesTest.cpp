// "БД чеков" and "Контрольная лента" against the in-process virtual register:
// receipts closed through the driver are found and printed again; the shift
// walks print each document with one FinishDocument at the end, say when
// there is nothing, and keep a failure of their own.
#include <QLineEdit>
#include <QTimer>

#include "catalogue/ErrorCodes.h"
#include "emulator/model/DeviceState.h"
#include "qtkit/Dialogs.h"
#include "testbench/pages/receiptdb/DBPages.h"
#include "testbench/pages/receiptdb/DBText.h"
#include "tests/support/TempConfig.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

// These are the first bytes of the print-line and finish-document frames.
constexpr std::uint8_t kPrintString = 0x17, kFinishDocument = 0xA4;

TEST(DBTextTest, SessionSumLinesForReceiptsOnly) {
  // The arguments are receipt type, shift and document number, then the date and the sum; 45.5
  // prints as "45.50", and a blank line ends the block.
  const QStringList sale = SessionSumLines(1, 2, 15, "01.02.2026 10:11:12", 45.5);
  ASSERT_EQ(sale.size(), 4);
  EXPECT_EQ(sale[0], "СМЕНА 2/ФД 15");
  EXPECT_EQ(sale[1], "01.02.2026 10:11:12  КАССОВЫЙ ЧЕК/ПРИХОД");
  EXPECT_EQ(sale[2], "ИТОГ =45.50");
  EXPECT_EQ(sale[3], "");
  EXPECT_TRUE(SessionSumLines(2, 1, 1, "", 0)[1].endsWith("/РАСХОД"));
  EXPECT_TRUE(SessionSumLines(3, 1, 1, "", 0)[1].endsWith("/ВОЗВРАТ ПРИХОДА"));
  EXPECT_TRUE(SessionSumLines(4, 1, 1, "", 0)[1].endsWith("/ВОЗВРАТ РАСХОДА"));
  // Types 5 and 0 are not among the four receipt types and give no lines.
  EXPECT_TRUE(SessionSumLines(5, 1, 1, "", 1).isEmpty());
  EXPECT_TRUE(SessionSumLines(0, 1, 1, "", 1).isEmpty());
}

class ReceiptDbPagesTest : public PageFixture {
 protected:
  // The FN is put in its fiscal phase so receipts can be closed, and the driver's receipt database
  // is pointed at the temporary folder.
  void SetUp() override {
    PageFixture::SetUp();
    dialogs::ClearShown();
    emu::TDeviceState s = model.Snapshot();
    s.fn.phase = emu::kFnFiscal;
    model.Restore(s);
    Driver().put_DBFilePath(dir.Path());
  }
  // Opens shift 1 and closes `count` sales through the driver; their numbers.
  std::vector<std::int64_t> Sales(int count) {
    TDriver& d = Driver();
    EXPECT_EQ(d.OpenSession(), 0) << d.get_ResultCodeDescription();
    std::vector<std::int64_t> numbers;
    for (int i = 0; i < count; ++i) {
      d.SetPropertyText("CheckType", "1");
      d.SetPropertyText("Price", std::to_string(10 * (i + 1)));
      d.SetPropertyText("Quantity", "1");
      d.SetPropertyText("Summ1Enabled", "0");
      d.put_StringForPrinting("Товар " + std::to_string(i + 1));
      EXPECT_EQ(d.FNOperation(), 0) << d.get_ResultCodeDescription();
      d.SetPropertyText("Summ1", "1000");
      d.put_StringForPrinting("");
      EXPECT_EQ(d.FNCloseCheckEx(), 0) << d.get_ResultCodeDescription();
      numbers.push_back(d.get_DocumentNumber());
    }
    sent.clear();
    return numbers;
  }
  void Set(const char* name, const QString& text) { page->findChild<QLineEdit*>(name)->setText(text); }
  QString Get(const char* name) { return page->findChild<QLineEdit*>(name)->text(); }
  int Sent(std::uint8_t code) const {
    int n = 0;
    for (const Bytes& c : sent) n += !c.empty() && c[0] == code;
    return n;
  }
  // True if the "no documents found" message was shown since the dialogs were last cleared.
  bool NothingFoundShown() const {
    for (const auto& m : dialogs::Shown())
      if (m.Text == "Нет найденных документов") return true;
    return false;
  }

  test::TempDir dir;
};

TEST_F(ReceiptDbPagesTest, FindShowsTheReceiptAndFindAndPrintPrintsIt) {
  // The second sale costs 20, so its receipt shows 20.00 below.
  const std::int64_t n = Sales(2)[1];
  Open<TfmDB>();
  Set("edtDocumentNumber", QString::number(n));
  Set("edtDBFilePath", QString::fromStdString(dir.Path()));
  Click("btnFind");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  EXPECT_FALSE(Get("edtFiscalSign").isEmpty());
  EXPECT_FALSE(Get("edtDateTime").isEmpty());
  EXPECT_EQ(Get("edtSessionNumber"), "1");
  EXPECT_EQ(Get("edtSumm"), "20.00");
  EXPECT_TRUE(MemoText().contains("Товар 2"));

  const QString sign = Get("edtFiscalSign");
  Click("btnFindAndPrint");
  EXPECT_EQ(Get("edtFiscalSign"), sign);
  EXPECT_FALSE(Get("edtDateTime").isEmpty());
  // Find and print leaves the shift number and the memo empty.
  EXPECT_EQ(Get("edtSessionNumber"), "") << "printing fills only the sign and the date";
  EXPECT_EQ(MemoText(), "");
  EXPECT_GT(Sent(kPrintString), 0);

  // "12x" is not a number, and the dialog names the document number field.
  Set("edtDocumentNumber", "12x");
  Click("btnFind");
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_TRUE(dialogs::Shown().back().Text.contains("«Номер документа»"));
}

TEST_F(ReceiptDbPagesTest, ControlTapePrintsEachDocumentAndFinishesOnce) {
  Sales(2);
  Open<TfmDBSession>();
  Set("edtDBFilePath", QString::fromStdString(dir.Path()));
  Click("btnPrintTape");
  EXPECT_EQ(Driver().get_ResultCode(), 0) << "the end of the walk is cleared";
  // The walk prints every document and sends a single FinishDocument after the last one.
  EXPECT_EQ(Sent(kFinishDocument), 1);
  EXPECT_EQ(Sent(kPrintString), 3 + 4 + 4) << "the shift opening and the two receipts, line by line";
  EXPECT_EQ(sent.back()[0], kFinishDocument) << "FinishDocument comes last";
  const auto tape = model.Tape();
  std::string text;
  for (const auto& item : tape) text += item.text + "\n";
  // rfind looks for the total of the second receipt anywhere on the tape.
  EXPECT_NE(text.rfind("ИТОГ =20.00"), std::string::npos);
  EXPECT_FALSE(NothingFoundShown());
  EXPECT_FALSE(Button("btnStop")->isEnabled());
}

TEST_F(ReceiptDbPagesTest, AnEmptyShiftSaysSoAndFinishesNothing) {
  Sales(1);
  Open<TfmDBSession>();
  Set("edtDBFilePath", QString::fromStdString(dir.Path()));
  // Only shift 1 was opened, so shift 7 has no documents and both walks show the message.
  Set("edtSessionNumber", "7");
  Click("btnPrintTape");
  EXPECT_TRUE(NothingFoundShown());
  EXPECT_EQ(Sent(kFinishDocument), 0);
  dialogs::ClearShown();
  Click("btnSessionSums");
  EXPECT_TRUE(NothingFoundShown());
  EXPECT_EQ(MemoText(), "");
}

TEST_F(ReceiptDbPagesTest, AFaultMidWalkStaysInTheResult) {
  Sales(2);
  Open<TfmDBSession>();
  Set("edtDBFilePath", QString::fromStdString(dir.Path()));
  int prints = 0;
  hook = [&](const Bytes& c) {
    // The shift opening prints (three lines); the first line of the first receipt fails.
    if (c[0] == kPrintString && ++prints == 4) return Bytes{kPrintString, 0x73};
    return Bytes{};
  };
  Click("btnPrintTape");
  // FinishDocument is still sent once for the lines printed before the fault.
  EXPECT_EQ(Sent(kFinishDocument), 1) << "what was printed is finished";
  // 115 is the 0x73 fault; the finish that follows does not replace it as the result.
  EXPECT_EQ(Driver().get_ResultCode(), 115) << "yet the walk's failure stays the result";
  EXPECT_FALSE(NothingFoundShown());
}

TEST_F(ReceiptDbPagesTest, SessionSumsListReceiptsAndCountTheOthers) {
  const std::vector<std::int64_t> n = Sales(2);
  Open<TfmDBSession>();
  Set("edtDBFilePath", QString::fromStdString(dir.Path()));
  Click("btnSessionSums");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  const QStringList lines = MemoText().split('\n');
  // Two receipts of four lines each make 8 lines.
  ASSERT_EQ(lines.size(), 8) << MemoText().toStdString() << " (the shift opening adds no lines)";
  EXPECT_EQ(lines[0], QString("СМЕНА 1/ФД %1").arg(n[0]));
  EXPECT_TRUE(lines[1].endsWith("  КАССОВЫЙ ЧЕК/ПРИХОД"));
  EXPECT_EQ(lines[2], "ИТОГ =10.00");
  EXPECT_EQ(lines[6], "ИТОГ =20.00");
  EXPECT_FALSE(NothingFoundShown());
  EXPECT_EQ(Sent(kPrintString), 0) << "nothing is printed";
}

TEST_F(ReceiptDbPagesTest, StopEndsTheWalkAfterTheCurrentDocument) {
  Sales(3);
  Open<TfmDBSession>();
  Set("edtDBFilePath", QString::fromStdString(dir.Path()));
  // The hook presses stop at the first printed line. The current document, the shift opening, is
  // still completed, and then the walk ends.
  hook = [this](const Bytes& c) {
    if (c[0] == kPrintString && Button("btnStop")->isEnabled()) Click("btnStop");
    return Bytes{};
  };
  Click("btnPrintTape");
  EXPECT_EQ(Sent(kFinishDocument), 1);
  EXPECT_EQ(Sent(kPrintString), 3) << "only the first document (the shift opening, three lines) printed";
  // One document was done when the stop was seen.
  EXPECT_EQ(Driver().get_ResultCodeDescription(), "Прервано: выполнено 1") << "the result line says so";

  // the sums walk reads the file alone: "Прервать" is pressed at its first pause
  hook = {};
  // The sums walk sends no frames, so no hook can press stop. A zero-delay timer queues the click,
  // and it runs at the walk's first pause for events.
  QTimer::singleShot(0, Button("btnStop"), &QPushButton::click);
  Click("btnSessionSums");
  EXPECT_EQ(Driver().get_ResultCodeDescription(), "Прервано: выполнено 1");
}

}  // namespace
}  // namespace zel::tb
