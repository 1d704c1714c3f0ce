// Memory dumps, the long-data echo, the loader, and the firmware update's checks.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const TSteps kFirmwareSteps = {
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
    {"ReadLoaderVersion", {}, 0, {{"LoaderVersion", "1.06"}}},
    // The update: the file is checked first; DFU needs a DFU device.
    {"UpdateFirmware", {{"FileName", "{dir}/none.bin"}, {"UpdateFirmwareMethod", "1"}}, -6, {}},
    {"CancelFirmwareUpdate", {}, 0, {{"UpdateFirmwareStatus", "0"}}},
};

const std::vector<const TSteps*> kFirmwareTables = {&kFirmwareSteps};

}  // namespace zel::steps
