// zeltb-fndocs-shots: pictures of "Фискализация ФН", "Данные", "ОФД" and
// "Архив ФН" after their main buttons, and of the range and change-reason
// dialogs as the pages open them, against a zelvox-emu process it starts on a
// pty (COM <n>, 239 by default) with three sale notifications in its state:
//   zeltb-fndocs-shots <folder> [<n>]
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include "emulator/model/DeviceModel.h"
#include "emulator/model/StateFile.h"
#include "fiscal/Notifications.h"
#include "qtkit/Dialogs.h"
#include "qtkit/ReasonCodes.h"
#include "testbench/core/Driver.h"
#include "testbench/pages/fnservice/DocumentRangeDialog.h"
#include "testbench/pages/fnservice/FNArchivePage.h"
#include "testbench/pages/fnservice/FNDataPage.h"
#include "testbench/pages/fnservice/FNOFDPage.h"
#include "testbench/pages/fnservice/FNFiscalizationPage.h"
#include "tests/support/EmuProcess.h"
#include "tests/testbench/core/Shots.h"

namespace {

using namespace zel;
using namespace zel::tb;

using zel::test::PressButton;
using zel::test::SaveGrab;
using zel::test::SetText;
using zel::test::ShowAt;

// Until done() or 20 s.
void WaitUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(20000);
  while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

Bytes Notification(std::uint8_t marker) {
  Bytes d{9, 0, 0, 0, 1, 1, marker, 0x20, 0x21};
  const std::uint16_t crc = NotificationCRC(d);
  d[2] = static_cast<std::uint8_t>(crc);
  d[3] = static_cast<std::uint8_t>(crc >> 8);
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: zeltb-fndocs-shots <folder> [<com number>]\n");
    return 2;
  }
  const QString folder = argv[1];
  const int com = argc == 3 ? std::atoi(argv[2]) : 239;
  QTemporaryDir scratch;
  // the register's state: fresh, with three sale notifications waiting for the export
  const std::string state = scratch.filePath("register.state").toStdString();
  {
    emu::TDeviceModel model;
    emu::TDeviceState s = model.Snapshot();
    for (std::uint8_t i = 1; i <= 3; ++i) s.fn.marking.notifications.push_back({i, 0, Notification(i)});
    s.fn.marking.nextNotification = 4;
    emu::SaveStateFile(state, s);
  }
  std::unique_ptr<test::TEmuProcess> emulator;
  try {
    emulator = std::make_unique<test::TEmuProcess>(std::vector<std::string>{"--com", std::to_string(com), "--state", state});
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("zelvox-emu on %s as COM %d\n", emulator->Announced().count("pty") ? emulator->Announced().at("pty").c_str() : "?",
              com);
  TDriver& d = Driver();
  d.put_ConnectionType(0);
  d.put_ComNumber(com);
  dialogs::SetScripted(true);
  int failures = 0;
  const auto save = [&](QWidget* w, const char* name) {
    if (!SaveGrab(w, folder + "/zelvoxtst-fndocs-" + name + ".png")) ++failures;
  };
  const auto show = [](QWidget* w) { ShowAt(w, QSize(1100, 760)); };
  // A dialog a page opens: its picture, then OK.
  const auto shootDialog = [&](const char* name, QSize size) {
    dialogs::SetDialogRunner([&save, name, size](QDialog& dialog) {
      ShowAt(&dialog, size);
      save(&dialog, name);
      dialog.hide();
      return int(QDialog::Accepted);
    });
  };

  {  // registration from the page, then its results
    TfmFNFiscalization page;
    show(&page);
    PressButton(&page, "btnFNBeginFiscalization");
    SetText(&page, "edtINN", "771234567890");
    SetText(&page, "edtKKTRegistrationNumber", "0000000001002292");
    for (const char* box : {"chbTax0", "chbTax5", "chbWorkmode0", "chbWorkMode3", "chkWorkModeEx0"}) {
      page.findChild<QCheckBox*>(box)->click();
    }
    SetText(&page, "edtReasonCodeEx", "2147483653");
    shootDialog("reasons", QSize(720, 420));  // bits 0, 2 and 31 from the page's field
    PressButton(&page, "btn1");
    dialogs::SetDialogRunner({});
    PressButton(&page, "btnFNFiscalization");
    PressButton(&page, "btnFNGetFiscalizationResult");
    save(&page, "fiscalization");
  }
  d.OpenSession();
  for (int kind : {1, 2}) {
    d.put_CheckType(kind);
    d.put_Price(12.5);
    d.put_Quantity(2);
    d.FNOperation();
    d.put_Summ1(25);
    d.FNCloseCheckEx();
  }
  {  // the list of every document; the range dialog as the page opens it
    TfmFNData page;
    show(&page);
    shootDialog("range", QSize(360, 160));
    PressButton(&page, "btnUpdate");
    WaitUntil([&] { return !page.Reading(); });
    dialogs::SetDialogRunner({});
    save(&page, "data");
  }
  {
    TfmFNOFD page;
    show(&page);
    PressButton(&page, "btnFNGetInfoExchangeStatusEx");
    save(&page, "ofd");
  }
  {
    TfmFNArchive page;
    show(&page);
    PressButton(&page, "btnQueryNotificationCount");
    dialogs::PushFileName(scratch.filePath("notifications.crpt2"));
    PressButton(&page, "btnExportNotifications");
    WaitUntil([&] { return !page.Exporting(); });
    save(&page, "archive");
  }
  std::printf("result %d %s\n", static_cast<int>(d.get_ResultCode()), d.get_ResultCodeDescription().c_str());
  FreeDriver();
  return failures ? 1 : 0;
}
