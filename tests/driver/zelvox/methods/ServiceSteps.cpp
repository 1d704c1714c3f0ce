// Service functions on every model; the fiscal memory, tax inspector and EKLZ
// of the older model (variant pre-fn); the Belarus and Tajikistan models.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const std::vector<Step> kServiceSteps = {
    // The technological reset keeps the registration requisites (table 18).
    {"WriteTable", {{"TableNumber", "18"}, {"RowNumber", "1"}, {"FieldNumber", "2"}, {"ValueOfFieldString", "7707083893"}},
     0, {}},
    {"ResetSettings", {}, 0, {}},
    {"ReadTable", {{"ValueOfFieldString", ""}}, 0, {{"ValueOfFieldString", "7707083893"}}},
    {"ResetSummary", {{"Password", "30"}}, 0, {}},
    {"InitEEPROM", {}, 0, {}},
    {"OpenDrawer", {{"DrawerNumber", "0"}}, 0, {{"ECRInput", "28 1E 00 00 00 00"}}},
    {"GetECRStatus", {}, 0, {{"IsDrawerOpen", "1"}}},
    {"OpenDrawer", {{"DrawerNumber", "2"}}, 51, {}},
    {"SetPointPosition", {{"PointPosition", "0"}}, 0, {}},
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
    // No fiscal memory here.
    {"InitFM", {}, 55, {}},
    {"Fiscalization", {}, 55, {}},
};

const std::vector<Step> kFiscalMemorySteps = {
    {"ReadModelParamValue", {{"ModelParamNumber", "71"}}, 0, {{"ModelParamValue", "0"}}},
    {"ReadModelParamValue", {{"ModelParamNumber", "40"}}, 0, {{"ModelParamValue", "1"}}},
    {"GetRangeDatesAndSessions", {{"Password", "0"}}, 8, {}},  // the factory's password; no shift yet
    // A wrong tax inspector's password locks the register (mode 5) ...
    {"GetRangeDatesAndSessions", {{"Password", "5"}}, 79, {}},
    {"GetECRStatus", {{"Password", "30"}}, 0, {{"ECRMode", "5"}, {"ECRModeDescription", "~налогового инспектора"}}},
    {"OpenDrawer", {{"DrawerNumber", "0"}}, 115, {}},
    // ... until the right one comes.
    {"Fiscalization",
     {{"Password", "0"}, {"NewPasswordTI", "123"}, {"RNM", "1234567890"}, {"INN", "7707083893"}},
     0, {{"RegistrationNumber", "1"}, {"FreeRegistration", "15"}, {"EnteredTaxPassword", "123"}, {"@Tape", "~ИНН"}}},
    {"GetECRStatus", {{"Password", "30"}}, 0, {{"ECRMode", "4"}, {"FreeRegistration", "15"}, {"RegistrationNumber", "1"}}},
    {"GetFiscalizationParameters", {{"Password", "123"}, {"RegistrationNumber", "1"}}, 0,
     {{"NewPasswordTI", "123"}, {"RNM", "1234567890"}, {"INN", "7707083893"}, {"KSAInfo", "ZELVOX-01K"},
      {"EnteredTaxPassword", "123"}}},
    {"GetFiscalizationParameters", {{"RegistrationNumber", "2"}}, 51, {}},
    {"ReadEKLZActivizationParams", {{"RegistrationNumber", "1"}}, 0, {{"EKLZNumber", "4400123456"}}},
    {"GetLastFMRecordDate", {{"Password", "30"}}, 0, {{"TypeOfLastEntryFM", "0"}, {"TypeOfLastEntryFMEx", "2"}}},
    {"Fiscalization", {{"Password", "123"}, {"RNM", "12a"}}, 51, {}},
    // Two shifts leave their totals.
    {"OpenSession", {{"Password", "30"}}, 0, {}},
    {"PrintReportWithCleaning", {}, 0, {}},
    {"OpenSession", {}, 0, {}},
    {"PrintReportWithCleaning", {}, 0, {}},
    {"GetLastFMRecordDate", {}, 0, {{"TypeOfLastEntryFM", "1"}, {"TypeOfLastEntryFMEx", "1"}}},
    {"GetRangeDatesAndSessions", {{"Password", "123"}}, 0, {{"FirstSessionNumber", "1"}, {"LastSessionNumber", "2"}}},
    {"FiscalReportForSessionRange", {{"FirstSessionNumber", "2"}, {"LastSessionNumber", "9"}, {"ReportType", "1"}}, 0,
     {{"FirstSessionNumber", "2"}, {"LastSessionNumber", "2"}, {"@Tape", "~ИТОГО ПРОДАЖ"}}},
    {"FiscalReportForSessionRange", {{"FirstSessionNumber", "5"}, {"LastSessionNumber", "9"}}, 51, {}},
    {"FiscalReportForDatesRange", {{"FirstSessionDate", "01.01.2001"}, {"LastSessionDate", "31.12.2098"}}, 0,
     {{"FirstSessionNumber", "1"}, {"LastSessionNumber", "2"}}},
    {"GetShortReportInSessionRange", {{"FirstSessionNumber", "1"}, {"LastSessionNumber", "1"}}, 0,
     {{"LastSessionNumber", "1"}, {"Summ1", "0"}}},
    {"GetShortReportInDatesRange", {{"FirstSessionDate", "01.01.2001"}, {"LastSessionDate", "02.01.2001"}}, 51, {}},
    {"PrintOperationalTaxReport", {}, 0, {{"@Tape", "~ЧЕКОВ ЗА СМЕНУ"}}},
    {"InterruptFullReport", {{"Password", "30"}}, 0, {}},
    {"GetFMRecordsSum", {{"TypeOfSumOfEntriesFM", "1"}}, 0, {{"Summ4", "0"}}},
    {"CheckFM", {{"CheckingType", "2"}}, 0, {{"RecordCount", "2"}}},
    {"CheckFM", {{"CheckingType", "0"}}, 0, {{"RecordCount", "4"}}},
    {"CheckFM", {{"CheckingType", "3"}}, 51, {}},
    {"InitFM", {}, 115, {}},  // records are in
    {"GetEKLZCode1Report", {}, 0, {{"SKNOError", "0"}}},
    {"GetEKLZCode2Report", {}, 0, {{"Date", "*"}}},
    {"GetEKLZCode3Report", {}, 0, {{"SKNOIdentifier", "*"}}},
    // Belarus and Tajikistan commands are not this model's.
    {"FiscalizationWithLongRNM", {}, 55, {}},
    {"GetLongSerialNumberAndLongRNM", {}, 55, {}},
    {"ReadRNMTj", {}, 55, {}},
};

