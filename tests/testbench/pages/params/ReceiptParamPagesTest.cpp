// "Печать реквизитов" and "Необнуляемые суммы" against the in-process virtual
// register.
#include <QCheckBox>
#include <QLineEdit>

#include "testbench/pages/params/NonClearableSummPage.h"
#include "testbench/pages/params/PrintRequisitesPage.h"
#include "tests/testbench/core/ReceiptPageFixture.h"

namespace zel::tb {
namespace {

using ReceiptParamPagesTest = ReceiptPageFixture;

TEST_F(ReceiptParamPagesTest, PrintedRequisitesMaskReadsAndWrites) {
  auto* p = Open<TfmPrintCheckAttributeParams>();
  // 5 is bits 0 and 2, written straight through the driver, so the page can only see it by
  // reading.
  Driver().Tables().WriteInt(17, 1, 12, 5);
  Click("btnRead");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtValue")->text(), "5");
  // There are 19 checkboxes, chkBit0 to chkBit18, and only bits 0 and 2 may be ticked.
  for (int bit = 0; bit < 19; ++bit)
    EXPECT_EQ(page->findChild<QCheckBox*>(QString("chkBit%1").arg(bit))->isChecked(), bit == 0 || bit == 2) << bit;
  page->findChild<QCheckBox*>("chkBit18")->click();
  // Ticking bit 18 adds 262144 to the field, giving 262149.
  EXPECT_EQ(page->findChild<QLineEdit*>("edtValue")->text(), QString::number(5 + (1 << 18)));
  Click("btnWrite");
  EXPECT_EQ(Driver().Tables().ReadInt(17, 1, 12), 5 + (1 << 18));
  // GetValue follows the field, so it also returns 262149.
  EXPECT_EQ(p->GetValue(), 5 + (1 << 18));
}

TEST_F(ReceiptParamPagesTest, NonResettableSumsGrowByWhatWasSoldAndTheAllButtonSkipsCorrections) {
  Open<TfmNonClearableSumm>();
  OpenReceipt();
  CloseReceipt();
  Click("btnFNGetNonClearableSumm");
  // The receipt that the fixture opened and closed leaves 100 in the sale sum.
  EXPECT_TRUE(MemoText().startsWith("Приход: 100")) << MemoText().toStdString();
  // Clearing sent here means only the frames from the all button are counted below.
  sent.clear();
  Click("btnFNGetAllNonClearableSummEx");
  std::vector<int> types;
  // Only frames that start 0xFF 0x4B are counted, and byte 6 is their receipt type: the all button
  // asks for types 1 to 4 and never for a correction type.
  for (const Bytes& c : sent)
    if (c.size() > 6 && c[0] == 0xFF && c[1] == 0x4B) types.push_back(c[6]);
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(MemoText().startsWith("Необн. суммы прихода:"));
  EXPECT_TRUE(MemoText().contains("Summ1 : 100")) << MemoText().toStdString();
  EXPECT_TRUE(MemoText().contains("Total : 100"));
  // Index 4 picks a correction type, which has its own memo heading and line names.
  Select("cbCheckType", 4);
  Click("btnFNGetNonClearableSummEx");
  EXPECT_TRUE(MemoText().startsWith("Необн. суммы коррекции:"));
  EXPECT_TRUE(MemoText().contains("Коррекция возврата расхода: 0"));
}

}  // namespace
}  // namespace zel::tb
