// Receipts of each kind with their closings, fractional quantities, the
// subtotal, the copy, corrections and the tag dictionary.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const std::vector<Step> kReceiptSteps = {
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

}  // namespace zel::steps
