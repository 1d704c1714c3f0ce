// The receipt pages in the main window against a zelvox-emu process on a COM
// number: each page's main buttons leave a successful result line, the page's
// output and the documents in the register's state file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "tests/testbench/core/EmuWindowTest.h"
#include "common/ComResolver.h"
#include "emulator/model/StateFile.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "testbench/core/TabbedPage.h"
#include "tests/support/EmuProcess.h"

namespace zel::tb {
namespace {

constexpr int kCom = 218;

class ReceiptEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  bool RegisteredFirst() const override { return true; }
};

// A register of its own for the kopecks case.
class KopecksEmuTest : public ReceiptEmuTest {
 protected:
  int Com() const override { return 235; }
};

// The register counts in kopecks and says so in its status, so the page shows
// what it counted: the subtotal and the change with their kopecks.
TEST_F(KopecksEmuTest, SubtotalAndChangeShowTheirKopecks) {
  QWidget* receipt = Open("fmFNOperation");
  ASSERT_NE(receipt, nullptr);
  Press(receipt, "btnOpenCheck");
  const QString point = QLocale().decimalPoint();
  Set(receipt, "edtPrice", "259" + point + "33");
  Press(receipt, "btnFNOperation");
  Press(receipt, "btnSubtotal");
  EXPECT_TRUE(Memo(receipt, "memResult").startsWith("Подытог чека: 259" + point + "33"))
      << Memo(receipt, "memResult").toStdString();
  Set(receipt, "edtSumm1", "300");
  Press(receipt, "FNCloseCheckEx4");
  EXPECT_TRUE(Memo(receipt, "memResult").startsWith("Сдача: 40" + point + "67"))
      << Memo(receipt, "memResult").toStdString();
}

TEST_F(ReceiptEmuTest, EachPagesMainButtonsReachTheRegister) {
  // "Агент" and "Операции ФН": a receipt with an agent position
  QWidget* agent = Open("fmFNAgent");
  ASSERT_NE(agent, nullptr);
  Set(agent, "edt1073", "111, 222");
  QWidget* receipt = Open("fmFNOperation");
  ASSERT_NE(receipt, nullptr);
  Press(receipt, "btnOpenCheck");
  Press(receipt, "btnFNOperation");
  Press(receipt, "btnFNOperationAgent");
  Press(receipt, "btnSubtotal");
  EXPECT_TRUE(Memo(receipt, "memResult").startsWith("Подытог чека: 200"));

  // "Атрибуты чека": requisites of the open receipt
  QWidget* attributes = Open("fmFNCheckAttributes");
  ASSERT_NE(attributes, nullptr);
  Set(attributes, "edtCustomerEmail", "buyer@example.ru");
  Press(attributes, "btnSendCustomerEmail");
  Press(attributes, "btnSendCorrectionData");
  attributes->findChild<QCheckBox*>("chkCashless1")->setChecked(true);
  Set(attributes, "edtCashlessIds1", "RRN");
  Press(attributes, "btnSendCashless");
  Press(attributes, "btnSendInternetSign");

  Open("fmFNOperation");
  Set(receipt, "edtSumm1", "250");
  Press(receipt, "FNCloseCheckEx4");
  EXPECT_TRUE(Memo(receipt, "memResult").contains("№ ФД : 3")) << Memo(receipt, "memResult").toStdString();

  // "Чек коррекции (ФФД 1.05)"
  QWidget* correction = Open("fmFNOperation2");
  ASSERT_NE(correction, nullptr);
  Set(correction, "edtSumm1", "10");
  Press(correction, "btnBuildV2");
  EXPECT_TRUE(Memo(correction, "Memo").contains("Номер ФД")) << Memo(correction, "Memo").toStdString();

  // "Теги ОФД"
  QWidget* tags = Open("fmFNTag");
  ASSERT_NE(tags, nullptr);
  Set(tags, "edtTagNumber", "1082");
  Press(tags, "btnFNGetTagDescription");
  EXPECT_EQ(tags->findChild<QLineEdit*>("edtTagValueLength")->text(), "6");

  // "Необнуляемые суммы"
  QWidget* sums = Open("fmNonClearableSumm");
  ASSERT_NE(sums, nullptr);
  Press(sums, "btnFNGetNonClearableSumm");
  EXPECT_TRUE(Memo(sums, "Memo").contains("Приход: 200")) << Memo(sums, "Memo").toStdString();
  Press(sums, "btnFNGetAllNonClearableSummEx");

  // "Печать реквизитов"
  QWidget* mask = Open("fmPrintCheckAttributeParams");
  ASSERT_NE(mask, nullptr);
  mask->findChild<QCheckBox*>("chkBit14")->click();
  Press(mask, "btnWrite");
  Press(mask, "btnRead");
  EXPECT_EQ(mask->findChild<QLineEdit*>("edtValue")->text(), "16384");

  // "РНМ"
  QWidget* rnm = Open("fmRNM");
  ASSERT_NE(rnm, nullptr);
  Press(rnm, "btnReadSerialNumber");
  Press(rnm, "btnGenerateRNM");
  EXPECT_EQ(rnm->findChild<QLineEdit*>("edtRNM")->text().size(), 16);
  EXPECT_TRUE(dialogs::Shown().empty()) << dialogs::Shown()[0].Text.toStdString();

  // the register's documents: the receipt with its tags in order, then the correction
  const emu::TDeviceState s = emu::LoadStateFile(state);
  ASSERT_GE(s.fn.documents.size(), 4u);
  const emu::TFnDocument& sale = s.fn.documents[2];
  EXPECT_EQ(sale.type, 3);
  ASSERT_EQ(sale.receipt.positions.size(), 2u);
  std::vector<int> docTags, positionTags;
  for (const auto& t : sale.receipt.tags) docTags.push_back(t.tag);
  for (const auto& t : sale.receipt.positions[1].tags) positionTags.push_back(t.tag);
  EXPECT_EQ(docTags, (std::vector<int>{1008, 1173, 1178, 1234, 1125}));
  EXPECT_EQ(positionTags, (std::vector<int>{1222, 1223, 1226, 1224}));
  EXPECT_EQ(sale.receipt.payments[0], 25000);
  EXPECT_EQ(s.fn.documents[3].type, 31);
}

}  // namespace
}  // namespace zel::tb
