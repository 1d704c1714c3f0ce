#pragma once
// Code tables of a receipt (tax rates, tax systems, payment methods, subjects
// of settlement, measure units; shared by the receipt and marking pages), the
// two numberings of a receipt's kind and the telephone lists of agent tags.
// Texts are message ids.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/FNCodeTables.h"

namespace zel {

extern const std::span<const TCodeText> kReceiptTaxRates;       // Tax1 1..12
extern const std::span<const TCodeText> kReceiptTaxSystems;     // TaxType bits: 1, 2, 4, 16, 32
extern const std::span<const TCodeText> kPaymentMethods;        // PaymentTypeSign 1..7
extern const std::span<const TCodeText> kPaymentItems;          // PaymentItemSign; 28 and 29 absent
extern const std::span<const TCodeText> kMeasureUnits;          // MeasureUnit
extern const std::span<const TCodeText> kCustomerDocumentTypes;  // 1245: identity document kinds
extern const std::span<const TCodeText> kReceiptKinds;          // "Приход", "Возврат прихода", "Расход", "Возврат расхода"

// The receipt kind list's item as OpenCheck's CheckType (0 sale, 2 sale
// return, 1 purchase, 3 purchase return) and as a position's settlement sign (index + 1).
int GetCheckType(int kindIndex);
int PositionCheckType(int kindIndex);

// A list of telephone numbers: split at commas, each item trimmed, empty items skipped.
std::vector<std::string> SplitPhoneList(std::string_view text);

}  // namespace zel
