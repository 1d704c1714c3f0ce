// The marking pages in the main window against a zelvox-emu process on a COM
// number: "КТ 2" checks and accepts a code, a sale makes a notification that
// the page reads whole and confirms; "КТ" passes a product code; "Знак ID"
// reaches the virtual scanner on the second pty.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

constexpr int kCom = 219;
constexpr int kScannerCom = 220;

class MarkingEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  std::vector<std::string> EmuArgs() const override { return {"--scanner-com", std::to_string(kScannerCom)}; }
  void Call(int (TZelvox::*method)()) {
    EXPECT_EQ((Driver().*method)(), 0) << Driver().get_ResultCodeDescription();
  }
};

TEST_F(MarkingEmuTest, CheckAcceptSellReadAndConfirmThenAProductCode) {
  TDriver& d = Driver();
  ASSERT_NO_FATAL_FAILURE(test::RegisterForTests());
  Call(&TZelvox::FNBeginOpenSession);
  Call(&TZelvox::OpenSession);

  QWidget* page = Open("fmFNKTN2");
  ASSERT_NE(page, nullptr) << "page not shown";
  auto memo = [page] { return page->findChild<QPlainTextEdit*>("memResult")->toPlainText(); };
  Press(page, "btnCheckItemBarcode");
  EXPECT_TRUE(memo().contains("Код ответа ФН на команду онлайн-проверки: 0, Ошибок нет")) << memo().toStdString();
  Press(page, "btnAcceptMarkingCode");
  EXPECT_TRUE(memo().startsWith("Сохраненный результат проверки КМ: 15"));

  d.put_CheckType(1);
  d.put_Price(10);
  d.put_Quantity(1);
  d.put_Summ1Enabled(false);
  d.put_StringForPrinting("Товар");
  Call(&TZelvox::FNOperation);
  d.put_Summ1(10);
  Call(&TZelvox::FNCloseCheckEx);

  Press(page, "btnMarkingCodeWorkStatus");
  EXPECT_TRUE(memo().contains("Количество уведомлений в очереди: 1"));
  Press(page, "btnBeginReadNotifications");
  Press(page, "btnReadNotification");
  EXPECT_TRUE(memo().startsWith("Уведомление: 1\nCRC: ")) << memo().toStdString();
  EXPECT_NE(page->findChild<QLineEdit*>("edtCheckSum")->text(), "0");
  Press(page, "btnConfirmNotificationRead");
  Press(page, "btnKMServerExchangeStatus");
  EXPECT_TRUE(memo().contains("Количество уведомлений в очереди : 0"));

  QWidget* product = Open("fmFNKTN");
  ASSERT_NE(product, nullptr);
  Press(product, "btnSendItemCodeData");  // the first kind with its sample code

  // "Знак ID" on the scanner zelvox-emu serves on its own line.
  QWidget* scanner = Open("fmServiceZnakID");
  ASSERT_NE(scanner, nullptr);
  scanner->findChild<QComboBox*>("cbScannerPort")->setCurrentIndex(kScannerCom - 1);
  Press(scanner, "btnCheckLink");
  EXPECT_TRUE(scanner->findChild<QLineEdit*>("edtScannerStatus")->text().startsWith("Связь есть: ZID-V1"));
  Press(scanner, "btnReadKey");
  EXPECT_EQ(scanner->findChild<QLineEdit*>("edtScannerKey")->text().size(), 32);
  Press(scanner, "btnSendMCStatus");
  Press(scanner, "btnGetLastMCStatus");
  EXPECT_FALSE(scanner->findChild<QLineEdit*>("edtMCStatus")->text().isEmpty());
  EXPECT_TRUE(dialogs::Shown().empty());
}

}  // namespace
}  // namespace zel::tb
