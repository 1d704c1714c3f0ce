// The fiscal storage: life phases, registration, shifts and figures.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

namespace {

// FNGetFiscalizationResult and FNGetFiscalizationResultByNumber share this list so their answers
// decode with the same layout; each row gets a fresh vector.
std::vector<TFieldDef> FiscalizationAnswer() {
  // The fixed fields add up to 3 + 3 + 12 + 20 + 1 + 1 + 1 + 4 + 4 + 12 + 1 + 4 = 66 bytes, so a
  // shorter answer fails to decode, and shorter texts are zero padded to their widths.
  return {D("Date"), T("Time"), Txt("INN", 12), Txt("KKTRegistrationNumber", 20), U("TaxType", 1),
          U("WorkMode", 1), U("RegistrationReasonCode", 1), U("DocumentNumber", 4), U("FiscalSign", 4),
          Txt("INNOFD", 12), U("WorkModeEx", 1), U("RegistrationReasonCodeEx", 4)};
}

}  // namespace

// Every code here except OpenSession's one-byte 0xE0 has 0xFF as its high byte. Registration, the
// settlement-state report and shift opening each come as a begin row with no answer fields, then a
// row whose answer carries the document number and fiscal sign.
void AddFnRows(TRows& c) {
  // Sizes worked from the codecs: FNGetStatus answers five one-byte fields, a 3-byte date, a
  // 3-byte time, a 16-byte serial and a 4-byte number, 31 bytes in all. FNGetFreeMemoryResource
  // answers 4 + 4 + 5 = 13 bytes; its Variant is a type byte and a signed 4-byte value, so it can
  // hold -1. FNGetNonClearableSummEx answers 16 five-byte amounts, 80 bytes, each at most 2^40 − 1
  // kopecks. FNBuildRegistrationReport's request is 4 + 12 + 20 + 1 + 1 = 38 bytes, and the
  // re-registration request adds the reason byte, making 39.
  c.insert(c.end(), {
      {"OpenSession", 0xE0, {kPwd}, {kOp, U("SessionNumber", 2), U("DocumentNumber", 4), U("FiscalSign", 4)},
       "Opens a shift with the shift-opening report"},
      {"FNGetStatus", 0xFF01, {kPwd},
       {U("FNLifeState", 1), U("FNCurrentDocument", 1), U("FNDocumentData", 1), U("FNSessionState", 1),
        U("FNWarningFlags", 1), D("Date"), T("Time"), Txt("SerialNumber", 16), U("DocumentNumber", 4)},
       "FN life phase, open document, shift, warnings, last document date and number, FN serial"},
      {"FNGetSerial", 0xFF02, {kPwd}, {Txt("SerialNumber", 16)}, "FN serial number"},
      {"FNGetExpirationTime", 0xFF03, {kPwd}, {D("Date"), U("FreeRegistration", 1), U("RegistrationNumber", 1)},
       "FN expiry date, registrations left and made"},
      {"FNGetVersion", 0xFF04, {kPwd}, {Txt("FNSoftVersion", 16), U("FNSoftType", 1)},
       "FN firmware version, 0 debug or 1 serial firmware"},
      {"FNCloseFiscalMode", 0xFF06, {kPwd}, {U("DocumentNumber", 4), U("FiscalSign", 4)},
       "Closes the fiscal mode of the FN"},
      {"FNResetState", 0xFF07, {kPwd, U("RequestType", 1)}, {}, "Resets the FN (debug FN only)"},
      {"FNCancelDocument", 0xFF08, {kPwd}, {}, "Cancels the FN document being built"},
      {"FNGetFiscalizationResult", 0xFF09, {kPwd}, FiscalizationAnswer(), "Last registration"},
      {"FNGetFiscalizationResultByNumber", 0xFF0A, {kPwd, U("RegistrationNumber", 1)}, FiscalizationAnswer(),
       "Registration number n (1 = first); 8 when there is none"},
      {"FNGetOSUSupportStatus", 0xFF0F, {kPwd}, {U("FNOSUSupportStatus", 1)},
       "0 OSU supported and not active, 1 active, 255 not supported"},
      {"FNBuildReregistrationReport", 0xFF34,
       {kPwd, Txt("INN", 12), Txt("KKTRegistrationNumber", 20), U("TaxType", 1), U("WorkMode", 1),
        U("RegistrationReasonCode", 1)},
       {U("DocumentNumber", 4), U("FiscalSign", 4)}, "Builds the re-registration report"},
      {"FNBuildRegistrationReport", 0xFF35,
       {kPwd, Txt("INN", 12), Txt("KKTRegistrationNumber", 20), U("TaxType", 1), U("WorkMode", 1)},
       {U("DocumentNumber", 4), U("FiscalSign", 4)}, "Builds the registration report"},
      {"FNBeginRegistrationReport", 0xFF36, {kPwd, U("ReportTypeInt", 1)}, {},
       "Starts a registration (0) or re-registration (1 with, 2 without FN replacement)"},
      {"FNBeginCalculationStateReport", 0xFF37, {kPwd}, {}, "Starts the settlement-state report"},
      {"FNBuildCalculationStateReport", 0xFF38, {kPwd},
       {U("DocumentNumber", 4), U("FiscalSign", 4), U("DocumentCount", 4), D("Date"), T("Time")},
       "Builds the settlement-state report: unconfirmed documents and the oldest one's date"},
      {"FNCountersSync", 0xFF3A, {kPwd}, {}, "Brings the register's counters in line with the FN"},
      {"FNBeginCloseFiscalMode", 0xFF3D, {kPwd}, {}, "Starts closing the fiscal mode"},
      {"FNGetCurrentSessionParams", 0xFF40, {kPwd},
       {U("FNSessionState", 1), U("SessionNumber", 2), U("ReceiptNumber", 2)}, "FN shift state, number, receipts"},
      {"FNBeginOpenSession", 0xFF41, {kPwd}, {}, "Starts opening a shift"},
      {"FNBeginCloseSession", 0xFF42, {kPwd}, {}, "Starts closing a shift"},
      {"FNGetDocumentSize", 0xFF47, {kPwd}, {U("DocumentSize", 4), U("NotificationSize", 4)},
       "Size of the last fiscal document and of its notification, bytes"},
      {"FNGetFreeMemoryResource", 0xFF48, {kPwd},
       {U("FN5YearResource", 4), U("FN30DayResource", 4), Var("FNMarkingFillPercentage")},
       "Free space: documents for 5 years, for 30 days, marking-code storage fill in % (-1 without one)"},
      {"FNGetImplementation", 0xFF49, {kPwd}, {TxtEnd("FNImplementation")}, "FN model and make"},
      {"FNGetNonClearableSumm", 0xFF4A, {kPwd},
       {Amount("Summ1"), Amount("Summ2"), Amount("Summ3"), Amount("Summ4")},
       "Non-resettable totals of sales, sale returns, purchases, purchase returns"},
      {"FNGetNonClearableSummEx", 0xFF4B, {kPwd, U("CheckType", 1)},
       {Amount("Summ1"), Amount("Summ2"), Amount("Summ3"), Amount("Summ4"), Amount("Summ5"), Amount("Summ6"),
        Amount("Summ7"), Amount("Summ8"), Amount("Summ9"), Amount("Summ10"), Amount("Summ11"), Amount("Summ12"),
        Amount("Summ13"), Amount("Summ14"), Amount("Summ15"), Amount("Summ16")},
       "Non-resettable totals of one operation kind (1-4, 5 corrections) by payment and tax"},
  });
}

}  // namespace zel::rows
