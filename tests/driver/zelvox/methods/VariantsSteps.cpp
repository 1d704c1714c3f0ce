// The fiscal memory, tax inspector and EKLZ of the older model (variant
// pre-fn); the Belarus and Tajikistan models.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

// The older model is first checked through model parameters 71 and 40. Password 5 then gives 79
// and leaves mode 5, in which OpenDrawer gives 115. Fiscalization ends that state with mode 4,
// registration 1 and 15 registrations free, so asking for registration 2 gives 51. Two opened and
// closed shifts make the range 1 to 2: a report for 2 to 9 comes back as 2 to 2, and one starting
// at 5 gives 51. CheckFM counts 2 records with type 2 and 4 with type 0. Commands of the Belarus
// and Tajikistan models give 55 here.
const TSteps kFiscalMemorySteps = {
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

// Parameter 57 reads 1 on this model. The 20-digit serial is set once, and a second
// SetLongSerialNumber gives 115. A 20-digit RNM is then registered, and the serial and RNM read
// back together. Status 2118 is those four bits added: 2 + 4 + 64 + 2048. A wrong password gives
// 79, yet the mode still reads 4 afterwards. ReadEKLZActivizationParams gives 55 here.
const TSteps kBelarusSteps = {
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

// A 12-digit RNM is written and read back, and one holding a letter gives 51. SetLongSerialNumber,
// a Belarus command, gives 55 on this model.
const TSteps kTajikistanSteps = {
    {"WriteRNMTj", {{"RNM", "123456789012"}}, 0, {}},
    {"ReadRNMTj", {{"RNM", ""}}, 0, {{"RNM", "123456789012"}}},
    {"WriteRNMTj", {{"RNM", "12a"}}, 51, {}},
    {"SetLongSerialNumber", {}, 55, {}},
};

// Lists the three variant tables by address in the order they are declared: older model, Belarus,
// Tajikistan.
const std::vector<const TSteps*> kVariantsTables = {&kFiscalMemorySteps, &kBelarusSteps, &kTajikistanSteps};

}  // namespace zel::steps
