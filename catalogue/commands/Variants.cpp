// Registers without a fiscal storage, and tax units: the fiscal memory, the
// tax inspector's reports, the EKLZ, the Belarus (SKNO) and Tajikistan
// commands. Commands marked "tax" take the tax inspector's password.
#include <algorithm>
#include <string_view>

#include "catalogue/commands/CommandRows.h"

namespace zel {

// Exact, case-sensitive match of the method name against a fixed list; any other name, the empty
// one included, gives false.
bool TakesTaxPassword(const std::string& method) {
  // The list matches, one for one, the rows below whose description starts with "tax:"; a new tax
  // command needs an entry both here and in its row text.
  static constexpr std::string_view kTax[] = {
      "Fiscalization", "FiscalizationWithLongRNM", "GetFiscalizationParameters", "GetRangeDatesAndSessions",
      "FiscalReportForDatesRange", "FiscalReportForSessionRange", "GetShortReportInDatesRange",
      "GetShortReportInSessionRange", "PrintOperationalTaxReport", "ReadEKLZActivizationParams",
  };
  // Linear search over the ten names; each comparison views the std::string argument as a
  // string_view rather than building a new string.
  return std::find(std::begin(kTax), std::end(kTax), method) != std::end(kTax);
}

// Names the request field that carries the tax inspector's password for method: NewPasswordTI for
// the two registration commands, Password for the other tax commands, and nullptr for every
// command without one, which the caller must test before use.
const char* TaxPasswordInForce(const std::string& method) {
  // This test must come before TakesTaxPassword, because both registration names are in its list
  // and would otherwise yield Password; for them the Fiscalization row calls Password the current
  // password and NewPasswordTI the new one.
  if (method == "Fiscalization" || method == "FiscalizationWithLongRNM") return "NewPasswordTI";
  return TakesTaxPassword(method) ? "Password" : nullptr;
}

}  // namespace zel

