// The test bench's FN document list ("Данные") read against the virtual
// register's model and line on a pty paced at 115200 bit/s: documents per
// second, beside the wire time of the bytes the line carried. Prints only.
//
//   zeltb-fndocs-bench [--documents N]
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "common/ComResolver.h"
#include "emulator/link/PtyLine.h"
#include "emulator/link/SessionFactory.h"
#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/pages/fnservice/FNDataPage.h"

namespace {

using namespace zel;
using namespace zel::tb;
using Clock = std::chrono::steady_clock;

// The COM number the driver opens; CreateComLink below ties it to the pty's slave path.
constexpr int kCom = 227;
constexpr int kRate = 115200;
// put_BaudRate takes this index, not bit/s; it is paired with kRate, which paces the device side.
constexpr int kBaudIndex115200 = 6;

// The first three fields of /proc/loadavg, printed beside the results because timings on a shared
// machine depend on its load.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
  int documents = 60;
  // The registration report and the session opening count as the first two documents (the receipt
  // loop starts at 3), so 60 gives 58 receipts; the floor of 3 keeps at least one.
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--documents")) documents = std::max(3, std::atoi(argv[i + 1]));
  QApplication app(argc, argv);
  dialogs::SetScripted(true);

  emu::TDeviceModel model;
  emu::TCommandHandler handler(model);
  TPtyLine line = OpenPtyLine();
  CreateComLink(kCom, line.SlavePath);
  TSessionOptions options;
  options.BaudRate = kRate;
  // The session works on the master itself with framing type 0, paced to kRate; the handler is
  // captured by reference and outlives it.
  auto session = CreateDeviceSession(0, line.Master, [&](const Bytes& c) { return handler.Handle(c); }, options);
  session->Start();

  TDriver& d = Driver();
  d.put_ConnectionType(0);
  d.put_ComNumber(kCom);
  d.put_BaudRate(kBaudIndex115200);
  d.put_ReportTypeInt(0);
  // Codes are OR-ed, so any failure stays nonzero and the receipt loop stops at the first one.
  int rc = d.FNBeginRegistrationReport();
  d.put_INN("7707083893");
  d.put_KKTRegistrationNumber("0000000001012345");
  d.put_TaxType(1);
  d.put_WorkMode(0);
  rc |= d.FNBuildRegistrationReport();
  rc |= d.OpenSession();
  for (int n = 3; n <= documents && rc == 0; ++n) {  // receipts up to the count
    d.put_CheckType(1);
    d.put_Price(10);
    d.put_Quantity(1);
    rc |= d.FNOperation();
    d.put_Summ1(10);
    rc |= d.FNCloseCheckEx();
  }
  if (rc != 0) {
    std::fprintf(stderr, "setting up the register failed: %s\n", d.get_ResultCodeDescription().c_str());
    return 1;
  }

  TfmFNData page;
  page.show();
  // Every dialog the page raises is accepted at once, so the read never waits for a person.
  dialogs::SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
  // Counters sampled here leave the setup's exchanges out of the byte count.
  const auto in0 = session->BytesIn(), out0 = session->BytesOut();
  const auto start = Clock::now();
  page.findChild<QPushButton*>("btnUpdate")->click();
  // Ten minutes at most; events are pumped in slices of up to 20 ms so the page's read can
  // advance.
  QDeadlineTimer deadline(600000);
  while (page.Reading() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double bytes = static_cast<double>((session->BytesIn() - in0) + (session->BytesOut() - out0));
  const std::size_t read = page.Records().size();
  // 8N1 is ten bits a byte: 11520 bytes at 115200 bit/s make 1 s.
  const double wire = bytes * 10.0 / kRate;

  std::printf("FN document list read at %d bit/s (load %s)\n", kRate, LoadAverage().c_str());
  std::printf("  documents read     : %zu of %d\n", read, documents);
  std::printf("  time               : %.3f s, %.1f documents/s\n", seconds, read / seconds);
  std::printf("  bytes on the line  : %.0f (%.1f per document)\n", bytes, read ? bytes / read : 0.0);
  std::printf("  wire time of these : %.3f s, %.1f documents/s at most\n", wire, wire > 0 ? read / wire : 0.0);
  dialogs::SetDialogRunner({});
  FreeDriver();
  session->Stop();
  RemoveComLink(kCom);
  // Success only when every document created was read back.
  return read == static_cast<std::size_t>(documents) ? 0 : 1;
}
