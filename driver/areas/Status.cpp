// Status methods with logic: GetECRStatus, ReadErrorDescription, ResetECR, ClearResult.
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"
#include "catalogue/StatusRec.h"

namespace zel {

namespace {

// The text of ErrorCode from the driver's own table; needs no device.
int DoReadErrorDescription(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  p.SetText(TPropId::ErrorDescription, LibTr(ErrorText(static_cast<int>(p.GetInt(TPropId::ErrorCode)))));
  return 0;
}

// Brings the register back to its shift mode: continues a halted print and
// cancels an open receipt.
int DoResetECR(TDriverCore& core) {
  const TPropertyStore& p = core.Props();
  int error = core.Run("GetShortECRStatus");
  if (error) return error;
  if (p.GetInt(TPropId::ECRAdvancedMode) == 3 && (error = core.Run("ContinuePrint")) != 0) return error;
  if (p.GetInt(TPropId::ECRMode) == kModeReceiptOpen) return core.Run("CancelCheck");
  return 0;
}

int DoClearResult(TDriverCore&) { return 0; }

// The status record holds the serial number in 4 bytes; a longer one reads as
// 0 there, and the full text is fetched with the serial-number command (the
// result line keeps showing the status exchange).
int DoGetECRStatus(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  TFieldMap answer;
  if (const int error = core.Run("GetECRStatus", {}, &answer)) return error;
  if (std::get<std::int64_t>(answer.at("SerialNumber")) != 0) return 0;
  const std::string input = p.GetText(TPropId::ECRInput), output = p.GetText(TPropId::ECROutput);
  if (core.Run("ReadSerialNumber") != 0) p.SetText(TPropId::SerialNumber, "");
  p.SetText(TPropId::ECRInput, input);
  p.SetText(TPropId::ECROutput, output);
  return 0;
}

}  // namespace

void AddStatusHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::GetECRStatus, DoGetECRStatus},
      {TMethodId::ReadErrorDescription, DoReadErrorDescription},
      {TMethodId::ResetECR, DoResetECR},
      {TMethodId::ClearResult, DoClearResult},
  });
}

}  // namespace zel
