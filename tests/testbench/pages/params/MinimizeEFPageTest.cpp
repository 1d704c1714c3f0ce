// "Минимизация ЭФ" against the in-process virtual register.
#include <QCheckBox>
#include <QLineEdit>

#include "emulator/model/DeviceState.h"
#include "testbench/pages/params/DeviceParamPages.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

using MinimizeTest = PageFixture;

TEST_F(MinimizeTest, CheckedBoxesAreTheValueWrittenAndReadBack) {
  auto* p = Open<TfmMinimizeEF>();
  // Bits 0, 2 and 12 add up to 1 + 4 + 4096 = 4101, which the page shows at once, before anything
  // is written.
  for (const char* name : {"chbBit0", "chbBit2", "chbBit12"}) page->findChild<QCheckBox*>(name)->click();
  auto* value = page->findChild<QLineEdit*>("edtValue");
  EXPECT_EQ(value->text(), "4101");
  Click("btnWrite");
  // The written value lands as text in table 17, row 1, field 28 of the model's state.
  EXPECT_EQ(model.Snapshot().tables[17][1][28], "4101");

  // Changing the stored field in a snapshot and restoring it moves the value under the page, so
  // the figures checked below can only come from a fresh read.
  emu::TDeviceState s = model.Snapshot();
  s.tables[17][1][28] = "2050";  // bits 1 and 11
  model.Restore(s);
  Click("btnRead");
  EXPECT_EQ(value->text(), "2050");
  EXPECT_EQ(p->Value(), 2050);
  // The checkboxes follow the value that was read: 2050 is even, so bit 0 is off, and 2048 sets
  // bit 11.
  EXPECT_TRUE(page->findChild<QCheckBox*>("chbBit11")->isChecked());
  EXPECT_FALSE(page->findChild<QCheckBox*>("chbBit0")->isChecked());
}

}  // namespace
}  // namespace zel::tb
