/*
 * Prints the report's lines on the register, retrying each line while the register is busy. It
 * then feeds, waits for printing and cuts when the model parameter reports a cutter.
 */
#include "wizard/flow/device/ReportPrinting.h"

#include "wizard/flow/core/RegReport.h"

namespace zel::wiz {
namespace {
constexpr int kFeedLines = 8;
}  // namespace

int ReportWidth(TDeviceTables& dev) {
  TZelvox& d = dev.Driver();
  d.put_FontType(1);
  dev.Check(d.GetFontMetrics());
  return CharsPerLine(static_cast<int>(d.get_PrintWidth()), static_cast<int>(d.get_CharWidth()));
}

void PrintReport(TDeviceTables& dev, const std::vector<std::string>& lines, const TBusyRetry& busy) {
  TDisconnectGuard guard(dev.Driver());
  TZelvox& d = dev.Driver();
  for (const std::string& line : lines) {
    // Check throws on the first refused line, so the lines after it are not printed.
    dev.Check(CallWhileBusy(
        [&] {
          d.put_StringForPrinting(line);
          return d.PrintString();
        },
        busy));
  }
  d.put_StringQuantity(kFeedLines);
  dev.Check(d.FeedDocument());
  dev.Check(d.WaitForPrinting());
  d.put_CutType(true);
  d.put_ModelParamNumber(ModelParam::CapCutterPresent);
  dev.Check(d.ReadModelParamValue());
  if (d.get_ModelParamValue().Int != 0) dev.Check(d.CutCheck());  // the register has a cutter
}

}  // namespace zel::wiz
