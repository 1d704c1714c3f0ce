/*
 * Sets up the register a bulk operation runs against and the work that fills it. The constructor
 * builds the line around the command handler, timing each command the model handles, then points
 * the driver at the line's port and opens a second descriptor on the same port for pinging.
 * Register, FillDocuments and MakeNotifications drive the register through the driver, with
 * Require turning any non-zero result into an exception. PingPongMs measures a one-byte round trip
 * on that descriptor, apart from the driver.
 */
#include "bench/bulk/BulkWorld.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/BenchStats.h"
#include "emulator/model/marking/MarkingModel.h"

namespace zel::bench {

namespace {
constexpr int kBaudIndex115200 = 6;  // the pty does not care; the device paces

// A cash receipt of one position, paid exactly.
void SellOne(tb::TDriver& d, const std::string& name, double price) {
  d.put_CheckType(1);
  d.put_Price(price);
  d.put_Quantity(1);
  d.put_StringForPrinting(name);
  Require(d, d.FNOperation(), "FNOperation");
  d.put_Summ1(price);
  Require(d, d.FNCloseCheckEx(), "FNCloseCheckEx");
}
}  // namespace

void Require(tb::TDriver& d, int rc, const char* what) {
  if (rc != 0)
    throw std::runtime_error(std::string(what) + ": (" + std::to_string(rc) + ") " + d.get_ResultCodeDescription());
}

TBulkWorld::TBulkWorld(int com, const std::string& folder)
    : FLine(com, 0,
            [this](const Bytes& c) {
              const auto start = std::chrono::steady_clock::now();
              Bytes answer = FHandler.Handle(c);
              // Only the model's handling is added, not the line's own time.
              FModelNs += static_cast<std::uint64_t>(
                  std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
              return answer;
            }),
      FFolder(folder) {
  // The session is served before the driver is set up and the ping descriptor opened.
  FSession = &FLine.Serve(0);
  tb::TDriver& d = Driver();
  d.put_ConnectionType(0);
  d.put_ComNumber(com);
  d.put_BaudRate(kBaudIndex115200);
  d.put_Timeout(5000);
  // Non-blocking, so a write or read that cannot go through returns instead of hanging; poll does
  // the waiting.
  FPingFd = open(FLine.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (FPingFd < 0) throw std::runtime_error("cannot open " + FLine.SlavePath());
}

TBulkWorld::~TBulkWorld() {
  // The driver is freed before the ping descriptor is closed.
  tb::FreeDriver();
  close(FPingFd);
}

void TBulkWorld::Register() {
  tb::TDriver& d = Driver();
  d.put_ReportTypeInt(0);
  Require(d, d.FNBeginRegistrationReport(), "FNBeginRegistrationReport");
  d.put_INN("7707083893");
  d.put_KKTRegistrationNumber("0000000001012345");
  d.put_TaxType(1);
  d.put_WorkMode(0);
  Require(d, d.FNBuildRegistrationReport(), "FNBuildRegistrationReport");
  Require(d, d.OpenSession(), "OpenSession");
}

void TBulkWorld::FillDocuments(int documents) {
  tb::TDriver& d = Driver();
  Require(d, d.FNGetStatus(), "FNGetStatus");
  // Sells from the next document number up to documents: after Register, with 2 documents, 1000
  // means 998 receipts; a storage already holding enough sells none.
  for (std::int64_t n = d.get_DocumentNumber() + 1; n <= documents; ++n) SellOne(d, "Товар", 10);
}

void TBulkWorld::MakeNotifications(int count) {
  tb::TDriver& d = Driver();
  for (int i = 0; i < count; ++i) {
    char serial[16];
    // i = 7 gives b000007, seven characters and the null in 16 bytes.
    std::snprintf(serial, sizeof serial, "b%06d", i);
    const std::string signedPart = std::string("010460123456789321") + serial + "\x1D" "91EE06" "\x1D";
    // The check code is computed by TMarkingModel over the signed part; 40 'x' end the code.
    const std::string code = signedPart + "92" + emu::TMarkingModel::CheckCodeFor(signedPart) + std::string(40, 'x');
    d.put_BarcodeHex("");
    d.put_BarCode(code);
    d.put_ItemStatus(1);
    d.put_TLVDataHex("");
    Require(d, d.FNCheckItemBarcode(), "FNCheckItemBarcode");
    Require(d, d.FNAcceptMakringCode(), "FNAcceptMakringCode");
    SellOne(d, "Маркированный товар", 100);  // the accepted code goes with the position
  }
}

double TBulkWorld::PingPongMs(int count) {
  std::vector<double> ms;
  // Drops bytes waiting unread, so a stale byte is not taken as an answer.
  tcflush(FPingFd, TCIFLUSH);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t enq = enq::ENQ;
    const auto start = std::chrono::steady_clock::now();
    // A failed write or an answer other than NAK within 1000 ms leaves out that sample, but the
    // loop goes on.
    if (write(FPingFd, &enq, 1) != 1) continue;
    pollfd in{FPingFd, POLLIN, 0};
    std::uint8_t answer = 0;
    if (poll(&in, 1, 1000) == 1 && read(FPingFd, &answer, 1) == 1 && answer == enq::NAK)
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (ms.empty()) throw std::runtime_error("the device answered no ping");
  // The median of the samples kept, so single slow round trips do not move it.
  return Median(ms);
}

}  // namespace zel::bench
