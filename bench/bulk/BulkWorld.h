#pragma once
// The register a bulk operation runs against: the virtual register's model
// behind its ENQ framing on a pty, and the test bench's driver connected to
// it. The line runs unpaced while an operation is prepared and at the rate
// under test while it is measured.
#include <atomic>
#include <memory>
#include <string>

#include "bench/BenchLine.h"
#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "testbench/core/Driver.h"

namespace zel::bench {

class TBulkWorld {
 public:
  TBulkWorld(int com, const std::string& folder);
  ~TBulkWorld();
  TBulkWorld(const TBulkWorld&) = delete;
  TBulkWorld& operator=(const TBulkWorld&) = delete;

  tb::TDriver& Driver() { return tb::Driver(); }
  TDeviceSession& Session() { return *FSession; }
  emu::TDeviceModel& Model() { return FModel; }
  const std::string& Folder() const { return FFolder; }  // for the files operations write
  void Pace(int rate) { FSession->SetBaudRate(rate); }
  // Time the device model spent on commands so far, nanoseconds.
  std::uint64_t ModelNs() const { return FModelNs.load(); }

  // Registers the register and opens a shift: documents 1 and 2.
  void Register();
  // Cash receipts of one position until the storage holds `documents` documents.
  void FillDocuments(int documents);
  // One closed receipt of a marked position per notification.
  void MakeNotifications(int count);

  // Median of `count` one-byte ping-pongs through the device at its current
  // pace (ENQ answered by NAK), ms; the driver must be idle meanwhile.
  double PingPongMs(int count);

 private:
  emu::TDeviceModel FModel;
  emu::TCommandHandler FHandler{FModel};
  std::atomic<std::uint64_t> FModelNs{0};
  TBenchLine FLine;
  TDeviceSession* FSession;
  int FPingFd = -1;  // the host's side, opened before the driver's exclusive open
  std::string FFolder;
};

// Raises std::runtime_error naming the call when rc is not 0.
void Require(tb::TDriver& d, int rc, const char* what);

}  // namespace zel::bench