const std::vector<Step> kBelarusSteps = {
    {"ReadModelParamValue", {{"ModelParamNumber", "57"}}, 0, {{"ModelParamValue", "1"}}},
    {"SetLongSerialNumber", {{"SerialNumber", "12345678901234567890"}}, 0, {}},
    {"SetLongSerialNumber", {}, 115, {}},  // written once
    {"FiscalizationWithLongRNM",
     {{"NewPasswordTI", "777"}, {"RNM", "10000000000000000001"}, {"INN", "190000001"}}, 0, {{"RegistrationNumber", "1"}}},
    {"GetLongSerialNumberAndLongRNM", {{"RNM", ""}}, 0,
     {{"SerialNumber", "12345678901234567890"}, {"RNM", "10000000000000000001"}}},
    // bits 1, 2, 6 and 11: crypto unit, server link, identified, healthy
    {"GetEKLZCode1Report", {}, 0, {{"SKNOStatus", "2118"}, {"SKNOError", "0"}}},
    {"GetECRStatus", {}, 0, {{"SKNOStatus", "2118"}}},
    // No lock on this model: a wrong password is only refused.
    {"GetFiscalizationParameters", {{"Password", "5"}, {"RegistrationNumber", "1"}}, 79, {}},
    {"GetECRStatus", {{"Password", "30"}}, 0, {{"ECRMode", "4"}}},
    {"GetFiscalizationParameters", {}, 0, {{"NewPasswordTI", "777"}, {"INN", "190000001"}}},
    {"ReadEKLZActivizationParams", {}, 55, {}},
};

const std::vector<Step> kTajikistanSteps = {
    {"WriteRNMTj", {{"RNM", "123456789012"}}, 0, {}},
    {"ReadRNMTj", {{"RNM", ""}}, 0, {{"RNM", "123456789012"}}},
    {"WriteRNMTj", {{"RNM", "12a"}}, 51, {}},
    {"SetLongSerialNumber", {}, 55, {}},
};

}  // namespace zel::steps
