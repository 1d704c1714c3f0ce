// "Фискализация ФН" in the main window against zelvox-emu started as a model
// whose FS table (model parameter 72) is table 25: registration and
// re-registration write the extended modes and the change reasons there, and
// table 18 keeps what it had.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "catalogue/RegisterFacts.h"
#include "common/ComResolver.h"
#include "emulator/model/StateFile.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "tests/support/EmuProcess.h"
#include "tests/testbench/pages/ShowPage.h"

namespace zel::tb {
namespace {

// This is the COM number that the emulator links and the driver opens. SetUp checks that
// ComDevicePath(kCom) exists before anything connects.
constexpr int kCom = 238;
// The "fn-table25" variant is expected to report this table as its FS table; the test asserts this
// first.
constexpr int kFsTable = 25;

class FsTableEmuTest : public ::testing::Test {
 protected:
  // The order matters. The emulator starts first with a state file in the temporary folder, then
  // the driver's connection is set to COM kCom, and only then is the main window built and the
  // page opened.
  void SetUp() override {
    dialogs::ClearShown();
    ASSERT_TRUE(dir.isValid());
    state = dir.path().toStdString() + "/register.state";
    emu = std::make_unique<test::TEmuProcess>(
        std::vector<std::string>{"--com", std::to_string(kCom), "--variant", "fn-table25", "--state", state});
    ASSERT_TRUE(std::filesystem::exists(ComDevicePath(kCom))) << "zelvox-emu made no COM link";
    Driver().put_ConnectionType(0);
    Driver().put_ComNumber(kCom);
    window = std::make_unique<TfmMain>();
    window->show();
    page = test::ShowPage(*window, "fmFNFiscalization");
    ASSERT_NE(page, nullptr);
  }
  // The window is destroyed before the emulator process is stopped.
  void TearDown() override {
    window.reset();
    emu.reset();
  }
  // SCOPED_TRACE tags every failure with the button name. A missing button ends only Press itself
  // through ASSERT_NE, and the test goes on. After the click, the result field must start with
  // "(0) ".
  void Press(const char* name) {
    SCOPED_TRACE(name);
    auto* b = page->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_TRUE(Result().startsWith("(0) ")) << Result().toStdString();
  }
  void Set(const char* name, const QString& text) { page->findChild<QLineEdit*>(name)->setText(text); }
  void Tick(const char* name) { page->findChild<QCheckBox*>(name)->click(); }
  QString Result() const { return window->findChild<QLineEdit*>("edtResult")->text(); }
  // A cell as the register answers it, by its real table number.
  std::string Cell(int table, int field) {
    // Row 1 is always read. A failed ReadTable is recorded with the table and field numbers, but
    // the driver's string value is still returned.
    TZelvox& d = Driver();
    d.put_TableNumber(table);
    d.put_RowNumber(1);
    d.put_FieldNumber(field);
    EXPECT_EQ(d.ReadTable(), 0) << table << "," << field;
    return d.get_ValueOfFieldString();
  }

  QTemporaryDir dir;
  std::string state;
  std::unique_ptr<test::TEmuProcess> emu;
  std::unique_ptr<TfmMain> window;
  QWidget* page = nullptr;
};

TEST_F(FsTableEmuTest, ReRegistrationWritesTable25AndLeavesTable18) {
  // Every check below depends on model parameter FSTableNumber being 25.
  ASSERT_EQ(Driver().Tables().ReadModelParam(ModelParam::FSTableNumber), kFsTable);
  Press("btnFNBeginFiscalization");
  Set("edtINN", "771234567890");
  Set("edtKKTRegistrationNumber", "0000000001002292");
  // The first registration ticks only chbTax0 and chkWorkModeEx0 and gives a reason code of "0".
  for (const char* box : {"chbTax0", "chkWorkModeEx0"}) Tick(box);
  Set("edtReasonCodeEx", "0");
  Press("btnFNFiscalization");

  // The third report type is chosen, then the begin step is repeated and the re-registration
  // report is built in place of a registration.
  page->findChild<QComboBox*>("cbReportTypeInt")->setCurrentIndex(2);
  Press("btnFNBeginFiscalization");
  Tick("chkWorkModeEx3");  // 1 -> 9
  Set("edtReasonCodeEx", "2147483652");
  Press("btnFNBuildReregistrationReport");

  // The extended work mode, the reason code and the INN are all read back from table 25.
  EXPECT_EQ(Cell(kFsTable, cell::kWorkModeEx.Field), "9");
  EXPECT_EQ(Cell(kFsTable, cell::kReasonCodesEx.Field), "2147483652");
  EXPECT_EQ(Cell(kFsTable, cell::kInn.Field), "771234567890");
  // Table 18 (table::kFiscal) must stay as it was: INN empty, and the extended mode and reason
  // fields "0".
  for (const int field : {cell::kInn.Field, cell::kWorkModeEx.Field, cell::kReasonCodesEx.Field})
    EXPECT_EQ(Cell(table::kFiscal, field), field == cell::kInn.Field ? "" : "0") << "table 18 field " << field;
  // the register took them into the re-registration, and keeps them in its state file
  Press("btnFNGetFiscalizationResult");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtWorkModeEx")->text(), "9");
  // The state file is read after the presses. It has to hold the reason on the last FN document
  // and the work-mode cell of table 25.
  const emu::TDeviceState s = emu::LoadStateFile(state);
  EXPECT_EQ(s.fn.documents.back().reasonEx, 2147483652u);
  EXPECT_EQ(s.tables.at(kFsTable).at(1).at(cell::kWorkModeEx.Field), "9");
  // No dialog may have appeared at any point. If one did, its text is printed.
  EXPECT_TRUE(dialogs::Shown().empty()) << dialogs::Shown()[0].Text.toStdString();
}

}  // namespace
}  // namespace zel::tb
