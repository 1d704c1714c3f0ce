#pragma once
// The register as the wizard's steps use it: its settings tables through the
// driver's table access, its capabilities, and the report commands retried
// while the register is busy. Every failure is raised with the DriverCheck text.
#include <chrono>
#include <cstdint>
#include <string>

#include "driver/BusyRetry.h"
#include "driver/TableAccess.h"
#include "driver/Zelvox.h"
#include "wizard/flow/registration/DriverCheck.h"

namespace zel::wiz {

// Building a report in the storage takes seconds, far longer than printing a
// line: its commands wait up to ten seconds for a busy register.
inline const TBusyRetry kReportBusyRetry{50, std::chrono::milliseconds(200)};

class TDeviceTables : public TTableAccess {
 public:
  explicit TDeviceTables(TZelvox& driver, TBusyRetry busy = kReportBusyRetry)
      : TTableAccess(driver, [d = &driver](int rc) { DriverCheck(*d, rc); }), FBusy(std::move(busy)) {}

  // The capability is decided only from a successful read of model parameter 28.
  bool IsCashCore();
  bool IsModel19();
  // The FFD version code the register works with, and writing it.
  int ReadFFD();
  void WriteFFD(int value);

  // Calls `method` again while it answers 80 or 75, within the bound; then DriverCheck.
  void CallBusy(int (TZelvox::*method)());
  void SendTagStr(int tag, const std::string& text);
  void SendTagByte(int tag, int value);

  void Disconnect() { Driver().Disconnect(); }

 private:
  TBusyRetry FBusy;
};

}  // namespace zel::wiz
