#pragma once
// The registration report on the register's receipt printer.
#include <string>
#include <vector>

#include "driver/BusyRetry.h"
#include "wizard/flow/registration/DeviceTables.h"

namespace zel::wiz {

// Characters per line of font 1 (40 when the register gives no character width).
int ReportWidth(TDeviceTables& dev);

// Prints every line, feeds, waits for the printer and cuts when the register has a
// cutter. A line the register refuses, or that is still busy after the attempts, ends
// the printing with EDriverCheck (nothing is skipped silently). Disconnects in every case.
void PrintReport(TDeviceTables& dev, const std::vector<std::string>& lines, const TBusyRetry& busy = {});

}  // namespace zel::wiz
