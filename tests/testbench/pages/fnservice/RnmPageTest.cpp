// "РНМ" against the in-process virtual register.
#include <QLineEdit>

#include "fiscal/Rnm.h"
#include "testbench/pages/fnservice/RnmPage.h"
#include "tests/testbench/core/ReceiptPageFixture.h"

namespace zel::tb {
namespace {

using RnmPageTest = ReceiptPageFixture;

// The serial read from the register into edtSerialNumber must feed the page's number. The expected
// RNM is GenerateRNM with the number, the INN and that serial, in that order.
TEST_F(RnmPageTest, RnmPageReadsTheSerialAndGeneratesTheNumber) {
  Open<TfmRNM>();
  Click("btnReadSerialNumber");
  EXPECT_EQ(Driver().get_ResultCode(), 0);
  const QString serial = page->findChild<QLineEdit*>("edtSerialNumber")->text();
  SetText("edtINN", "7707083893");
  SetText("edtNumber", "1");
  Click("btnGenerateRNM");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtRNM")->text().toStdString(),
            GenerateRNM("1", "7707083893", serial.toStdString()));
}

}  // namespace
}  // namespace zel::tb
