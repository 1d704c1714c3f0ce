// "Состояние ФН" against the virtual register.
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include "qtkit/Dialogs.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/fnservice/FNPage.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

using FNPageTest = PageFixture;

// The status, save and key buttons share one page, so each later check reads the memo the earlier
// click left.
TEST_F(FNPageTest, StatusFindAndKeyUpdate) {
  ASSERT_NE(FindPageFactory("TfmFN"), nullptr) << "the page registers itself with the catalogue";
  Open<TfmFN>();
  Click("btnFNGetStatus");
  EXPECT_TRUE(MemoText().contains("Состояние фазы жизни")) << MemoText().toStdString();
  EXPECT_TRUE(MemoText().contains("Номер последнего ФД"));
  // Saved as UTF-8 text, line for line.
  QTemporaryDir dir;
  // Queues the path that the scripted save dialog returns, so btnSaveAs writes into the temporary
  // folder without a real dialog.
  dialogs::PushFileName(dir.filePath("fn.txt"));
  Click("btnSaveAs");
  QFile saved(dir.filePath("fn.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The file must be the memo's text plus one trailing newline. A byte order mark would decode as
  // an extra character and break the equality.
  EXPECT_EQ(QString::fromUtf8(saved.readAll()), MemoText() + "\n");
  Click("btnFNGetFreeMemoryResource");
  EXPECT_TRUE(MemoText().contains("Ресурс данных 5 летнего хранения"));
  Click("btnFNUpdateOKPKeys");
  EXPECT_TRUE(MemoText().contains("Результат обновления ключей ОКП: ")) << MemoText().toStdString();
  const Bytes expected{0xFE, 0x1A, 0x6E, 0x3B, 0xD9, 0x47};
  // sent records every command the driver sends, so its last entry is the key update, which must
  // match these bytes exactly.
  EXPECT_EQ(sent.back(), expected);
}

// A registered register with one sale: document 3 is the receipt.
TEST_F(FNPageTest, FoundReceiptAndItsQRCode) {
  // The steps go straight through the driver, not through the page. This leaves the register
  // holding a registration report (1), a session opening (2) and the receipt (3).
  TDriver& d = Driver();
  const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> steps = {
      {"FNBeginRegistrationReport", {{"ReportTypeInt", "0"}}},
      {"FNBuildRegistrationReport",
       {{"INN", "7707083893"}, {"KKTRegistrationNumber", "0000000001012345"}, {"TaxType", "1"}, {"WorkMode", "0"}}},
      {"FNBeginOpenSession", {}},
      {"OpenSession", {}},
      {"FNOperation", {{"CheckType", "1"}, {"Price", "100.50"}, {"Quantity", "2"}, {"StringForPrinting", "Товар"}}},
      {"FNCloseCheckEx", {{"Summ1", "500"}, {"StringForPrinting", ""}}},
  };
  for (const auto& [method, in] : steps) {
    // Each property is set as text by name; a property the driver refuses stops the test and names
    // the property.
    for (const auto& [name, value] : in) ASSERT_TRUE(d.SetPropertyText(name, value)) << name;
    // A nonzero result stops the test with the method's name and the driver's own description of
    // the code.
    ASSERT_EQ(d.Call(method), 0) << method << ": " << d.get_ResultCodeDescription();
  }
  Open<TfmFN>();
  page->findChild<QLineEdit*>("edtDocumentNumber")->setText("3");
  Click("btnFNFindDocument");
  EXPECT_TRUE(MemoText().contains("Тип фиск. документа")) << MemoText().toStdString();
  // The sum is Price times Quantity: 100.50 × 2 = 201.00. Summ1 500 is only the payment and does
  // not show here.
  EXPECT_TRUE(MemoText().contains("Сумма операции          : 201.00")) << MemoText().toStdString();
  Click("btnFNReadFiscalBarcode");
  // The QR string carries the sum after "s=" and the document number after "i=", so both checks
  // tie the code to receipt 3.
  EXPECT_TRUE(MemoText().contains("&s=201.00&fn=")) << MemoText().toStdString();
  EXPECT_TRUE(MemoText().contains("&i=3&")) << MemoText().toStdString();
  page->findChild<QLineEdit*>("edtDocumentNumber")->setText("1");
  Click("btnFNReadFiscalBarcode");
  // Asking for the QR code of document 1 gives result code 8, and the memo is emptied rather than
  // keeping the receipt's code.
  EXPECT_EQ(d.get_ResultCode(), 8) << "the registration report has no QR code";
  EXPECT_TRUE(MemoText().isEmpty());
}

TEST_F(FNPageTest, CancelledCloseFiscalModeSendsNothing) {
  Open<TfmFN>();
  Click("btnFNGetStatus");
  // Taken after a status read, so the memo has text that the cancelled command must leave
  // untouched.
  const QString before = MemoText();
  // Cleared after the status so that any command sent by the cancelled button would show up.
  sent.clear();
  dialogs::PushAnswer(QMessageBox::Cancel);
  Click("btnFNCloseFiscalMode");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(MemoText(), before);
}

TEST_F(FNPageTest, BadDocumentNumberStopsBeforeTheDriver) {
  Open<TfmFN>();
  // "1.5" is not a whole number, so the page must stop at its own check.
  page->findChild<QLineEdit*>("edtDocumentNumber")->setText("1.5");
  sent.clear();
  dialogs::ClearShown();
  Click("btnFNFindDocument");
  EXPECT_TRUE(sent.empty());
  ASSERT_FALSE(dialogs::Shown().empty());
  // The refusal message names the offending field.
  EXPECT_TRUE(dialogs::Shown().back().Text.contains("edtDocumentNumber"));
}

}  // namespace
}  // namespace zel::tb
