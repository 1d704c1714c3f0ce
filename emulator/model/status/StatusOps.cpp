// Status and identity: the full and short status, the device's metrics, its
// model parameters and serial number.
#include "common/Text.h"
#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/status/ModelParams.h"
#include "emulator/model/variants/VariantModel.h"

namespace zel::emu {
namespace {

// The ISO dates of TIdentity ("YYYY-MM-DD") as device times.
std::int64_t IsoDay(const std::string& iso) {
  // Reorders the text for ParseDate, e.g. "2021-03-05" becomes "05.03.2021"; a string not exactly
  // 10 characters long, or one ParseDate rejects, gives 0.
  auto day = iso.size() == 10 ? ParseDate(iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4)) : std::nullopt;
  return day ? *day : 0;
}

// Capabilities travel as booleans, counts and numbers as integers.
void SetParamValue(const TModelParam& p, TFieldValues& out) {
  // For a boolean parameter, any nonzero value is sent as true.
  if (p.isBool)
    out.Set("ModelParamValue", p.value != 0);
  else
    out.Set("ModelParamValue", p.value);
}

// Bit 4 says prices carry two decimals: the register counts in kopecks unless
// SetPointPosition turned that off.
int EcrFlags(const TOpContext& c) {
  // Bits 1, 7 and 9 are always set, so paper always looks present. With point position on and
  // nothing else active this gives 2 + 16 + 128 + 512 = 658.
  return 1 << 1    // receipt roll present
         | (c.state.service.pointPosition ? 1 << 4 : 0)
         | 1 << 7  // receipt roll optical sensor sees paper
         | 1 << 9  // receipt roll lever closed
         | (c.peripherals.DrawerOpen(c.HostMs()) ? 1 << 11 : 0)
         | (c.state.presenterIn ? 1 << 12 : 0) | (c.state.presenterOut ? 1 << 13 : 0);
}

int FmFlags(const TOpContext& c) {
  // Bit 0 is always set; an open shift while the mode is kModeShiftExpired gives 1 + 32 + 64 = 97.
  return 1                                                   // the storage is present
         | (c.state.fn.sessionOpen ? 1 << 5 : 0)             // shift open
         | (c.Mode() == kModeShiftExpired ? 1 << 6 : 0);     // and longer than 24 hours
}

std::uint8_t GetECRStatus(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const auto& s = c.state;
  const auto& id = s.identity;
  const std::int64_t now = c.Now();
  // Reading the status has a side effect: a password that maps to an operator becomes
  // lastOperator. A missing (-1) or unknown password leaves it unchanged, and the status is
  // returned either way.
  if (int op = c.OperatorOf(in.Int("Password", -1)); op != 0) c.state.lastOperator = op;
  out.Set("ECRMode", c.Mode());
  out.Set("ECRAdvancedMode", 0);  // paper present, idle
  out.Set("ECRModeStatus", s.receipt.open ? s.receipt.type : 0);
  out.Set("ECRSoftVersion", id.firmwareVersion);
  out.Set("ECRBuild", id.firmwareBuild);
  out.SetDate("ECRSoftDate", IsoDay(id.firmwareDate));
  out.Set("FMSoftVersion", id.fmVersion);
  out.Set("FMBuild", id.fmBuild);
  out.SetDate("FMSoftDate", IsoDay(id.fmDate));
  out.Set("LogicalNumber", 1);
  // The number of the last fiscal storage document, or 0 when there is none.
  out.Set("OpenDocumentNumber", s.fn.documents.empty() ? 0 : static_cast<std::int64_t>(s.fn.documents.back().number));
  out.Set("ECRFlags", EcrFlags(c));
  out.Set("FMFlags", FmFlags(c));
  out.Set("FMFlagsEx", 0);
  out.Set("SKNOStatus", 0);
  out.Set("PortNumber", 0);
  out.SetDate("Date", now);
  out.SetTime("Time", now);
  out.Set("SessionNumber", s.fn.sessionNumber);
  out.Set("FreeRecordInFM", 0);
  // Counts from a total of 30: with 28 registrations left it reports 2.
  out.Set("RegistrationNumber", 30 - s.fn.registrationsLeft);
  out.Set("FreeRegistration", s.fn.registrationsLeft);
  out.Set("SerialNumber", id.serial);
  out.Set("INN", c.Cell(cell::kInn));
  out.Set("IsFM1OverflowOrNotPresent", false);
  out.Set("IsBatteryLow", false);
  // Variant-specific status fields are added by VariantStatus after the common ones.
  VariantStatus(c, out);
  return kOk;
}

std::uint8_t GetShortECRStatus(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  const auto& receipt = c.state.receipt;
  out.Set("ECRMode", c.Mode());
  out.Set("ECRAdvancedMode", 0);
  out.Set("ECRModeStatus", receipt.open ? receipt.type : 0);
  out.Set("ECRFlags", EcrFlags(c));
  out.Set("FMFlags", FmFlags(c));
  // No earlier mode is kept, so the current mode is reported again.
  out.Set("PreviousECRMode", c.Mode());
  out.Set("QuantityOfOperations", 0);
  out.Set("BatteryVoltage", 3.2);
  out.Set("PowerSourceVoltage", 24.0);
  out.Set("PrinterHeadTemperature", 30);
  out.Set("FMResultCode", 0);
  out.Set("EKLZResultCode", 0);
  out.Set("LastPrintResult", 0);
  out.Set("UpdateKeysResultCode", c.reports.keyUpdateResult);  // 254: no update needed
  out.Set("UpdateKeysStatus", c.reports.keyUpdateStatus);
  return kOk;
}

std::uint8_t GetDeviceMetrics(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  const auto& id = c.state.identity;
  out.Set("UMajorType", id.majorType);
  out.Set("UMinorType", id.minorType);
  out.Set("UMajorProtocolVersion", id.majorProtocol);
  out.Set("UMinorProtocolVersion", id.minorProtocol);
  out.Set("UModel", id.modelId);
  out.Set("UCodePage", id.codePage);
  out.Set("UDescription", id.description);
  // Builds the whole list just to count it; ReadModelParam's valid indexes are 0 up to this count
  // minus 1.
  out.Set("ModelParamCount", static_cast<std::int64_t>(ModelParams(id).size()));
  return kOk;
}

std::uint8_t ReadModelParam(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const auto params = ModelParams(c.state.identity);
  const std::int64_t index = in.Int("ModelParamIndex", -1);
  // The count is set before the range check, so a caller gets it even with a bad index.
  out.Set("ModelParamCount", static_cast<std::int64_t>(params.size()));
  if (index < 0 || index >= static_cast<std::int64_t>(params.size())) return kBadParameter;
  const auto& p = params[static_cast<std::size_t>(index)];
  out.Set("ModelParamNumber", p.number);
  out.Set("ModelParamDescription", p.description);
  SetParamValue(p, out);
  return kOk;
}

std::uint8_t ReadModelParamValue(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  // Looks a parameter up by its number, not its position; a missing number (-1) matches nothing
  // and gives kBadParameter.
  const std::int64_t number = in.Int("ModelParamNumber", -1);
  for (const auto& p : ModelParams(c.state.identity))
    if (p.number == number) {
      SetParamValue(p, out);
      return kOk;
    }
  return kBadParameter;
}

std::uint8_t ReadSerialNumber(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  out.Set("SerialNumber", c.state.identity.serial);
  return kOk;
}

// Does nothing and reports success.
std::uint8_t Beep(TOpContext&, const TFieldValues&, TFieldValues&) { return kOk; }

}  // namespace

// Every row except Beep needs no password and is busy-exempt.
void AddStatusOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"GetECRStatus", GetECRStatus, EPassword::None, kBusyExempt},
      {"GetShortECRStatus", GetShortECRStatus, EPassword::None, kBusyExempt},
      {"GetDeviceMetrics", GetDeviceMetrics, EPassword::None, kBusyExempt},
      {"ReadModelParam", ReadModelParam, EPassword::None, kBusyExempt},
      {"ReadModelParamValue", ReadModelParamValue, EPassword::None, kBusyExempt},
      {"ReadSerialNumber", ReadSerialNumber, EPassword::None, kBusyExempt},
      {"Beep", Beep},
  });
}

}  // namespace zel::emu
