#pragma once
// Peripherals' own state: the cash drawer, standing open for a while after it
// was kicked. (The presenter's sensors and the shutter are in TDeviceState.)
#include <cstdint>

namespace zel::emu {

struct TPeripheralsModel {
  static constexpr std::int64_t kDrawerOpenMs = 5000;  // until someone pushes it shut
  std::int64_t drawerOpenUntilMs = 0;                  // host time

  void OpenDrawer(std::int64_t nowMs) { drawerOpenUntilMs = nowMs + kDrawerOpenMs; }
  bool DrawerOpen(std::int64_t nowMs) const { return nowMs < drawerOpenUntilMs; }
};

}  // namespace zel::emu
