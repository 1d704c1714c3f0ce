/*
 * Turns the driver's properties into plain value structs after a status call, and reads model
 * parameters by number. Each model parameter read puts the parameter number, asks the device, then
 * reads the shared value property, so each read overwrites the last one. ReadECRStatus and
 * ReadShortStatus copy the status getters first, then make their own model parameter and table
 * reads, which change the driver's properties. The flag readers take the driver as const and only
 * call getters.
 */
#include "testbench/pages/status/StatusValues.h"

#include "driver/Zelvox.h"
#include "testbench/core/util/ModelParams.h"
#include "common/TextUtils.h"

namespace zel::tb {

// The number must be put before ReadModelParamValue, which answers for that number; any nonzero
// result returns fallback. The cast truncates Double and Currency values toward zero, so 2.9 gives
// 2 and -2.9 gives -2; other kinds return the integer field.
std::int64_t ModelParamInt(TZelvox& d, int number, std::int64_t fallback) {
  d.put_ModelParamNumber(number);
  if (d.ReadModelParamValue() != 0) return fallback;
  const TPropValue v = d.get_ModelParamValue();
  return (v.Kind == TPropType::Double || v.Kind == TPropType::Currency) ? static_cast<std::int64_t>(v.Real) : v.Int;
}

// Any nonzero integer counts as true. A refused read falls back to 0 and so gives false, as does a
// real value below 1 such as 0.5.
bool ModelParamBool(TZelvox& d, int number) { return ModelParamInt(d, number) != 0; }

// Reads the value last fetched and sends no request, so call it after ReadModelParamValue. Real
// kinds go through std::to_string, which prints six decimals, so 1.5 shows as 1.500000.
std::string ModelParamValueText(const TZelvox& d) {
  const TPropValue v = d.get_ModelParamValue();
  if (v.Kind == TPropType::Bool) return BoolToYesNo(v.Int != 0);
  if (v.Kind == TPropType::String) return v.Text;
  if (v.Kind == TPropType::Double || v.Kind == TPropType::Currency) return std::to_string(v.Real);
  return std::to_string(v.Int);
}

// Copies the flag getters one by one, so the values are those of whatever status call the driver
// made last.
TDeviceFlagValues ReadDeviceFlags(const TZelvox& d) {
  TDeviceFlagValues f;
  f.ECRFlags = d.get_ECRFlags();
  f.QuantityPointPosition = d.get_QuantityPointPosition();
  f.PresenterOut = d.get_PresenterOut();
  f.PresenterIn = d.get_PresenterIn();
  f.IsEKLZOverflow = d.get_IsEKLZOverflow();
  f.IsDrawerOpen = d.get_IsDrawerOpen();
  f.LidPositionSensor = d.get_LidPositionSensor();
  f.ReceiptRibbonLever = d.get_ReceiptRibbonLever();
  f.JournalRibbonLever = d.get_JournalRibbonLever();
  f.ReceiptRibbonOpticalSensor = d.get_ReceiptRibbonOpticalSensor();
  f.JournalRibbonOpticalSensor = d.get_JournalRibbonOpticalSensor();
  f.EKLZIsPresent = d.get_EKLZIsPresent();
  f.PointPosition = d.get_PointPosition();
  f.SlipDocumentIsPresent = d.get_SlipDocumentIsPresent();
  f.SlipDocumentIsMoving = d.get_SlipDocumentIsMoving();
  f.ReceiptRibbonIsPresent = d.get_ReceiptRibbonIsPresent();
  f.JournalRibbonIsPresent = d.get_JournalRibbonIsPresent();
  return f;
}

// Works like ReadDeviceFlags, for the fiscal memory flags.
TFMFlagValues ReadFMFlags(const TZelvox& d) {
  TFMFlagValues f;
  f.FMFlags = d.get_FMFlags();
  f.IsFM24HoursOver = d.get_IsFM24HoursOver();
  f.IsFMSessionOpen = d.get_IsFMSessionOpen();
  f.IsLastFMRecordCorrupted = d.get_IsLastFMRecordCorrupted();
  f.IsBatteryLow = d.get_IsBatteryLow();
  f.FMOverflow = d.get_FMOverflow();
  f.FM2IsPresent = d.get_FM2IsPresent();
  f.FM1IsPresent = d.get_FM1IsPresent();
  return f;
}

TECRStatusValues ReadECRStatus(TZelvox& d) {
  TECRStatusValues v;
  // The status first: the reads below overwrite shared properties.
  v.ECRMode = d.get_ECRMode();
  v.ECRModeDescription = d.get_ECRModeDescription();
  v.ECRSoftVersion = d.get_ECRSoftVersion();
  v.ECRBuild = d.get_ECRBuild();
  v.ECRSoftDate = d.get_ECRSoftDate();
  v.FMSoftVersion = d.get_FMSoftVersion();
  v.FMBuild = d.get_FMBuild();
  v.FMSoftDate = d.get_FMSoftDate();
  v.ECRAdvancedMode = d.get_ECRAdvancedMode();
  v.ECRAdvancedModeDescription = d.get_ECRAdvancedModeDescription();
  v.ECRModeStatus = d.get_ECRModeStatus();
  v.LogicalNumber = d.get_LogicalNumber();
  v.OpenDocumentNumber = d.get_OpenDocumentNumber();
  v.PortNumber = d.get_PortNumber();
  v.RegistrationNumber = d.get_RegistrationNumber();
  v.FreeRegistration = d.get_FreeRegistration();
  v.SessionNumber = d.get_SessionNumber();
  v.FreeRecordInFM = d.get_FreeRecordInFM();
  v.Date = d.get_Date();
  v.Time = d.get_Time();
  v.INN = d.get_INN();
  v.Flags = ReadDeviceFlags(d);
  v.FMFlags = ReadFMFlags(d);
  v.IsASPDMode = d.get_IsASPDMode();
  v.IsBlockedByWrongTaxPassword = d.get_IsBlockedByWrongTaxPassword();
  v.IsCorruptedFMRecords = d.get_IsCorruptedFMRecords();
  v.IsCorruptedFiscalizationInfo = d.get_IsCorruptedFiscalizationInfo();
  v.LastFMRecordType = d.get_LastFMRecordType();
  v.SKNOStatus = d.get_SKNOStatus();
  // These model parameter reads come after every status getter, because each one changes the
  // driver's parameter number and value.
  v.CapFN = ModelParamBool(d, ModelParam::CapFN);
  v.CapCashCore = ModelParamBool(d, ModelParam::CapCashCore);
  v.CapSKNO = ModelParamBool(d, ModelParam::CapSKNO);
  // Table, row and field must all be put before ReadTable. A failed read gives an empty serial
  // number rather than a stale field value.
  d.put_TableNumber(cell::kSerial.Table);
  d.put_RowNumber(cell::kSerial.Row);
  d.put_FieldNumber(cell::kSerial.Field);
  v.SerialNumber = d.ReadTable() == 0 ? d.get_ValueOfFieldString() : std::string();
  return v;
}

TShortStatusValues ReadShortStatus(TZelvox& d) {
  TShortStatusValues v;
  // Copies the short status getters before any model parameter read; the flags are read here too,
  // after the short status call.
  v.ECRMode = d.get_ECRMode();
  v.ECRModeDescription = d.get_ECRModeDescription();
  v.ECRAdvancedMode = d.get_ECRAdvancedMode();
  v.ECRAdvancedModeDescription = d.get_ECRAdvancedModeDescription();
  v.ECRModeStatus = d.get_ECRModeStatus();
  v.QuantityOfOperations = d.get_QuantityOfOperations();
  v.BatteryVoltage = d.get_BatteryVoltage();
  v.PowerSourceVoltage = d.get_PowerSourceVoltage();
  v.PreviousECRMode = d.get_PreviousECRMode();
  v.PrinterHeadTemperature = d.get_PrinterHeadTemperature();
  v.UpdateKeysResultCode = d.get_UpdateKeysResultCode();
  v.UpdateKeysStatus = d.get_UpdateKeysStatus();
  v.LastPrintResult = d.get_LastPrintResult();
  v.Flags = ReadDeviceFlags(d);
  v.CapFN = ModelParamBool(d, ModelParam::CapFN);
  v.CapLastPrintResult = ModelParamBool(d, ModelParam::CapLastPrintResult);
  // The model id falls back to 0 when the device refuses the parameter.
  v.ModelID = ModelParamInt(d, ModelParam::GetModelID);
  return v;
}

}  // namespace zel::tb
