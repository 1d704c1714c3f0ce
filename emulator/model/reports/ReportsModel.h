#pragma once
// Reports' own state: the shift-closing report kept in the buffer until it is
// printed, and the switches tests set: how many operation registers answer
// and the key update the short status reports.
#include <vector>

#include "emulator/model/DeviceState.h"
#include "emulator/model/Registers.h"

namespace zel::emu {

struct TReportsModel {
  std::vector<TTapeItem> zReportBuffer;  // a shift-closing report not yet printed
  int operationRegisterCount = kOperationRegisterCount;  // registers past it answer 51
  int keyUpdateResult = 254;  // no update needed
  int keyUpdateStatus = 0;
};

}  // namespace zel::emu
