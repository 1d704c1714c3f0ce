// "Фискализация ФН" in the main window against zelvox-emu: started as a model
// whose FS table (model parameter 72) is table 25, registration and
// re-registration write the extended modes and the change reasons there, and
// table 18 keeps what it had; on the register's default model what was ticked
// reads back from the registration report.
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
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

constexpr int kCom = 238;
constexpr int kFsTable = 25;

class FsTableEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  std::vector<std::string> EmuArgs() const override { return {"--variant", "fn-table25"}; }
  void SetUp() override {
    TEmuWindowTest::SetUp();
    if (HasFatalFailure()) return;
    page = Open("fmFNFiscalization");
    ASSERT_NE(page, nullptr);
  }
  void Press(const char* name) { TEmuWindowTest::Press(page, name); }
  void Set(const char* name, const QString& text) { TEmuWindowTest::Set(page, name, text); }
  void Tick(const char* name) { page->findChild<QCheckBox*>(name)->click(); }
  // A cell as the register answers it, by its real table number.
  std::string Cell(int table, int field) {
    TZelvox& d = Driver();
    d.put_TableNumber(table);
    d.put_RowNumber(1);
    d.put_FieldNumber(field);
    EXPECT_EQ(d.ReadTable(), 0) << table << "," << field;
    return d.get_ValueOfFieldString();
  }

  QWidget* page = nullptr;
};

TEST_F(FsTableEmuTest, ReRegistrationWritesTable25AndLeavesTable18) {
  ASSERT_EQ(Driver().Tables().ReadModelParam(ModelParam::FSTableNumber), kFsTable);
  Press("btnFNBeginFiscalization");
  Set("edtINN", "771234567890");
  Set("edtKKTRegistrationNumber", "0000000001002292");
  for (const char* box : {"chbTax0", "chkWorkModeEx0"}) Tick(box);
  Set("edtReasonCodeEx", "0");
  Press("btnFNFiscalization");

  page->findChild<QComboBox*>("cbReportTypeInt")->setCurrentIndex(2);
  Press("btnFNBeginFiscalization");
  Tick("chkWorkModeEx3");  // 1 -> 9
  Set("edtReasonCodeEx", "2147483652");
  Press("btnFNBuildReregistrationReport");

  EXPECT_EQ(Cell(kFsTable, cell::kWorkModeEx.Field), "9");
  EXPECT_EQ(Cell(kFsTable, cell::kReasonCodesEx.Field), "2147483652");
  EXPECT_EQ(Cell(kFsTable, cell::kInn.Field), "771234567890");
  for (const int field : {cell::kInn.Field, cell::kWorkModeEx.Field, cell::kReasonCodesEx.Field})
    EXPECT_EQ(Cell(table::kFiscal, field), field == cell::kInn.Field ? "" : "0") << "table 18 field " << field;
  // the register took them into the re-registration, and keeps them in its state file
  Press("btnFNGetFiscalizationResult");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtWorkModeEx")->text(), "9");
  const emu::TDeviceState s = emu::LoadStateFile(state);
  EXPECT_EQ(s.fn.documents.back().reasonEx, 2147483652u);
  EXPECT_EQ(s.tables.at(kFsTable).at(1).at(cell::kWorkModeEx.Field), "9");
  EXPECT_TRUE(dialogs::Shown().empty()) << dialogs::Shown()[0].Text.toStdString();
}

// The register as started without options.
class DefaultModelEmuTest : public FsTableEmuTest {
 protected:
  int Com() const override { return 239; }
  std::vector<std::string> EmuArgs() const override { return {}; }
};

TEST_F(DefaultModelEmuTest, ExtendedModesAndReasonsReadBackFromTheReport) {
  ASSERT_FALSE(Driver().IsModelType2()) << "the page writes the extended modes on this model";
  Press("btnFNBeginFiscalization");
  Set("edtINN", "771234567890");
  Set("edtKKTRegistrationNumber", "0000000001002292");
  for (const char* box : {"chbTax0", "chkWorkModeEx0", "chkWorkModeEx4"}) Tick(box);  // 17
  Set("edtReasonCodeEx", "0");
  Press("btnFNFiscalization");
  for (const char* box : {"chkWorkModeEx0", "chkWorkModeEx4"}) Tick(box);  // off again: the report sets them
  ASSERT_FALSE(page->findChild<QCheckBox*>("chkWorkModeEx4")->isChecked());
  Press("btnFNGetFiscalizationResult");
  EXPECT_TRUE(page->findChild<QCheckBox*>("chkWorkModeEx0")->isChecked());
  EXPECT_TRUE(page->findChild<QCheckBox*>("chkWorkModeEx4")->isChecked());

  page->findChild<QComboBox*>("cbReportTypeInt")->setCurrentIndex(2);
  Press("btnFNBeginFiscalization");
  Set("edtReasonCodeEx", "2147483652");
  Press("btnFNBuildReregistrationReport");
  const emu::TDeviceState s = emu::LoadStateFile(state);
  ASSERT_FALSE(s.fn.documents.empty());
  EXPECT_EQ(s.fn.documents.back().workModeEx, 17);
  EXPECT_EQ(s.fn.documents.back().reasonEx, 2147483652u);
  EXPECT_TRUE(dialogs::Shown().empty()) << dialogs::Shown()[0].Text.toStdString();
}

}  // namespace
}  // namespace zel::tb
