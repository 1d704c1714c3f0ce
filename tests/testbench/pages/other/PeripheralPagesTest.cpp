// "Презентер", "Принтер IBM", "CashCore", "Моно" and freeing the driver on
// "Сервер печати", against the in-process virtual register.
#include <QLineEdit>
#include <QSpinBox>

#include "emulator/model/DeviceState.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/GuiLoop.h"
#include "testbench/pages/other/PeripheralPages.h"
#include "testbench/pages/other/PrintServerPage.h"
#include "testbench/pages/params/TotalizerPages.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

using PeripheralPagesTest = PageFixture;

TEST_F(PeripheralPagesTest, PresenterHoldsAndGivesOutTheReceipt) {
  Open<TfmPresenter>();
  // Hold leaves the paper at the stacker's exit, as the status lines show; Output then gives it
  // out and clears that flag.
  Click("btnHold");
  Click("btnStatus");
  EXPECT_EQ(MemoText(), "Бумага на входе в накопитель [нет]\nБумага на выходе из накопителя [да]");
  Click("btnOutput");
  Click("btnStatus");
  EXPECT_TRUE(MemoText().endsWith("Бумага на выходе из накопителя [нет]"));
  Click("btnOpenScreen");
  // The screen's state is checked on the model's snapshot, not only through the result code.
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  EXPECT_TRUE(model.Snapshot().screenOpen);
  Click("btnCloseScreen");
  EXPECT_FALSE(model.Snapshot().screenOpen);
}

TEST_F(PeripheralPagesTest, IbmStatusReports) {
  Open<TfmIBMPrinter>();
  Click("btnLongStatus");
  const QString text = MemoText();
  EXPECT_TRUE(text.contains("1.0 [x] Command complete"));
  EXPECT_TRUE(text.contains("Наличные в кассе"));
  // The storage is not fiscal yet, so the offline flag is set in the long status.
  EXPECT_TRUE(text.contains("8.0 [x] Fiscal offline mode")) << "the storage is not fiscal yet";
  Click("btnShortStatus");
  EXPECT_TRUE(MemoText().startsWith("Номер оператора: 30"));
  Click("btnClear");
  EXPECT_EQ(MemoText(), "");
}

TEST_F(PeripheralPagesTest, ErrorTextsAndToken) {
  Open<TfmCashCore>();
  page->findChild<QSpinBox*>("seErrorCode")->setValue(-1);
  Click("btnReadErrorDescription");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtErrorDescription")->text(), "Нет связи");

  Open<TfmMono>();
  auto* token = page->findChild<QLineEdit*>("edtToken");
  Click("btnGenerateToken");
  EXPECT_EQ(token->text(), "") << "no serial number: the call fails, the token stays empty";
  EXPECT_NE(Driver().get_ResultCode(), 0);
  // Snapshot and Restore put a serial into the model between the two presses; the token is then
  // serial, hyphen and 32 more characters, 10 + 1 + 32 = 43.
  emu::TDeviceState s = model.Snapshot();
  s.identity.serial = "0012345678";
  model.Restore(s);
  Click("btnGenerateToken");
  EXPECT_TRUE(token->text().startsWith("0012345678-")) << token->text().toStdString();
  EXPECT_EQ(token->text().size(), 11 + 32);
}

TEST_F(PeripheralPagesTest, DeleteDriverIsRefusedWhileTheDriverIsBusy) {
  auto* server = Open<TfmPrintServer>();
  Driver();
  // A register list runs: its loop tries to free the driver halfway.
  TfmWorkTotalizer list;
  list.show();
  bool refused = false;
  // The hook sees each command sent to the virtual register; on a matching command of the list's
  // loop it presses delete while a driver call is under way, and a refusal means the driver still
  // exists and a dialog was shown.
  hook = [&](const Bytes& c) {
    if (c.size() > 5 && c[0] == 0x1B && c[5] == 3) {
      dialogs::ClearShown();
      server->findChild<QPushButton*>("btnDeleteDriver")->click();
      refused = DriverExists() && !dialogs::Shown().empty();
    }
    return Bytes{};
  };
  list.findChild<QPushButton*>("btnReadAll")->click();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(list.findChild<QPlainTextEdit*>("Memo")->toPlainText().contains("  99.")) << "the list went on";

  {
    // A shared reference held as a test loop's worker holds it also keeps the driver from being
    // freed.
    const auto worker = DriverShared();  // as a test loop's worker holds it
    Click("btnDeleteDriver");
    EXPECT_TRUE(DriverExists());
  }
  // Once that reference is gone the driver is idle, so delete frees it without a dialog and create
  // brings it back.
  dialogs::ClearShown();
  Click("btnDeleteDriver");
  EXPECT_FALSE(DriverExists()) << "idle: freed";
  EXPECT_TRUE(dialogs::Shown().empty());
  Click("btnCreateDriver");
  EXPECT_TRUE(DriverExists());
}

}  // namespace
}  // namespace zel::tb