namespace zel::rows {

namespace {
// Answer layout shared by GetRangeDatesAndSessions and both fiscal reports: the first and last
// shift dates, then their numbers.
const TFieldDef kRangeAnswer[] = {D("FirstSessionDate"), D("LastSessionDate"), U("FirstSessionNumber", 2),
                                  U("LastSessionNumber", 2)};
// Copies the array into a new vector on each call, so a row or RangeAndSums can own and extend it
// without touching kRangeAnswer.
std::vector<TFieldDef> RangeAnswer() { return {std::begin(kRangeAnswer), std::end(kRangeAnswer)}; }
// The short-report answer: the four range fields first, then four amounts, eight fields in this
// order.
std::vector<TFieldDef> RangeAndSums() {
  auto f = RangeAnswer();
  // Same names and order as the answer of GetFMRecordsSum.
  for (const char* s : {"Summ1", "Summ2", "Summ3", "Summ4"}) f.push_back(Amount(s));
  return f;
}
}  // namespace

// Appends the rows for registers without a fiscal storage and for tax units to c, in two runs of
// codes, 0x61 to 0x6F and 0x99 to 0x9F.
void AddVariantsRows(TRows& c) {
  // Every row here starts its request with kPwd. Fiscalization and FiscalizationWithLongRNM share
  // request and answer layouts and differ only in code, 0x65 against 0x6B, and in description; the
  // shared helpers keep the first four answer fields of 0x64, 0x66, 0x67, 0x9D and 0x9E identical.
  c.insert(c.end(), {
      // fiscal memory and the tax inspector (registers without a fiscal storage)
      {"InitFM", 0x61, {kPwd}, {}, "Initializes an empty fiscal memory; 115 once it holds records"},
      {"GetFMRecordsSum", 0x62, {kPwd, U("TypeOfSumOfEntriesFM", 1)},
       {Amount("Summ1"), Amount("Summ2"), Amount("Summ3"), Amount("Summ4")},
       "Sums of the shift totals in the fiscal memory (sales, purchases, sale returns, purchase returns); "
       "type 0 all records, 1 since the last registration"},
      {"GetLastFMRecordDate", 0x63, {kPwd},
       {U("TypeOfLastEntryFM", 1), U("TypeOfLastEntryFMEx", 1), D("Date")},
       "Type (0 registration, 1 shift total; Ex 2 EKLZ activation) and date of the last fiscal memory record"},
      {"GetRangeDatesAndSessions", 0x64, {kPwd}, RangeAnswer(),
       "tax: first and last shift totals in the fiscal memory, dates and numbers"},
      {"Fiscalization", 0x65, {kPwd, U("NewPasswordTI", 4), Txt("RNM", 20), Txt("INN", 12)},
       {U("RegistrationNumber", 1), U("FreeRegistration", 1), U("SessionNumber", 2), D("Date")},
       "tax: registers the register (Password is the current tax inspector's password, NewPasswordTI the new one); "
       "answers the registration number, the registrations left, the last shift and the date"},
      {"FiscalReportForDatesRange", 0x66,
       {kPwd, U("ReportType", 1), D("FirstSessionDate"), D("LastSessionDate")}, RangeAnswer(),
       "tax: prints the fiscal report of the shifts closed between the dates (ReportType 0 short, 1 full); "
       "answers the range printed"},
      {"FiscalReportForSessionRange", 0x67,
       {kPwd, U("ReportType", 1), U("FirstSessionNumber", 2), U("LastSessionNumber", 2)}, RangeAnswer(),
       "tax: prints the fiscal report of the shifts in the number range; answers the range printed"},
      {"InterruptFullReport", 0x68, {kPwd}, {}, "Stops a full report being printed"},
      {"GetFiscalizationParameters", 0x69, {kPwd, U("RegistrationNumber", 1)},
       {U("NewPasswordTI", 4), Txt("RNM", 20), Txt("INN", 12), U("SessionNumber", 2), D("Date"), TxtEnd("KSAInfo")},
       "tax: requisites of registration RegistrationNumber: tax password (SKNO number on Belarus models), "
       "RNM, INN, the shift before it, its date and the model"},
      {"CheckFM", 0x6A, {kPwd, U("CheckingType", 1)}, {U("RecordCount", 2)},
       "Checks the fiscal memory: 0 all records, 1 registrations, 2 shift totals; answers the records checked"},
      {"FiscalizationWithLongRNM", 0x6B, {kPwd, U("NewPasswordTI", 4), Txt("RNM", 20), Txt("INN", 12)},
       {U("RegistrationNumber", 1), U("FreeRegistration", 1), U("SessionNumber", 2), D("Date")},
       "tax: registration with an RNM of up to 20 digits (Belarus models)"},
      {"GetLongSerialNumberAndLongRNM", 0x6C, {kPwd}, {Txt("SerialNumber", 20), TxtEnd("RNM")},
       "Long serial number and RNM (Belarus models)"},
      {"SetLongSerialNumber", 0x6D, {kPwd, TxtEnd("SerialNumber")}, {},
       "Writes a serial number of up to 20 digits once (Belarus models)"},
      {"WriteRNMTj", 0x6E, {kPwd, TxtEnd("RNM")}, {}, "Writes the RNM (Tajikistan models)"},
      {"ReadRNMTj", 0x6F, {kPwd}, {TxtEnd("RNM")}, "Reads the RNM (Tajikistan models)"},
      // EKLZ; the SKNO of Belarus models answers the three code reports
      {"GetEKLZCode1Report", 0x99, {kPwd}, {U("SKNOError", 1), U("SKNOStatus", 2)},
       "Error code and status word of the EKLZ (the SKNO on Belarus models)"},
      {"GetEKLZCode2Report", 0x9A, {kPwd}, {D("Date"), T("Time"), U("SKNOStatus", 2)},
       "Date and time of the EKLZ (the SKNO) and its status word"},
      {"GetEKLZCode3Report", 0x9B, {kPwd}, {U("SKNOStatus", 2), Raw("SKNOIdentifier")},
       "Status word and unique identifier of the EKLZ (the SKNO)"},
      {"ReadEKLZActivizationParams", 0x9C, {kPwd, U("RegistrationNumber", 1)},
       {D("Date"), U("SessionNumber", 2), U("EKLZNumber", 5)},
       "tax: date, shift and EKLZ number of the activation at registration RegistrationNumber"},
      {"GetShortReportInDatesRange", 0x9D, {kPwd, D("FirstSessionDate"), D("LastSessionDate")}, RangeAndSums(),
       "tax: sums of the shift totals closed between the dates, and the range found"},
      {"GetShortReportInSessionRange", 0x9E, {kPwd, U("FirstSessionNumber", 2), U("LastSessionNumber", 2)},
       RangeAndSums(), "tax: sums of the shift totals in the number range, and the range found"},
      {"PrintOperationalTaxReport", 0x9F, {kPwd}, {}, "tax: prints the operational report of the open shift"},
  });
}

}  // namespace zel::rows
