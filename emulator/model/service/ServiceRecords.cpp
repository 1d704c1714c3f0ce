// Service's records in the state file:
//   clock offset                          device time minus host time, seconds
//   okpkeys 0|1                           the marking-code check keys were fetched
#include "emulator/model/StateRecords.h"

namespace zel::emu {

const TStatePart& ClockRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) { w.Line("clock", s.clockOffset); },
      nullptr,
      {{"clock",
        [](TDeviceState& s, const TStateRecord& r) {
          r.Need(1);
          s.clockOffset = r.Num(1);
        }}},
  };
  return part;
}

const TStatePart& KeyUpdateRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) { w.Line("okpkeys", s.okpKeysUpdated); },
      nullptr,
      {{"okpkeys",
        [](TDeviceState& s, const TStateRecord& r) {
          r.Need(1);
          s.okpKeysUpdated = r.Num(1) != 0;
        }}},
  };
  return part;
}

}  // namespace zel::emu
