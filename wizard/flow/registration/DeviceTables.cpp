/*
 * Implements TDeviceTables: capability queries through device metrics and model parameters,
 * reading and writing the FFD version in the cell that fits the register kind, and tag sending
 * through the busy-retry wrapper.
 */
#include "wizard/flow/registration/DeviceTables.h"

namespace zel::wiz {

namespace {
constexpr int kModel19 = 19;
// Tag types of the driver.
constexpr int kTagByte = 0;
constexpr int kTagString = 7;
}  // namespace

bool TDeviceTables::IsCashCore() {
  TZelvox& d = Driver();
  Check(d.GetDeviceMetrics());
  d.put_ModelParamNumber(ModelParam::CapCashCore);
  // A failed read leaves the value of an earlier parameter behind: that is no answer.
  if (d.ReadModelParamValue() != 0) return false;
  return d.get_ModelParamValue().Int != 0;
}

bool TDeviceTables::IsModel19() {
  Check(Driver().GetDeviceMetrics());
  return Driver().get_UModel() == kModel19;
}

int TDeviceTables::ReadFFD() {
  return static_cast<int>(IsCashCore() ? ReadInt(cell::kCashCoreFfd) : ReadInt(cell::kFfd));
}

void TDeviceTables::WriteFFD(int value) {
  if (IsCashCore()) {
    // On the cash-core path a version code of 1 is written as 0 and any other code unchanged: 1
    // becomes 0, 2 stays 2.
    WriteInt(cell::kCashCoreFfdWrite, value == 1 ? 0 : value);
    return;
  }
  WriteInt(cell::kFfd, value);
  // On the other path, any positive code also sets the FFD mode cell to 2.
  if (value > 0) WriteInt(cell::kFfdMode, 2);
}

void TDeviceTables::CallBusy(int (TZelvox::*method)()) {
  TZelvox& d = Driver();
  // The retry bound is FBusy, which defaults to kReportBusyRetry.
  Check(CallWhileBusy([&] { return (d.*method)(); }, FBusy));
}

void TDeviceTables::SendTagStr(int tag, const std::string& text) {
  TZelvox& d = Driver();
  d.put_TagNumber(tag);
  d.put_TagValueStr(text);
  // The tag type tells the driver which value property to send: kTagString for text, kTagByte for
  // SendTagByte.
  d.put_TagType(kTagString);
  CallBusy(&TZelvox::FNSendTag);
}

void TDeviceTables::SendTagByte(int tag, int value) {
  TZelvox& d = Driver();
  d.put_TagNumber(tag);
  d.put_TagValueInt(value);
  d.put_TagType(kTagByte);
  CallBusy(&TZelvox::FNSendTag);
}

}  // namespace zel::wiz
