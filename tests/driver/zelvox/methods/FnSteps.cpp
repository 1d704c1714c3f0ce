// The fiscal storage through a register's life: the registration and the
// first shift; at the end the shift closed, the calculation state report and
// the storage closed. In between (MethodsTest.cpp runs them in turn) the
// receipts of ReceiptsSteps.cpp and the documents of FnDocumentsSteps.cpp.
// Then a re-registration, and the storage's figures after a sale.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const TSteps kLifeRegistrationSteps = {
    {"FNGetStatus", {}, 0, {{"FNLifeState", "1"}, {"SerialNumber", "9999078900001234"}}},
    {"FNGetSerial", {}, 0, {{"SerialNumber", "9999078900001234"}}},
    {"FNGetVersion", {}, 0, {{"FNSoftVersion", "fn_v_1_2 2.2.0"}, {"FNSoftType", "1"}}},
    {"FNGetExpirationTime", {}, 0, {{"FreeRegistration", "30"}}},
    {"FNGetOSUSupportStatus", {}, 0, {{"FNOSUSupportStatus", "*"}}},
    {"FNBeginRegistrationReport", {{"ReportTypeInt", "0"}}, 0, {}},
    {"FNSendTag", {{"TagNumber", "1021"}, {"TagType", "7"}, {"TagValueStr", "Иванов И.И."}}, 0, {}},
    {"FNBuildRegistrationReport",
     {{"INN", "7707083893"}, {"KKTRegistrationNumber", "0000000001012345"}, {"TaxType", "1"}, {"WorkMode", "0"}},
     0, {{"DocumentNumber", "1"}, {"FiscalSign", "*"}}},
    {"FNGetFiscalizationResult", {{"INN", ""}, {"KKTRegistrationNumber", ""}}, 0,
     {{"INN", "7707083893"}, {"KKTRegistrationNumber", "0000000001012345"}, {"TaxType", "1"},
      {"DocumentNumber", "1"}, {"FiscalSignAsString", "*"}}},
    {"FNGetFiscalizationResultByNumber", {{"RegistrationNumber", "1"}}, 0, {{"INN", "7707083893"}}},
    {"FNGetFiscalizationResultByNumber", {{"RegistrationNumber", "2"}}, 8, {}},
    {"FNGetStatus", {}, 0, {{"FNLifeState", "3"}}},
    {"FNBeginOpenSession", {}, 0, {}},
    {"OpenSession", {}, 0, {{"SessionNumber", "1"}, {"DocumentNumber", "2"}, {"FiscalSignAsString", "*"}}},
};

const TSteps kLifeClosingSteps = {
    {"FNGetCurrentSessionParams", {}, 0, {{"FNSessionState", "1"}, {"SessionNumber", "1"}}},
    {"FNCountersSync", {}, 0, {}},
    {"FNBeginCloseSession", {}, 0, {}},
    {"PrintReportWithCleaning", {}, 0, {}},
    {"GetECRStatus", {}, 0, {{"ECRMode", "4"}}},
    {"FNBeginCalculationStateReport", {}, 0, {}},
    {"FNBuildCalculationStateReport", {}, 0, {{"DocumentNumber", "*"}, {"FiscalSign", "*"}}},
    {"FNResetState", {{"RequestType", "0"}}, 2, {}},  // serial firmware cannot be reset
    {"FNCancelDocument", {}, 0, {}},
    {"FNBeginCloseFiscalMode", {}, 0, {}},
    {"FNCloseFiscalMode", {}, 0, {{"FiscalSignAsString", "*"}}},
    {"FNGetStatus", {}, 0, {{"FNLifeState", "*"}}},
};

const TSteps kReregistrationSteps = {
    {"FNBeginRegistrationReport", {{"ReportTypeInt", "0"}}, 0, {}},
    {"FNBuildRegistrationReport",
     {{"INN", "7707083893"}, {"KKTRegistrationNumber", "0000000001012345"}, {"TaxType", "1"}, {"WorkMode", "0"}},
     0, {}},
    // Re-registration without replacing the storage: new tax system, reason 4.
    {"FNBeginRegistrationReport", {{"ReportTypeInt", "2"}}, 0, {}},
    {"FNBuildReregistrationReport", {{"TaxType", "2"}, {"RegistrationReasonCode", "4"}}, 0, {{"DocumentNumber", "2"}}},
    {"FNGetFiscalizationResult", {}, 0, {{"TaxType", "2"}, {"RegistrationReasonCode", "4"}}},
    {"FNGetExpirationTime", {}, 0, {{"RegistrationNumber", "2"}}},
    {"FNBeginOpenSession", {}, 0, {}},
    {"OpenSession", {}, 0, {}},
};

// After the sale of kReregistrationSaleSteps.
const TSteps kSaleFiguresSteps = {
    {"FNGetNonClearableSumm", {}, 0, {{"Summ1", "15"}}},
    {"FNGetNonClearableSummEx", {{"CheckType", "1"}}, 0, {{"Summ1", "15"}}},
    {"FNGetDocumentSize", {}, 0, {{"DocumentSize", "*"}}},
    {"FNGetFreeMemoryResource", {}, 0, {{"FN5YearResource", "*"}, {"FNMarkingFillPercentage", "*"}}},
    {"FNGetImplementation", {}, 0, {{"FNImplementation", "*"}}},
};

const std::vector<const TSteps*> kFnTables = {&kLifeRegistrationSteps, &kLifeClosingSteps, &kReregistrationSteps,
                                              &kSaleFiguresSteps};

}  // namespace zel::steps
