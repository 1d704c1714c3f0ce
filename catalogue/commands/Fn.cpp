// The fiscal storage: life phases, registration, documents, items and payments, figures.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

namespace {

std::vector<TFieldDef> FiscalizationAnswer() {
  return {D("Date"), T("Time"), Txt("INN", 12), Txt("KKTRegistrationNumber", 20), U("TaxType", 1),
          U("WorkMode", 1), U("RegistrationReasonCode", 1), U("DocumentNumber", 4), U("FiscalSign", 4),
          Txt("INNOFD", 12), U("WorkModeEx", 1), U("RegistrationReasonCodeEx", 4)};
}

}  // namespace

void AddFnRows(TRows& c) {
  c.insert(c.end(), {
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
      {"FNFindDocument", 0xFF0B, {kPwd, U("DocumentNumber", 4)},
       {U("DocumentType", 1), U("OFDTicketReceived", 1), D("Date"), T("Time"), U("DocumentNumber", 4),
        U("FiscalSign", 4), Txt("INN", 12), Txt("INNOFD", 12), Txt("KKTRegistrationNumber", 20), U("TaxType", 1),
        U("WorkMode", 1), U("WorkModeEx", 1), U("SessionNumber", 2), U("OperationType", 1), Amount("Summ1"),
        U("RegistrationReasonCode", 1), U("RegistrationReasonCodeEx", 4), U("DocumentCount", 4), D("Date2"),
        T("Time2")},
       "A fiscal document by number with the fields of its type (others 0); 8 when there is none"},
      {"FNSendTLV", 0xFF0C, {kPwd, Raw("TLVData")}, {}, "Adds tag records to the open document"},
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
      {"FNGetInfoExchangeStatus", 0xFF39, {kPwd},
       {U("InfoExchangeStatus", 1), U("MessageState", 1), U("MessageCount", 2), U("DocumentNumber", 4), D("Date"),
        T("Time")},
       "OFD exchange: status bits, read state, queued messages, first queued document and its date"},
      {"FNCountersSync", 0xFF3A, {kPwd}, {}, "Brings the register's counters in line with the FN"},
      {"FNBeginCloseFiscalMode", 0xFF3D, {kPwd}, {}, "Starts closing the fiscal mode"},
      {"FNGetCurrentSessionParams", 0xFF40, {kPwd},
       {U("FNSessionState", 1), U("SessionNumber", 2), U("ReceiptNumber", 2)}, "FN shift state, number, receipts"},
      {"FNCloseCheckEx", 0xFF45,
       {kPwd, Amount("Summ1"), Amount("Summ2"), Amount("Summ3"), Amount("Summ4"), Amount("Summ5"), Amount("Summ6"),
        Amount("Summ7"), Amount("Summ8"), Amount("Summ9"), Amount("Summ10"), Amount("Summ11"), Amount("Summ12"),
        Amount("Summ13"), Amount("Summ14"), Amount("Summ15"), Amount("Summ16"), U("RoundingSumm", 1),
        Amount("TaxValue1"), Amount("TaxValue2"), Amount("TaxValue3"), Amount("TaxValue4"), Amount("TaxValue5"),
        Amount("TaxValue6"), U("TaxType", 1), TxtEnd("StringForPrinting")},
       {Amount("Change"), U("DocumentNumber", 4), U("FiscalSign", 4), U("ReceiptNumber", 2)},
       "Closes the receipt with payments Summ1 (cash) .. Summ16; change is given in cash; 51 when underpaid"},
      {"FNOperation", 0xFF46,
       {kPwd, U("CheckType", 1), Amount("Price"), Milli("Quantity", 5), U("Summ1Enabled", 1), Amount("Summ1"),
        U("TaxValueEnabled", 1), Amount("TaxValue"), U("Tax1", 1), U("Department", 1), U("PaymentTypeSign", 1),
        U("PaymentItemSign", 1), U("MeasureUnit", 1), U("DivisionalQuantity", 1), U("Numerator", 4),
        U("Denominator", 4), TxtEnd("StringForPrinting")},
       {},
       "Adds an item (1 sale, 2 sale return, 3 purchase, 4 purchase return), opening the receipt when none is "
       "open; the sum is Summ1 when Summ1Enabled, else Price x Quantity, or Price x Numerator / Denominator "
       "with DivisionalQuantity"},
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
      {"FNGetUnconfirmedDocCount", 0xFF4C, {kPwd}, {U("DocumentCount", 4)},
       "Documents the OFD has not confirmed yet"},
      {"FNSendTLVOperation", 0xFF4D, {kPwd, Raw("TLVData")}, {}, "Adds tag records to the current item"},
  });
}

}  // namespace zel::rows
