// zeltb-fndocs-shots: pictures of "Фискализация ФН", "Данные", "ОФД" and
// "Архив ФН" after their main buttons, and of the range and change-reason
// dialogs, against a virtual register in this process:
//   zeltb-fndocs-shots <folder>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "fiscal/Notifications.h"
#include "qtkit/Dialogs.h"
#include "qtkit/ReasonCodes.h"
#include "testbench/core/Driver.h"
#include "testbench/fiscal/documents/DocumentRangeDialog.h"
#include "testbench/fiscal/documents/FNArchivePage.h"
#include "testbench/fiscal/documents/FNDataPage.h"
#include "testbench/fiscal/documents/FNOFDPage.h"
#include "testbench/fiscal/fiscalization/FNFiscalizationPage.h"

namespace {

using namespace zel;
using namespace zel::tb;

// Press clicks the named button and only logs a missing one, so a renamed button costs that one
// picture rather than the whole run. processEvents then lets the click's handlers and the repaint
// finish before the next step or grab.
void Press(QWidget* page, const char* name) {
  if (auto* b = page->findChild<QPushButton*>(name)) b->click();
  else std::fprintf(stderr, "no button %s\n", name);
  QApplication::processEvents();
}

// Set does nothing when no line edit has that name, so a missing field shows up only as a
// different picture.
void Set(QWidget* page, const char* name, const char* text) {
  if (auto* e = page->findChild<QLineEdit*>(name)) e->setText(QString::fromUtf8(text));
}

// Until done() or 20 s.
void WaitUntil(const std::function<bool()>& done) {
  // Events are processed in slices of up to 50 ms, so work posted back to the page can arrive
  // while the loop waits. After 20000 ms it stops without any report, and the picture is taken in
  // whatever state the page is in.
  QDeadlineTimer deadline(20000);
  while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The nine bytes carry the marker at index 6, so each notification differs. The CRC is computed
// while bytes 2 and 3 are still zero, then stored there low byte first.
Bytes Notification(std::uint8_t marker) {
  Bytes d{9, 0, 0, 0, 1, 1, marker, 0x20, 0x21};
  const std::uint16_t crc = NotificationCRC(d);
  d[2] = static_cast<std::uint8_t>(crc);
  d[3] = static_cast<std::uint8_t>(crc >> 8);
  return d;
}

}  // namespace

// QApplication is built before the argument check and takes argc by reference. The exit code is 2
// for wrong usage, 1 when any picture could not be written, and 0 otherwise.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zeltb-fndocs-shots <folder>\n");
    return 2;
  }
  const QString folder = argv[1];
  emu::TDeviceModel model;
  emu::TCommandHandler handler(model);
  // Every driver command goes straight to the handler over the in-process model, so no port or
  // emulator process is needed. The model and handler are locals of main and stay alive until
  // FreeDriver below.
  Driver().SetInProcessDevice([&handler](const Bytes& command) { return handler.Handle(command); });
  dialogs::SetScripted(true);
  QTemporaryDir scratch;
  int failures = 0;
  // The file is written as <folder>/zelvoxtst-fndocs-<name>.png from the widget's grab(). A failed
  // write is reported and counted, and the remaining pictures are still taken.
  const auto save = [&](QWidget* w, const char* name) {
    const QString file = folder + "/zelvoxtst-fndocs-" + name + ".png";
    if (!w->grab().save(file)) {
      std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
      ++failures;
    }
  };
  // Every page is shown at the same 1100x760 size, so pictures from different runs line up.
  const auto show = [](QWidget* w) {
    w->resize(1100, 760);
    w->show();
    QApplication::processEvents();
  };

  {  // registration from the page, then its results
    TfmFNFiscalization page;
    show(&page);
    Press(&page, "btnFNBeginFiscalization");
    Set(&page, "edtINN", "771234567890");
    Set(&page, "edtKKTRegistrationNumber", "0000000001002292");
    // These tax and work-mode boxes are ticked before btnFNFiscalization sends the registration.
    for (const char* box : {"chbTax0", "chbTax5", "chbWorkmode0", "chbWorkMode3", "chkWorkModeEx0"}) {
      page.findChild<QCheckBox*>(box)->click();
    }
    Press(&page, "btnFNFiscalization");
    Press(&page, "btnFNGetFiscalizationResult");
    save(&page, "fiscalization");
    // The reason-codes dialog belongs to the page, so its picture is taken inside this block while
    // the page still exists. It is hidden again before the page goes out of scope.
    TfmReasonCodes& reasons = ReasonCodesDialog(&page);
    reasons.SetCode(0x80000005u);
    reasons.resize(720, 420);
    reasons.show();
    QApplication::processEvents();
    save(&reasons, "reasons");
    reasons.hide();
  }
  // Two receipts, one of check type 1 and one of type 2, each 12.5 × 2 = 25 and paid with Summ1 =
  // 25. They are closed after the registration so the later pages have documents to read.
  TDriver& d = Driver();
  d.OpenSession();
  for (int kind : {1, 2}) {
    d.put_CheckType(kind);
    d.put_Price(12.5);
    d.put_Quantity(2);
    d.FNOperation();
    d.put_Summ1(25);
    d.FNCloseCheckEx();
  }
  {
    // The range dialog is built with 5 and grabbed without being resized.
    TfmSelectFNDocumentRange range(5);
    range.show();
    QApplication::processEvents();
    save(&range, "range");
  }
  {
    TfmFNData page;
    show(&page);
    // While the data page reads, any dialog it opens is accepted at once, so the read never blocks
    // on a modal window. The empty runner passed afterwards puts the default behaviour back.
    dialogs::SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
    Press(&page, "btnUpdate");
    WaitUntil([&] { return !page.Reading(); });
    dialogs::SetDialogRunner({});
    save(&page, "data");
  }
  {
    TfmFNOFD page;
    show(&page);
    Press(&page, "btnFNGetInfoExchangeStatusEx");
    save(&page, "ofd");
  }
  {
    // The model state is changed by taking a snapshot, editing it and restoring it. Three
    // notifications with markers 1 to 3 are added, and nextNotification is set to 4 so numbering
    // continues after them.
    emu::TDeviceState s = model.Snapshot();
    for (std::uint8_t i = 1; i <= 3; ++i) s.fn.marking.notifications.push_back({i, 0, Notification(i)});
    s.fn.marking.nextNotification = 4;
    model.Restore(s);
    TfmFNArchive page;
    show(&page);
    // The export path is queued before the button is pressed so the save dialog takes it. It
    // points into the scratch folder, which is deleted with the QTemporaryDir.
    dialogs::PushFileName(scratch.filePath("notifications.crpt2"));
    Press(&page, "btnExportNotifications");
    WaitUntil([&] { return !page.Exporting(); });
    save(&page, "archive");
  }
  // The driver's last result code and description are printed for the log. They do not change the
  // exit code.
  std::printf("result %d %s\n", static_cast<int>(Driver().get_ResultCode()),
              Driver().get_ResultCodeDescription().c_str());
  FreeDriver();
  return failures ? 1 : 0;
}
