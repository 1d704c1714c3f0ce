/*
 * Runs RunLANCheck on the work thread with its inputs in a heap-held TRun: a TDeviceTables over
 * the given driver, plus the target and the options. Cancel records the operator's cancel on the
 * task state before the base class waits for the body.
 */
#include "wizard/device/work/CheckLANWorkTask.h"

#include "driver/Zelvox.h"
#include "wizard/flow/device/LANCheck.h"

namespace zel::wiz {

struct TCheckLANWorkTask::TRun {
  TDeviceTables Device;
  TCheckTarget Target;
  TLANCheckOptions Options;
};

TCheckLANWorkTask::TCheckLANWorkTask(TZelvox& driver) : FRun(new TRun{TDeviceTables(driver), {}, {}}) {}

TCheckLANWorkTask::TCheckLANWorkTask(TZelvox& driver, const TCheckTarget& target, const TLANCheckOptions& options)
    : FRun(new TRun{TDeviceTables(driver), target, options}) {}

TCheckLANWorkTask::~TCheckLANWorkTask() { WaitFor(); }

// A zero or negative wait stores 0.
void TCheckLANWorkTask::SetDhcpWaitMs(int ms) { FRun->Options.DhcpTimeoutMs = ms > 0 ? static_cast<std::uint64_t>(ms) : 0; }

void TCheckLANWorkTask::Cancel() {
  State().UserCancel();
  TWorkThread::Cancel();
}

void TCheckLANWorkTask::DoExecute() {
  try {
    // If a stop arrives before the body begins, the run ends through State().Stop with the
    // exception text, and the device is never touched.
    CheckStop();  // a stop asked before the body began
  } catch (const std::exception& e) {
    State().Stop(e.what(), false);
    return;
  }
  RunLANCheck(FRun->Device, State(), FRun->Target, FRun->Options);
}

}  // namespace zel::wiz
