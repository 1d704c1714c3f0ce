// "Операции ФН" and "Доп. типы оплаты" against the in-process virtual register.
#include <QCheckBox>
#include <QSettings>

#include "qtkit/Dialogs.h"
#include "testbench/core/MainWindow.h"
#include "testbench/pages/fnreceipts/ExPaymentsDialog.h"
#include "testbench/pages/fnreceipts/FNAgentPage.h"
#include "testbench/pages/fnreceipts/FNOperationPage.h"
#include "tests/testbench/core/ReceiptPageFixture.h"

namespace zel::tb {
namespace {

using ReceiptPageTest = ReceiptPageFixture;

TEST_F(ReceiptPageTest, EachKindWithTwoPositionsClosesWithEachClosing) {
  auto* p = Open<TfmFNOperation>();
  SetText("edtSumm1", "1000");
  Click("btnCashIncome");
  struct TCase {
    int kind;  // item of the kind list
    const char* close;
    int sign;  // settlement sign the register recorded
  };
  // List item i records settlement sign i + 1. The closes use three different button names, and
  // items 0 and 3 share one of them.
  for (const TCase& c : {TCase{0, "btnFNCloseCheckEx", 1}, TCase{1, "FNCloseCheckEx3", 2},
                         TCase{2, "FNCloseCheckEx4", 3}, TCase{3, "btnFNCloseCheckEx", 4}}) {
    SCOPED_TRACE(c.close);
    Select("cbCheckType", c.kind);
    Click("btnOpenCheck");
    // Mode 8 holds while a receipt is open, and mode 2 after it closes, as every check below
    // assumes.
    ASSERT_EQ(model.Mode(), 8);
    SetText("edtPrice", "100");
    SetText("edtQuantity", "2");
    Click("btnFNOperation");
    SetText("edtPrice", "50");
    SetText("edtQuantity", "1");
    Click("btnFNOperation");
    SetText("edtSumm1", "300");
    Click(c.close);
    ASSERT_EQ(model.Mode(), 2) << MemoText("memResult").toStdString();
    const emu::TFnDocument& doc = LastDocument();
    EXPECT_EQ(doc.operationType, c.sign);
    ASSERT_EQ(doc.receipt.positions.size(), 2u);
    // Sums are in kopecks: 100 × 2 gives 20000 and 50 × 1 gives 5000.
    EXPECT_EQ(doc.receipt.positions[0].sum, 20000);
    EXPECT_EQ(doc.receipt.positions[1].sum, 5000);
    EXPECT_EQ(doc.receipt.positions[0].tax, 1);
    EXPECT_EQ(doc.receipt.positions[0].paymentItemSign, 1);
    // The tax total adds the per-position amounts, a sixth of each sum rounded: 20000 / 6 gives
    // 3333 and 5000 / 6 gives 833.
    EXPECT_EQ(doc.receipt.taxes[0], 3333 + 833);
    // Paying 300.00 against a 250.00 total gives 30000 kopecks paid and the change of 50 shown in
    // the memo's first line.
    EXPECT_EQ(doc.receipt.payments[0], 30000);
    EXPECT_EQ(doc.receipt.taxType, 1);
    const QStringList lines = MemoText("memResult").split('\n');
    // The memo holds exactly three lines: change, document number and fiscal sign.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Сдача: 50")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QString("№ ФД : %1").arg(doc.number));
    EXPECT_EQ(lines[2], QString("ФП   : %1").arg(doc.fiscalSign));
  }
  (void)p;
}

// Paying 99.99 against a 100.00 total is refused with result 51. The memo stays empty and the
// receipt stays in mode 8, so the subtotal still reads 100 and only cancelling returns the mode to
// 2.
TEST_F(ReceiptPageTest, PaymentBelowTheTotalIsRefusedAndTheReceiptStaysOpen) {
  Open<TfmFNOperation>();
  Click("btnOpenCheck");
  Click("btnFNOperation");
  SetText("edtSumm1", "99.99");
  Click("btnFNCloseCheckEx");
  EXPECT_EQ(model.Mode(), 8);
  EXPECT_TRUE(MemoText("memResult").isEmpty());
  EXPECT_EQ(Driver().get_ResultCode(), 51);
  Click("btnSubtotal");
  EXPECT_TRUE(MemoText("memResult").startsWith("Подытог чека: 100"));
  Click("btnCancelCheck");
  EXPECT_EQ(model.Mode(), 2);
}

// With fractional quantity on, the plain quantity field is disabled and its text is never parsed.
// The 1/3 fraction of 100.00 is recorded as 3333 along with its numerator and denominator.
TEST_F(ReceiptPageTest, FractionalQuantityGivesTheRoundedSum) {
  Open<TfmFNOperation>();
  page->findChild<QCheckBox*>("chkDivisionalQuantity")->setChecked(true);
  EXPECT_FALSE(page->findChild<QLineEdit*>("edtQuantity")->isEnabled());
  SetText("edtQuantity", "not a number");  // disabled, so not read
  SetText("edtNumerator", "1");
  SetText("edtDenominator", "3");
  Click("btnFNOperation");
  SetText("edtSumm1", "33.33");
  Click("btnFNCloseCheckEx");
  ASSERT_EQ(model.Mode(), 2);
  const emu::TPosition& pos = LastDocument().receipt.positions[0];
  EXPECT_EQ(pos.sum, 3333);
  EXPECT_EQ(pos.numerator, 1);
  EXPECT_EQ(pos.denominator, 3);
}

TEST_F(ReceiptPageTest, ClosingSendsTheConfirmedExtraPaymentsOnly) {
  auto* p = Open<TfmFNOperation>();
  TfmExPayments& ex = p->ExPayments();
  // Sums typed into the dialog but never confirmed are not sent: payments 3 to 13 stay 0. Payment
  // n is stored at index n - 1.
  for (int n = 3; n <= 13; ++n) ex.SummEdit(n)->setText("1");  // typed, not confirmed
  Click("btnFNOperation");
  SetText("edtSumm1", "100");
  Click("btnFNCloseCheckEx");
  ASSERT_EQ(model.Mode(), 2);
  for (int n = 3; n <= 13; ++n) EXPECT_EQ(LastDocument().receipt.payments[static_cast<std::size_t>(n - 1)], 0) << n;

  // Both "," and "." are accepted as the decimal mark (12,5 gives 1250 and 0.5 gives 50). Summ4
  // still holds the 1 typed earlier, now confirmed, and goes out as 100.
  ex.SummEdit(3)->setText("12,5");
  ex.SummEdit(13)->setText("0.5");
  ex.Confirm();
  EXPECT_EQ(ex.result(), QDialog::Accepted);
  SetText("edtSumm1", "100");
  Click("btnFNOperation");
  SetText("edtSumm1", "87");
  Click("btnFNCloseCheckEx");
  ASSERT_EQ(model.Mode(), 2) << Driver().get_ResultCodeDescription();
  const emu::TReceiptContent& r = LastDocument().receipt;
  EXPECT_EQ(r.payments[2], 1250);
  EXPECT_EQ(r.payments[12], 50);
  EXPECT_EQ(r.payments[3], 100);

  // A confirmation with an unreadable sum shows a single dialog that names the field, and it
  // leaves the stored sums as they were.
  dialogs::ClearShown();
  ex.SummEdit(4)->setText("abc");
  ex.Confirm();
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_TRUE(dialogs::Shown()[0].Text.contains("Summ4"));
  EXPECT_DOUBLE_EQ(ex.Summ(4), 1.0) << "a refused confirmation keeps the stored sums";
}

// A stored value that cannot be read, or is too large, counts as 0, and a comma decimal such as
// "7,25" reads as 7.25. A sum typed into the dialog is written back when the dialog is destroyed,
// so a new instance reads 3.
TEST(ExPaymentsStore, ADamagedStoredSumCountsAsZeroAndEditsAreSavedOnClose) {
  {
    QSettings s(TfmMain::ParamsFile(), QSettings::IniFormat);
    s.beginGroup(TfmMain::ParamsGroup);
    s.setValue("fmExPayments.edtSumm3", "abc");
    s.setValue("fmExPayments.edtSumm4", "7,25");
    s.setValue("fmExPayments.edtSumm5", "99999999999999");
  }
  {
    TfmExPayments ex;
    EXPECT_EQ(ex.Summ(3), 0);
    EXPECT_DOUBLE_EQ(ex.Summ(4), 7.25);
    EXPECT_EQ(ex.Summ(5), 0);
    ex.SummEdit(6)->setText("3");
  }
  TfmExPayments again;
  EXPECT_DOUBLE_EQ(again.Summ(6), 3.0);
}

// After one 100.00 sale, the request lists four sums, with the first at 100 and the last at 0.
TEST_F(ReceiptPageTest, NonResettableSumsShowNothingWhenTheRequestFails) {
  Open<TfmFNOperation>();
  Click("btnFNOperation");
  SetText("edtSumm1", "100");
  Click("btnFNCloseCheckEx");
  Click("btnFNGetClearableSumm");
  const QStringList lines = MemoText("memResult").split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith("Сумма 1: 100"));
  EXPECT_TRUE(lines[3].startsWith("Сумма 4: 0"));
  // The hook answers only the command starting with FF 4A, using a three-byte reply ending in 02.
  // With that reply, the page leaves the memo empty.
  hook = [](const Bytes& c) { return c.size() > 1 && c[0] == 0xFF && c[1] == 0x4A ? Bytes{0xFF, 0x4A, 0x02} : Bytes{}; };
  Click("btnFNGetClearableSumm");
  EXPECT_TRUE(MemoText("memResult").isEmpty());
}

// With no agent page among the owner's pages, the agent button reports "Cannot find Agent page"
// but still adds the position. Once an agent page shares the same TPages owner, its fields are
// attached to the new position.
TEST_F(ReceiptPageTest, PositionWithAgentFindsTheAgentPageOrFailsWithoutIt) {
  TPages pages;
  auto* receipt = new TfmFNOperation;
  receipt->SetOwner(&pages);
  dialogs::ClearShown();
  receipt->findChild<QPushButton*>("btnFNOperationAgent")->click();
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_EQ(dialogs::Shown()[0].Text, "Cannot find Agent page");
  EXPECT_EQ(model.Mode(), 8) << "the position stays in the receipt";

  auto* agent = new TfmFNAgent;
  agent->SetOwner(&pages);
  agent->findChild<QCheckBox*>("chkAgent2")->setChecked(true);
  agent->findChild<QLineEdit*>("edt1073")->setText("+7 495 123-45-67, 8 800 555-35-35");
  agent->findChild<QLineEdit*>("edtSupplierINN")->setText("7701234567");
  agent->findChild<QLineEdit*>("edt1171")->setText("123");
  dialogs::ClearShown();
  receipt->findChild<QPushButton*>("btnFNOperationAgent")->click();
  EXPECT_TRUE(dialogs::Shown().empty());
  const emu::TDeviceState s = model.Snapshot();
  ASSERT_EQ(s.receipt.content.positions.size(), 2u);
  const auto& tags = s.receipt.content.positions[1].tags;
  // The order is fixed: agent sign 1222, agent data 1223, supplier INN 1226, then supplier data
  // 1224.
  ASSERT_EQ(tags.size(), 4u);
  EXPECT_EQ(tags[0].tag, 1222);
  // Box 2 gives the single byte 0x04, the same one-bit-per-box pattern as box 6 giving 0x40.
  EXPECT_EQ(tags[0].value, std::string(1, '\x04'));
  EXPECT_EQ(tags[1].tag, 1223);
  EXPECT_EQ(tags[2].tag, 1226);
  EXPECT_EQ(tags[2].value, "7701234567");
  EXPECT_EQ(tags[3].tag, 1224);
  const auto inner = DecodeTlvList(Bytes(tags[1].value.begin(), tags[1].value.end()));
  std::vector<std::string> phones;
  for (const auto& t : inner)
    if (t.Tag == 1073) phones.emplace_back(t.Value.begin(), t.Value.end());
  EXPECT_EQ(phones, (std::vector<std::string>{"+7 495 123-45-67", "8 800 555-35-35"}));
}

}  // namespace
}  // namespace zel::tb
