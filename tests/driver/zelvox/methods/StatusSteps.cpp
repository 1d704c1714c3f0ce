// Status, identity, model parameters, the error texts and resetting the register.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

// The steps read in order, and later ones expect what earlier ones left. The serial number reads
// empty, is set to 14 digits and then reads back. After that, GetECRStatus reports the full serial
// and an ECRInput beginning with byte 11, while Beep's input begins with 13 and its output is 13
// 00 1E. ReadErrorDescription is asked for a known code, 93, and for a negative code, -14, which
// expects '*' as its text.
const TSteps kStatusSteps = {
    {"GetDeviceMetrics", {}, 0, {{"UModel", "17"}, {"UDescription", "ZELVOX-01F"}, {"UCodePageText", "Windows-1251"}}},
    {"GetECRStatus", {}, 0,
     {{"ECRMode", "4"}, {"ECRModeDescription", "Смена закрыта"}, {"ECRSoftVersion", "3.2"}, {"ECRBuild", "25611"},
      {"ECRSoftDate", "13.02.2023 00:00:00"}, {"OperatorNumber", "30"}, {"Connected", "1"}}},
    {"GetShortECRStatus", {}, 0, {{"ECRMode", "4"}, {"ECRAdvancedMode", "0"}, {"ECRAdvancedModeDescription", "Бумага есть"}}},
    {"ReadModelParamValue", {{"ModelParamNumber", "72"}}, 0, {{"ModelParamValue", "18"}}},
    {"ReadModelParamValue", {{"ModelParamNumber", "28"}}, 0, {{"ModelParamValue", "0"}}},
    {"ReadModelParam", {{"ModelParamIndex", "0"}}, 0, {{"ModelParamDescription", "*"}}},
    {"ReadSerialNumber", {}, 0, {{"SerialNumber", ""}}},
    {"SetSerialNumber", {{"SerialNumber", "10000012345678"}}, 0, {}},
    {"ReadSerialNumber", {{"SerialNumber", ""}}, 0, {{"SerialNumber", "10000012345678"}}},
    // 14 digits do not fit the status record: the full serial is fetched.
    {"GetECRStatus", {{"SerialNumber", ""}}, 0, {{"SerialNumber", "10000012345678"}, {"ECRInput", "11 1E 00 00 00"}}},
    {"Beep", {}, 0, {{"ECRInput", "13 1E 00 00 00"}, {"ECROutput", "13 00 1E"}}},
    {"ResetECR", {}, 0, {}},
    {"ClearResult", {}, 0, {{"ResultCode", "0"}, {"ResultCodeDescription", "Ошибок нет"}}},
    {"ReadErrorDescription", {{"ErrorCode", "93"}}, 0, {{"ErrorDescription", "Таблица или поле не определены"}}},
    {"ReadErrorDescription", {{"ErrorCode", "-14"}}, 0, {{"ErrorDescription", "*"}}},
};

// Holds the one status table by address; kStatusSteps is a namespace-scope constant, so the
// pointer stays valid for the whole run.
const std::vector<const TSteps*> kStatusTables = {&kStatusSteps};

}  // namespace zel::steps
