// Receipts: opening, items, tag records, closing, cancelling, cash in and
// out, correction receipts.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {
namespace {

// Names of the sixteen payment sums, in order. CloseFields takes all of them and CorrectionFields
// takes the first `sums`, so neither can ask for more than 16.
const char* const kSumm[] = {"Summ1", "Summ2", "Summ3", "Summ4", "Summ5", "Summ6", "Summ7", "Summ8",
                             "Summ9", "Summ10", "Summ11", "Summ12", "Summ13", "Summ14", "Summ15", "Summ16"};
// Names of the twelve tax sums, of which CloseFields takes the first `taxes`.
const char* const kTaxValue[] = {"TaxValue1", "TaxValue2", "TaxValue3", "TaxValue4",  "TaxValue5",  "TaxValue6",
                                 "TaxValue7", "TaxValue8", "TaxValue9", "TaxValue10", "TaxValue11", "TaxValue12"};

// Closing: sixteen payment sums, the rounding, `taxes` tax sums, the tax system and the closing text.
std::vector<TFieldDef> CloseFields(int taxes) {
  // The request has 20 + taxes fields: the password, 16 sums, the rounding, the taxes, the tax
  // system and the text. So CloseFields(10) gives 30 fields and CloseFields(12) gives 32.
  std::vector<TFieldDef> f{kPwd};
  // Summ1..Summ16 in array order; FNCloseCheckEx's description makes Summ1 the cash payment.
  for (const char* s : kSumm) f.push_back(Amount(s));
  // RoundingSumm sits between the payments and the taxes, so every tax field follows it.
  f.push_back(U("RoundingSumm", 1));
  // kTaxValue has 12 entries, so taxes must stay within 0..12.
  for (int i = 0; i < taxes; ++i) f.push_back(Amount(kTaxValue[i]));
  f.push_back(U("TaxType", 1));
  // The closing text is the last request field.
  f.push_back(TxtEnd("StringForPrinting"));
  return f;
}

// The closing answer: change, then document number, fiscal sign and receipt number. FNCloseCheckEx
// spells out the same four fields itself.
std::vector<TFieldDef> CloseAnswer() {
  return {Amount("Change"), U("DocumentNumber", 4), U("FiscalSign", 4), U("ReceiptNumber", 2)};
}

// The correction request is the password, correction type, calculation sign and tax system, then
// Summ1..Summ<sums>. CorrectionFields(12) gives 16 fields and CorrectionFields(16) gives 20.
std::vector<TFieldDef> CorrectionFields(int sums) {
  std::vector<TFieldDef> f{kPwd, U("CorrectionType", 1), U("CalculationSign", 1), U("TaxType", 1)};
  for (int i = 0; i < sums; ++i) f.push_back(Amount(kSumm[i]));
  return f;
}

// Unlike CloseAnswer, this answer puts ReceiptNumber first and has no change.
std::vector<TFieldDef> CorrectionAnswer() {
  return {U("ReceiptNumber", 2), U("DocumentNumber", 4), U("FiscalSign", 4)};
}

}  // namespace

// Appends the receipt rows to c, after what it holds. CancelCheck and SysAdminCancelCheck share
// kCancelCommand and differ only in their one request field: the usual password or the system
// administrator's.
void AddReceiptsRows(TRows& c) {
  // FNCloseCheckEx lists its fields one by one. Its request is what CloseFields(6) would build, 26
  // fields, so a change to CloseFields leaves it as it is. FNOperation's sum, worked: with
  // Summ1Enabled off, Price 10.00 and Quantity 3 give 30.00. With DivisionalQuantity, Price 10.00,
  // Numerator 1 and Denominator 4 give 2.50.
  c.insert(c.end(), {
      {"CancelCheck", kCancelCommand, {kPwd}, {kOp}, "Cancels the open receipt; mode 8 returns to the shift mode"},
      {"SysAdminCancelCheck", kCancelCommand, {U("SysAdminPassword", 4)}, {kOp},
       "Cancels the open receipt with the system administrator password"},
      {"OpenCheck", 0x8D, {kPwd, U("CheckType", 1)}, {kOp},
       "Opens a receipt: 0 sale, 1 purchase, 2 sale return, 3 purchase return; mode 8"},
      {"CashIncome", 0x50, {kPwd, Amount("Summ1")}, {kOp}, "Cash paid in; the shift must be open"},
      {"CashOutcome", 0x51, {kPwd, Amount("Summ1")}, {kOp}, "Cash paid out, no more than the drawer holds"},
      {"CheckSubTotal", 0x89, {kPwd}, {kOp, Amount("Summ1")}, "Total of the open receipt"},
      {"RepeatDocument", 0x8C, {kPwd}, {kOp}, "Prints a copy of the last receipt"},
      {"FNCloseCheckEx3", 0xFF52, CloseFields(10), CloseAnswer(),
       "Closes the receipt as FNCloseCheckEx, with the tax sums of rates 1 to 10"},
      {"FNCloseCheckEx4", 0xFF53, CloseFields(12), CloseAnswer(),
       "Closes the receipt as FNCloseCheckEx, with the tax sums of rates 1 to 12"},
      {"FNOpenCheckCorrection", 0xFF54, {kPwd, U("CheckType", 1)}, {kOp},
       "Opens a correction receipt (0 sale, 1 purchase, 2 sale return, 3 purchase return) built with positions"},
      {"FNBeginCorrectionReceipt", 0xFF55, {kPwd}, {}, "Starts a correction receipt; tags may follow"},
      {"FNBuildCorrectionReceipt", 0xFF56, {kPwd, Amount("Summ1"), U("CheckType", 1)}, CorrectionAnswer(),
       "Builds a correction receipt of Summ1 in cash (CheckType 1 sale, 3 purchase)"},
      {"FNBuildCorrectionReceipt2", 0xFF57, CorrectionFields(12), CorrectionAnswer(),
       "Builds a correction receipt: Summ1 total, Summ2-6 by payment, Summ7-12 by tax"},
      {"FNBuildCorrectionReceipt3", 0xFF58, CorrectionFields(16), CorrectionAnswer(),
       "Builds a correction receipt: Summ1 total, Summ2-6 by payment, Summ7-16 by tax"},
      {"FNGetTagDescription", 0xFF59, {kPwd, U("TagNumber", 2)},
       {U("TagType", 1), U("TagValueLength", 2), TxtEnd("TagDescription")},
       "Type, largest length and name of a tag"},
      {"FNSendTLV", 0xFF0C, {kPwd, Raw("TLVData")}, {}, "Adds tag records to the open document"},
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
      {"FNSendTLVOperation", 0xFF4D, {kPwd, Raw("TLVData")}, {}, "Adds tag records to the current item"},
  });
}

}  // namespace zel::rows
