// Status, identity, model parameters, memory dumps and the long-data echo.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const std::vector<Step> kStatusSteps = {
    {"GetDeviceMetrics", {}, 0, {{"UModel", "16"}, {"UDescription", "ZELVOX-01F"}, {"UCodePageText", "Windows-1251"}}},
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
    {"SetSerialNumber", {{"SerialNumber", "1"}}, 115, {}},  // written once
    // 14 digits do not fit the status record: the full serial is fetched.
    {"GetECRStatus", {{"SerialNumber", ""}}, 0, {{"SerialNumber", "10000012345678"}, {"ECRInput", "11 1E 00 00 00"}}},
    {"LockPort", {}, 0, {{"Connected", "1"}}},
    {"UnlockPort", {}, 0, {}},
    {"Beep", {}, 0, {{"ECRInput", "13 1E 00 00 00"}, {"ECROutput", "13 00 1E"}}},
    {"ResetECR", {}, 0, {}},
    {"ContinuePrint", {}, 0, {}},
    {"ContinuePrint", {{"Password", "123456"}}, 79, {}},  // no operator has it
    {"PrintStringWithWrap", {{"Password", "30"}, {"StringForPrinting", "Итог"}}, 0, {{"@Tape", "Итог"}}},
    {"ClearResult", {}, 0, {{"ResultCode", "0"}, {"ResultCodeDescription", "Ошибок нет"}}},
    {"ReadErrorDescription", {{"ErrorCode", "93"}}, 0, {{"ErrorDescription", "Таблица или поле не определены"}}},
    {"ReadErrorDescription", {{"ErrorCode", "-14"}}, 0, {{"ErrorDescription", "*"}}},
    // Memory dumps in 32-byte blocks: the clock area is one block.
    {"DampRequest", {{"DeviceCode", "3"}}, 0, {{"DataBlockNumber", "1"}}},
    {"GetData", {{"DataBlockNumber", "0"}}, 0, {{"DeviceCode", "3"}, {"DataBlockNumber", "1"}, {"DataBlock", "*"}}},
    {"GetData", {}, 8, {}},  // past the last block
    {"DampRequest", {{"DeviceCode", "4"}}, 0, {{"DataBlockNumber", "*"}}},
    {"InterruptDataStream", {}, 0, {}},
    {"GetData", {}, 8, {}},
    {"DampRequest", {{"DeviceCode", "9"}}, 51, {}},
    // The echo travels in Windows-1251 both ways.
    {"SendLongData", {{"LongData", "Длинные данные"}}, 0, {{"LongData", "Длинные данные"}, {"ECROutput", "~FF 70 00 C4 EB E8"}}},
};

}  // namespace zel::steps
