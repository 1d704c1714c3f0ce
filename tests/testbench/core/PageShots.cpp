// zeltb-page-shots: opens the status, FN, table, command and dump pages
// against a register on COM <n> (zelvox-emu --com <n>), presses their main
// buttons and saves a picture of each page into <folder> (the "Знак ID" page
// looks for the marking scanner on COM <n + 1>, zelvox-emu --scanner-com):
//   zeltb-page-shots <n> <folder>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <cstdio>

#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/pages/fnreceipts/MarkingPage.h"
#include "testbench/pages/fnreceipts/ProductCodePage.h"
#include "testbench/pages/fnservice/FNPage.h"
#include "testbench/pages/other/CommandPage.h"
#include "testbench/pages/other/ExtendedServicePage.h"
#include "testbench/pages/other/PeripheralPages.h"
#include "testbench/pages/other/PrintServerPage.h"
#include "testbench/pages/other/TagTree.h"
#include "testbench/pages/other/TillwatchPage.h"
#include "testbench/pages/params/DeviceParamPages.h"
#include "testbench/pages/params/FontPage.h"
#include "testbench/pages/params/TablePage.h"
#include "testbench/pages/params/TotalizerPages.h"
#include "testbench/pages/receiptdb/DBPages.h"
#include "testbench/pages/reports/ReportsPage.h"
#include "testbench/pages/service/DumpPage.h"
#include "testbench/pages/service/FirmwareUpdatePage.h"
#include "testbench/pages/service/ScannerPage.h"
#include "testbench/pages/status/DeviceStatusPage.h"
#include "testbench/pages/status/FullStatusPage.h"
#include "testbench/pages/text/DocumentPages.h"
#include "testbench/pages/text/PrintBufferPage.h"
#include "testbench/pages/text/PrintTestPage.h"
#include "testbench/pages/text/PrintTextPage.h"
#include "testbench/pages/text/TestEncodingPage.h"
#include "tests/support/qt/QtWait.h"
#include "tests/testbench/core/Shots.h"

namespace {

using namespace zel;
using namespace zel::tb;
using zel::test::TShot;

}  // namespace

