// Receipts: the fiscal life's receipt with its tags, the cash drawer's money
// and receipts opened and cancelled (between the registration and the closing
// of FnSteps.cpp, and before the documents of FnDocumentsSteps.cpp); the
// re-registration's sale; receipts of each kind with their closings,
// fractional quantities, the subtotal, the copy, corrections and the tag
// dictionary; tag records sent on their own.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const TSteps kLifeReceiptSteps = {
    {"FNOperation",
     {{"CheckType", "1"}, {"Price", "100.50"}, {"Quantity", "2"}, {"Summ1Enabled", "0"}, {"StringForPrinting", "Товар"}},
     0, {}},
    {"FNBeginSTLVTag", {{"TagID", "0"}, {"TagNumber", "1223"}}, 0, {}},
    {"FNAddTag", {{"TagNumber", "1005"}, {"TagType", "7"}, {"TagValueStr", "Агент"}}, 0, {}},
    {"FNSendSTLVTagOperation", {{"TagNumber", "1223"}}, 0, {}},
    {"FNSendTagOperation", {{"TagNumber", "1222"}, {"TagType", "0"}, {"TagValueInt", "4"}}, 0, {}},
    {"FNSendTLVOperation", {{"TLVData", "A7 04 01 00 58"}}, 0, {{"@PendingTag:1191", "X"}}},
    {"FNSendTLVOperation", {{"TLVData", "A7 04 05 00 58"}}, 9, {}},  // cut record
    {"FNSendTLV", {{"TLVData", "A8 04 02 00 41 42"}}, 0, {{"@PendingTag:1192", "AB"}}},
    {"FNSendTLV", {{"TLVData", ""}}, 9, {}},
    {"FNSendSenderEmail", {{"EmailAddress", "shop@example.ru"}}, 0, {{"@PendingTag:1117", "shop@example.ru"}}},
    // A structure for the whole document: 1084 {1085 = "N", 1086 = "V"}.
    {"FNBeginSTLVTag", {{"TagID", "0"}, {"TagNumber", "1084"}}, 0, {}},
    {"FNAddTag", {{"TagNumber", "1085"}, {"TagType", "7"}, {"TagValueStr", "N"}}, 0, {}},
    {"FNAddTag", {{"TagNumber", "1086"}, {"TagValueStr", "V"}}, 0, {}},
    {"FNSendSTLVTag", {{"TagNumber", "1084"}}, 0, {{"@PendingTagHex:1084", "3D 04 01 00 4E 3E 04 01 00 56"}}},
    {"FNSendSTLVTag", {}, -6, {}},  // already sent
    {"FNCloseCheckEx", {{"Summ1", "100"}}, 51, {}},  // not paid in full
    {"FNCloseCheckEx", {{"Summ1", "500"}, {"StringForPrinting", ""}}, 0,
     {{"Change", "299"}, {"ReceiptNumber", "1"}, {"FiscalSignAsString", "*"}, {"@DocumentTag:1117", "shop@example.ru"},
      {"@DocumentTag:1191", "X"}, {"@DocumentTagHex:1084", "3D 04 01 00 4E 3E 04 01 00 56"}}},
    {"CashIncome", {{"Summ1", "150.25"}}, 0, {}},
    {"CashOutcome", {{"Summ1", "1000"}}, 51, {}},  // more than the drawer holds
    {"CashOutcome", {{"Summ1", "50.25"}}, 0, {}},
    {"OpenCheck", {{"CheckType", "0"}}, 0, {}},
    {"GetECRStatus", {}, 0, {{"ECRMode", "8"}}},
    {"OpenCheck", {}, 74, {}},
    {"CancelCheck", {}, 0, {}},
    {"CancelCheck", {}, 85, {}},
    {"OpenCheck", {}, 0, {}},
    {"SysAdminCancelCheck", {}, 0, {}},
    {"OpenCheck", {}, 0, {}},
    {"ResetECR", {}, 0, {}},
    {"GetECRStatus", {}, 0, {{"ECRMode", "2"}}},
};

// After the re-registration of FnSteps.cpp: a sale of 1.5 with the buyer's
// e-mail and a user requisite.
const TSteps kReregistrationSaleSteps = {
    {"FNOperation", {{"CheckType", "1"}, {"Price", "10"}, {"Quantity", "1.5"}, {"StringForPrinting", "Вода"}}, 0, {}},
    {"FNSendCustomerEmail", {{"CustomerEmail", "buyer@example.ru"}}, 0, {}},
    {"FNSendUserAttribute", {{"UserAttributeName", "Заказ"}, {"UserAttributeValue", "42"}}, 0, {}},
    {"FNCloseCheckEx", {{"Summ1", "15"}}, 0, {{"Change", "0"}}},
};

