// Service functions on every model, and the clock.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const TSteps kServiceSteps = {
    // The technological reset keeps the registration requisites (table 18).
    {"WriteTable", {{"TableNumber", "18"}, {"RowNumber", "1"}, {"FieldNumber", "2"}, {"ValueOfFieldString", "7707083893"}},
     0, {}},
    {"ResetSettings", {}, 0, {}},
    {"ReadTable", {{"ValueOfFieldString", ""}}, 0, {{"ValueOfFieldString", "7707083893"}}},
    {"ResetSummary", {{"Password", "30"}}, 0, {}},
    {"InitEEPROM", {}, 0, {}},
    // Prices in kopecks until the point position is set to none; the status shows which.
    {"GetShortECRStatus", {}, 0, {{"PointPosition", "1"}}},
    {"SetPointPosition", {{"PointPosition", "0"}}, 0, {}},
    {"GetECRStatus", {}, 0, {{"PointPosition", "0"}}},
    {"SetPointPosition", {{"PointPosition", "1"}}, 0, {}},
    {"GetShortECRStatus", {}, 0, {{"PointPosition", "1"}}},
    {"SetSCPassword", {{"SCPassword", "0"}, {"NewSCPassword", "12345678"}}, 0, {}},
    {"SetSCPassword", {{"SCPassword", "0"}, {"NewSCPassword", "1"}}, 79, {}},
    // SD card blocks go as bytes; the register answers the number it took.
    {"LoadBlockOnSDCard", {{"FileType", "0"}, {"BlockNumber", "0"}, {"BlockData", "01 02"}}, 0,
     {{"BlockNumber", "0"}, {"ECRInput", "~93 1E 00 00 00 00 00 00 01 02"}}},
    {"LoadBlockOnSDCard", {{"BlockNumber", "5"}}, 51, {}},
    {"LoadBlockOnSDCard", {{"BlockNumber", "1"}, {"BlockData", ""}}, 0, {{"BlockNumber", "1"}}},
    {"WriteAuthKey", {{"AuthKey", "00112233445566778899AABBCCDDEEFF"}}, 0, {}},
    {"WriteAuthKey", {}, 115, {}},
    {"RewriteAuthKey", {{"AuthKey", "FFEEDDCCBBAA99887766554433221100"}}, 0, {}},
    {"RewriteAuthKey", {{"AuthKey", "12"}}, 51, {}},
    {"ResetAuthKey", {}, 0, {}},
    {"RewriteAuthKey", {{"AuthKey", "FFEEDDCCBBAA99887766554433221100"}}, 115, {}},
    {"RebootKKT", {}, 0, {}},
    {"SetSerialNumber", {{"SerialNumber", "10000012345678"}}, 0, {}},
    {"ReadSerialNumber", {{"SerialNumber", ""}}, 0, {{"SerialNumber", "10000012345678"}}},
    {"SetSerialNumber", {{"SerialNumber", "1"}}, 115, {}},  // written once
    // No fiscal memory here.
    {"InitFM", {}, 55, {}},
    {"Fiscalization", {}, 55, {}},
};

// The test reads the date back with the status.
const TSteps kClockSteps = {
    {"SetTime", {{"Time", "10:20:30"}}, 0, {}},
    {"SetDate", {{"Date", "15.06.2030"}}, 0, {}},
    {"ConfirmDate", {}, 0, {}},
};

const std::vector<const TSteps*> kServiceTables = {&kServiceSteps, &kClockSteps};

}  // namespace zel::steps