// Builds every page in turn against a register on the given COM port, presses its buttons and
// saves a picture of it.
int main(int argc, char** argv) {
  // The application object has to exist before any widget is built.
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: zeltb-page-shots <com number> <folder>\n");
    // Exit code 2 marks wrong arguments, apart from the 1 used for failed shots.
    return 2;
  }
  // Set before any page opens, so message boxes raised by pressed buttons go through the scripted
  // path.
  dialogs::SetScripted(true);
  // Type 0 is the serial link, the "Serial: COM..." form in CaptionTest.
  Driver().put_ConnectionType(0);
  // The port number comes from the first argument; text that is not a number gives 0.
  Driver().put_ComNumber(std::atoi(argv[1]));
  const QString folder = argv[2];
  // Each entry gives the file name part, a factory for the page, the buttons to press in order,
  // and a step that fills in the page's fields; the dump entry adds a fifth step.
  const std::vector<TShot> shots = {
      {"status", [] { return new TfmDeviceStatus; }, {"btnLongStatus"}, {}},
      {"fullstatus", [] { return new TfmFullStatus; }, {"btnGetStatus"}, {}},
      {"extended",
       [] { return new TfmExtendedService; },
       {"btnBoardVersion", "btnOSUSupport", "btnSendLongData"},
       [](QWidget* p) {
         // The factory above builds this type, so the cast matches the page.
         auto* e = static_cast<TfmExtendedService*>(p);
         // A container tag node followed by two text nodes, so the tag tree is not empty in the
         // picture.
         e->AddNode({1224, TTagKind::STLV, 0, {}});
         e->AddNode({1225, TTagKind::Text, 0, "ООО Поставщик"});
         e->AddNode({1171, TTagKind::Text, 0, "+79990000000"});
         // Fifteen characters repeated twelve times, 180 in all, so the long-data send has more
         // than one line.
         e->findChild<QPlainTextEdit*>("memLongData")->setPlainText(QString("Длинная строка ").repeated(12));
       }},
      {"fn", [] { return new TfmFN; }, {"btnFNGetStatus"}, {}},
      {"table", [] { return new TfmTable; }, {"btnReadTable"}, {}},
      {"command", [] { return new TfmCommand; }, {"btnSend", "btnUnsupported"}, {}},
      {"dump",
       [] { return new TfmReadDump; },
       {"btnDownload"},
       [](QWidget* p) { p->findChild<QComboBox*>("cbDeviceCode")->setCurrentIndex(4); },
       // the download goes on in the background: its end, then the request and the data read
       [](QWidget* p) {
         // The page passed in is the one the dump factory built.
         auto* dump = static_cast<TfmReadDump*>(p);
         // Waits up to 20000 ms for the background download to end; a timeout does not stop the
         // later steps.
         zel::test::QtWaitFor([&] { return !dump->Downloading(); }, 20000);
         // Lets the page handle the events queued as the download ended before the next buttons
         // are pressed.
         QApplication::processEvents();
         // The request is pressed after the download, and the data read after the request.
         zel::test::PressButton(p, "btnDampRequest");
         zel::test::PressButton(p, "btnGetData");
         return 0;
       }},
      // the marking code pages
      {"ktn2", [] { return new TfmFNKTN2; }, {"btnCheckItemBarcode"}, {}},
      {"ktn", [] { return new TfmFNKTN; }, {"btnSendItemCodeData"}, {}},
      // the scanner: zelvox-emu --scanner-com <n + 1>
      {"znakid",
       [] { return new TfmServiceZnakID; },
       {"btnCheckLink", "btnReadKey"},
       [com = std::atoi(argv[1])](QWidget* p) { p->findChild<QComboBox*>("cbScannerPort")->setCurrentIndex(com); }},
      // text printing, fonts and firmware: what they print is on the register's tape picture
      {"print-text", [] { return new TfmPrintText; }, {"btnPrintWideString", "btnPrint"}, {}},
      {"print-header", [] { return new TfmPrintHeader; }, {"btnPrintDocumentTitle", "btnPrintCliche"}, {}},
      {"print-attribute", [] { return new TfmPrintAttribute; }, {"btnPrintAttribute"}, {}},
      {"print-buffer", [] { return new TfmPrintBuffer; }, {"btnReadPrintBuffer"}, {}},
      {"print-test", [] { return new TfmPrintTest; }, {"btnFontTest", "btnSpeedTest"}, {}},
      {"print-operations", [] { return new TfmPrintOperations; }, {"btnCutCheck"}, {}},
      {"test-encoding", [] { return new TfmTestEncoding; }, {"btnCodePage"}, {}},
      {"font", [] { return new TfmFont; }, {"btnAllFonts"}, {}},
      {"firmware", [] { return new TfmFirmwareUpdate; }, {}, {}},
      // reports, registers, receipt database and peripheral pages (a register in its fiscal mode)
      {"reports", [] { return new TfmReports; }, {"btnOpenSession", "btnCalculationStateReport"}, {}},
      {"totalizers",
       [] { return new TfmTotalizers; },
       {"btnGetCashReg"},
       [](QWidget* p) { p->findChild<QSpinBox*>("seRegisterNumber")->setValue(241); }},
      {"cashtotalizer", [] { return new TfmCashTotalizer; }, {"btnReadCashRegisters"}, {}},
      {"worktotalizer", [] { return new TfmWorkTotalizer; }, {"btnReadAll"}, {}},
      {"wares",
       [] { return new TfmWares; },
       {"btnUpdateWare", "btnGetWareBaseCashRegs"},
       [](QWidget* p) {
         // Name and price for the ware update, pressed first in this entry's button list.
         p->findChild<QLineEdit*>("edtText")->setText("Кефир 1%");
         p->findChild<QLineEdit*>("edtPrice")->setText("55.90");
       }},
      {"loader", [] { return new TfmLoader; }, {"btnReadLoaderVersion"}, {}},
      {"minimizeef",
       [] { return new TfmMinimizeEF; },
       {"btnRead"},
       [](QWidget* p) {
         // Each click flips that box from its current state.
         for (const char* box : {"chbBit0", "chbBit2", "chbBit12"}) p->findChild<QCheckBox*>(box)->click();
       }},
      {"db",
       [] { return new TfmDB; },
       {"btnFind"},
       [](QWidget* p) {
         // Prints one receipt through the driver so the receipt database has a document for
         // btnFind.
         TDriver& d = Driver();
         // The item's fields are set as driver properties before FNOperation sends them.
         d.SetPropertyText("CheckType", "1");
         d.SetPropertyText("Price", "12.34");
         d.SetPropertyText("Quantity", "1");
         d.SetPropertyText("Summ1Enabled", "0");
         d.put_StringForPrinting("Батон нарезной");
         // Adds the item to the open receipt.
         d.FNOperation();
         // The payment amount is set before the receipt is closed.
         d.SetPropertyText("Summ1", "20");
         d.put_StringForPrinting("");
         // Closing the receipt gives it a document number.
         d.FNCloseCheckEx();
         // The new receipt's number is put into the search field.
         p->findChild<QLineEdit*>("edtDocumentNumber")->setText(QString::number(d.get_DocumentNumber()));
       }},
      {"dbsession",
       [] { return new TfmDBSession; },
       {"btnSessionSums"},
       [](QWidget* p) { p->findChild<QLineEdit*>("edtSessionNumber")->setText(QString::number(Driver().get_SessionNumber())); }},
      {"printserver", [] { return new TfmPrintServer; }, {}, {}},
      {"tillwatch", [] { return new TfmTillwatch; }, {}, {}},
      {"presenter", [] { return new TfmPresenter; }, {"btnHold", "btnStatus"}, {}},
      {"ibmprinter", [] { return new TfmIBMPrinter; }, {"btnLongStatus"}, {}},
      {"cashcore",
       [] { return new TfmCashCore; },
       {"btnReadErrorDescription"},
       [](QWidget* p) { p->findChild<QSpinBox*>("seErrorCode")->setValue(-41); }},
      {"mono", [] { return new TfmMono; }, {"btnGenerateToken"}, {}},
  };
  // Returns the number of failed shots; every picture is 960 by 720 and its file name starts with
  // the prefix.
  const int failures = zel::test::TakeShots(shots, folder, "zelvoxtst-page-", QSize(960, 720));
  // The link closes before the statics it registered with go away.
  FreeDriver();
  // Exit code 1 if any shot failed, otherwise 0.
  return failures ? 1 : 0;
}