const TSteps kReceiptSteps = {
    {"FNBeginRegistrationReport", {{"ReportTypeInt", "0"}}, 0, {}},
    {"FNBuildRegistrationReport",
     {{"INN", "7707083893"}, {"KKTRegistrationNumber", "0000000001012345"}, {"TaxType", "1"}, {"WorkMode", "0"}},
     0, {}},
    {"OpenSession", {}, 0, {}},
    {"CashIncome", {{"Summ1", "1000"}}, 0, {}},
    {"RepeatDocument", {}, 8, {}},  // nothing to copy yet
    // a purchase: opened as 1, its positions carry the sign 3
    {"OpenCheck", {{"CheckType", "1"}}, 0, {}},
    {"FNOperation",
     {{"CheckType", "3"}, {"Price", "100"}, {"Quantity", "1"}, {"Tax1", "1"}, {"DivisionalQuantity", "1"},
      {"Numerator", "1"}, {"Denominator", "3"}, {"StringForPrinting", "Треть"}},
     0, {{"@Tape", "1/3 X 100.00 = 33.33"}}},
    {"FNOperation", {{"Numerator", "x"}}, -6, {}},
    {"FNOperation", {{"DivisionalQuantity", "0"}, {"Numerator", ""}, {"Quantity", "2"}}, 0, {}},
    {"CheckSubTotal", {}, 0, {{"Summ1", "233.33"}}},
    {"FNCloseCheckEx3", {{"Summ1", "250"}, {"TaxValue7", "1.5"}, {"StringForPrinting", ""}}, 0,
     {{"Change", "16.67"}, {"ReceiptNumber", "1"}, {"FiscalSignAsString", "*"}}},
    {"FNCloseCheckEx4", {{"Summ1", "1"}}, 85, {}},  // no receipt open
    {"WaitForCheckClose", {}, 0, {}},
    {"RepeatDocument", {}, 0, {}},
    // a sale closed with v4
    {"FNOperation", {{"CheckType", "1"}, {"Price", "10"}, {"Quantity", "1"}}, 0, {}},
    {"FNCloseCheckEx4", {{"Summ1", "0"}, {"Summ2", "10"}, {"TaxValue12", "0.5"}}, 0,
     {{"Change", "0"}, {"ReceiptNumber", "2"}}},
    // corrections
    {"FNOpenCheckCorrection", {{"CheckType", "0"}}, 0, {}},
    {"FNOperation", {{"CheckType", "1"}, {"Price", "5"}}, 0, {}},
    {"FNCloseCheckEx", {{"Summ1", "5"}, {"Summ2", "0"}}, 0, {{"ReceiptNumber", "3"}}},
    {"FNBuildCorrectionReceipt", {{"Summ1", "7"}, {"CheckType", "1"}}, 0, {{"ReceiptNumber", "4"}}},
    {"FNBeginCorrectionReceipt", {}, 0, {}},
    {"FNSendTag", {{"TagNumber", "1179"}, {"TagType", "7"}, {"TagValueStr", "П-1"}}, 0, {}},
    {"FNBuildCorrectionReceipt2",
     {{"CorrectionType", "1"}, {"CalculationSign", "1"}, {"TaxType", "1"}, {"Summ1", "12"}, {"Summ2", "12"}}, 0,
     {{"ReceiptNumber", "5"}, {"@DocumentTag:1179", "\xcf-1"}}},
    {"FNBuildCorrectionReceipt3", {{"CalculationSign", "1"}, {"Summ1", "3"}, {"Summ2", "0"}, {"Summ16", "0.2"}}, 0,
     {{"ReceiptNumber", "6"}, {"DocumentNumber", "*"}}},
    {"FNGetNonClearableSummEx", {{"CheckType", "5"}}, 0, {{"Summ1", "27"}}},
    {"FNGetTagDescription", {{"TagNumber", "1082"}}, 0,
     {{"TagType", "3"}, {"TagValueLength", "6"}, {"TagDescription", "сумма по чеку безналичными"}}},
    {"FNGetTagDescription", {{"TagNumber", "1"}}, 8, {}},
};

const TSteps kTagSteps = {
    {"FNBeginOpenSession", {}, 5, {}},  // not registered yet: wrong life phase
    {"FNBeginRegistrationReport", {{"ReportTypeInt", "0"}}, 0, {}},
    {"FNSendTag", {{"TagNumber", "1048"}, {"TagType", "7"}, {"TagValueStr", "ООО Тест"}}, 0, {}},
    {"FNSendTag", {{"TagNumber", "1057"}, {"TagType", "0"}, {"TagValueInt", "300"}}, -6, {}},
    {"FNSendTag", {{"TagType", "12"}}, -6, {}},
    {"FNCancelDocument", {}, 0, {}},
};

const std::vector<const TSteps*> kReceiptsTables = {&kLifeReceiptSteps, &kReregistrationSaleSteps, &kReceiptSteps,
                                                    &kTagSteps};

}  // namespace zel::steps
