// Status and identity: serial number, status reads, device metrics and model parameters.
#include "catalogue/StatusRec.h"
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Appends to c rather than replacing it, so rows already added by AddTablesRows, AddVariantsRows
// or any other caller stay, and the order of the calls fixes the order of rows in c.
void AddStatusRows(TRows& c) {
  // Each row gives the method name, the command code, the request fields, the answer fields and a
  // description; GetDeviceMetrics alone here has an empty request. Its ModelParamCount bounds
  // ReadModelParam: with a count of 5, indexes 0 to 4 answer a parameter and index 5 gets error
  // 51.
  c.insert(c.end(), {
      {"ReadSerialNumber", 0x0F, {kPwd}, {kOp, TxtEnd("SerialNumber")}, "Register serial number as text"},
      {"GetShortECRStatus", 0x10, {kPwd},
       {kOp, U("ECRFlags", 2), U("ECRMode", 1), U("ECRAdvancedMode", 1), U("QuantityOfOperations", 2),
        Milli("BatteryVoltage", 2), Milli("PowerSourceVoltage", 2), U("FMResultCode", 1), U("EKLZResultCode", 1),
        U("PreviousECRMode", 1), U("PrinterHeadTemperature", 1), U("LastPrintResult", 1),
        U("UpdateKeysResultCode", 1), U("UpdateKeysStatus", 1), U("ECRModeStatus", 1), U("FMFlags", 1)},
       "Short status: modes, flags, voltages and the last key update"},
      {"GetECRStatus", kStatusCommand, {kPwd}, StatusRecFields(), "Full status: the 50-byte TStatusRec"},
      {"Beep", 0x13, {kPwd}, {kOp}, "Sounds the buzzer"},
      {"GetDeviceMetrics", 0xFC, {},
       {U("UMajorType", 1), U("UMinorType", 1), U("UMajorProtocolVersion", 1), U("UMinorProtocolVersion", 1),
        U("UModel", 1), U("UCodePage", 1), U("ModelParamCount", 1), TxtEnd("UDescription")},
       "Device type, protocol version, model id, code page, number of model parameters and the model name"},
      {"ReadModelParam", 0xF7, {U("ModelParamIndex", 2)},
       {U("ModelParamNumber", 2), Var("ModelParamValue"), TxtEnd("ModelParamDescription")},
       "Model parameter by index 0 .. ModelParamCount-1; 51 past the last"},
      {"ReadModelParamValue", 0xF8, {U("ModelParamNumber", 2)}, {Var("ModelParamValue")},
       "Model parameter by number; 51 for a number the model lacks"},
  });
}

}  // namespace zel::rows
