// "Знак ID" against the in-process virtual register and a virtual marking
// scanner on a pty.
#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "common/ComResolver.h"
#include "emulator/link/PtyLine.h"
#include "emulator/link/ScannerLine.h"
#include "qtkit/Dialogs.h"
#include "testbench/pages/service/ScannerPage.h"
#include "tests/support/TempConfig.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

// "Знак ID" against the virtual scanner on a pty linked as COM 2 of a private
// configuration.
class ScannerPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    const TPtyLine line = OpenPtyLine();
    served = std::make_unique<emu::TScannerLine>(line.Master, scanner);
    CreateComLink(kScannerCom, line.SlavePath);
    served->Start();
    Driver().put_ComNumber(1);  // the register's own line is not searched
    dialogs::ClearShown();
  }
  void TearDown() override {
    served.reset();
    PageFixture::TearDown();
  }
  QString Text(const char* name) const { return page->findChild<QLineEdit*>(name)->text(); }

  static constexpr int kScannerCom = 2;  // COM 1 is the register's own line: the search probes no other port
  test::ScopedConfigHome config;
  emu::TVirtualScanner scanner;
  std::unique_ptr<emu::TScannerLine> served;
};

TEST_F(ScannerPageTest, PairsWithTheVirtualScannerAndReadsItsStatus) {
  auto* p = Open<TfmServiceZnakID>();
  auto* port = p->findChild<QComboBox*>("cbScannerPort");
  ASSERT_EQ(port->count(), 255);
  EXPECT_EQ(port->itemText(0), "COM1");
  Driver().put_MCScannerComNumber(7);
  p->Initialize();
  EXPECT_EQ(port->currentIndex(), 6);

  Click("btnSearchDevice");
  EXPECT_EQ(port->currentText(), "COM2");
  EXPECT_EQ(Text("edtScannerStatus"), "Найден: ZID-V1 (0x21); Fw ver: 0x0102; Hw ver: 0x0001");
  Click("btnCheckLink");
  EXPECT_EQ(Text("edtScannerStatus"), "Связь есть: ZID-V1 (0x21); Fw ver: 0x0102; Hw ver: 0x0001");
  Click("btnReadKey");
  EXPECT_EQ(Text("edtScannerKey"), "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");
  Click("btnPrintAgreementQR");  // the key agreement; the QR print itself is the printer's
  EXPECT_EQ(Text("edtQRDataLength"), "22");

  Driver().put_CheckItemLocalResult(3);
  Driver().put_CheckItemLocalError(0);
  Driver().put_KMServerErrorCode(0);
  Driver().put_KMServerCheckingStatus(15);
  Click("btnSendMCStatus");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  Click("btnGetLastMCStatus");
  EXPECT_EQ(Text("edtMCStatus"), "0300000F");

  // Another port: no scanner there.
  port->setCurrentIndex(99);
  dialogs::ClearShown();
  Click("btnCheckLink");
  EXPECT_EQ(Text("edtScannerStatus"), "Нет связи со сканером");
  EXPECT_NE(Driver().get_ResultCode(), 0);
  EXPECT_TRUE(dialogs::Shown().empty()) << "reported through the result line";
}

}  // namespace
}  // namespace zel::tb
