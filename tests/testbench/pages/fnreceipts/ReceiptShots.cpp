// zeltb-receipt-shots: registers the register on COM <n> (a fresh zelvox-emu
// --com <n>), opens a shift, shows each receipt page with its main buttons
// pressed and the extra payments dialog, and saves their pictures into <folder>:
//   zeltb-receipt-shots <n> <folder>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <cstdio>

#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/pages/fnreceipts/CheckAttributesPage.h"
#include "testbench/pages/fnreceipts/CorrectionPage.h"
#include "testbench/pages/fnreceipts/ExPaymentsDialog.h"
#include "testbench/pages/fnreceipts/FNAgentPage.h"
#include "testbench/pages/fnreceipts/FNOperationPage.h"
#include "testbench/pages/params/NonClearableSummPage.h"
#include "testbench/pages/params/PrintRequisitesPage.h"
#include "testbench/pages/fnservice/RnmPage.h"
#include "testbench/pages/fnreceipts/TagPage.h"
#include "tests/testbench/core/Shots.h"

namespace {

using namespace zel;
using namespace zel::tb;

using zel::test::TShot;
using zel::test::SetText;

}  // namespace

int main(int argc, char** argv) {
  // QApplication is made before the argument count is checked, so Qt's own options have already
  // been removed from argc and argv.
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: zeltb-receipt-shots <com number> <folder>\n");
    return 2;
  }
  // Scripted dialogs are recorded instead of waiting for a click, so the run never stops on one.
  dialogs::SetScripted(true);
  TDriver& d = Driver();
  d.put_ConnectionType(0);
  d.put_ComNumber(std::atoi(argv[1]));
  d.put_ReportTypeInt(0);
  // Registration and the shift opening are not checked. A failure here still lets the shots be
  // taken, and shows up in the pictures.
  d.FNBeginRegistrationReport();
  d.put_INN("7707083893");
  d.put_KKTRegistrationNumber("0000000001012345");
  d.put_TaxType(1);
  d.put_WorkMode(0);
  d.FNBuildRegistrationReport();
  d.OpenSession();
  const QString folder = argv[2];
  // Each shot gives a file name, a factory making a new page, the buttons to press and an optional
  // function that fills its fields.
  const std::vector<TShot> shots = {
      {"operation", [] { return new TfmFNOperation; }, {"btnOpenCheck", "btnFNOperation", "btnFNCloseCheckEx"},
       [](QWidget* p) { SetText(p, "edtSumm1", "150"); }},
      {"expayments",
       [] {
         auto* ex = new TfmExPayments;
         // The amount uses a comma for the decimal point, written straight into the fourth
         // payment's sum field.
         ex->SummEdit(3)->setText("12,50");
         return static_cast<QWidget*>(ex);
       },
       {}, {}},
      {"agent", [] { return new TfmFNAgent; }, {},
       [](QWidget* p) {
         p->findChild<QCheckBox*>("chkAgent2")->setChecked(true);
         SetText(p, "edt1073", "+7 495 123-45-67, +7 800 555-35-35");
         SetText(p, "edtSupplierINN", "7701234567");
       }},
      {"attributes", [] { return new TfmFNCheckAttributes; }, {"btnSendCustomerEmail"},
       [](QWidget* p) {
         SetText(p, "edtCustomerEmail", "buyer@example.ru");
         p->findChild<QCheckBox*>("chkCashless1")->setChecked(true);
       }},
      {"correction", [] { return new TfmFNOperation2; }, {"btnBuildV2"}, [](QWidget* p) { SetText(p, "edtSumm1", "10"); }},
      {"tag", [] { return new TfmFNTag; }, {"btnFNGetTagDescription"}, [](QWidget* p) { SetText(p, "edtTagNumber", "1082"); }},
      {"sums", [] { return new TfmNonClearableSumm; }, {"btnFNGetAllNonClearableSummEx"}, {}},
      {"mask", [] { return new TfmPrintCheckAttributeParams; }, {"btnRead"}, {}},
      {"rnm", [] { return new TfmRNM; }, {"btnReadSerialNumber", "btnGenerateRNM"},
       [](QWidget* p) {
         SetText(p, "edtINN", "7707083893");
         SetText(p, "edtNumber", "1");
       }},
  };
  // The count of shots that failed turns into the exit code: 1 if any failed, 2 for wrong
  // arguments, otherwise 0.
  const int failures = zel::test::TakeShots(shots, folder, "zelvoxtst-receipts-", QSize(1100, 760));
  // The shared driver is freed before returning, while the application object still exists.
  FreeDriver();
  return failures ? 1 : 0;
}
