#pragma once
// Small shared pieces of the receipt model: the two numberings of a receipt's
// kind, the FN's code of a correction in preparation, and printed lines.
#include <string>
#include <vector>

#include "emulator/model/receipts/ReceiptData.h"

namespace zel::emu {

// FNCurrentDocument code of a correction receipt in preparation.
inline constexpr int kCorrectionDocument = 20;
// FN document type of a correction receipt.
inline constexpr int kCorrectionReceiptDocument = 31;

// Settlement sign (1 sale, 2 sale return, 3 purchase, 4 purchase return) and
// CheckType of OpenCheck (0 sale, 1 purchase, 2 sale return, 3 purchase return).
int ReceiptTypeOfSign(int sign);
int SignOfReceiptType(int type);

// The register's rates 0 % and without VAT: no tax is due, the receipt states the sums sold at them.
inline constexpr int kZeroVatRate = 3, kNoVatRate = 4;
// A position's rate 1..12; one sold without a rate counts as without VAT.
int RateOf(const TPosition& p);
// Whether a position is at `rate`, and what the positions at it sum to.
bool RateUsed(const TReceiptContent& c, int rate);
std::int64_t PositionsSumAt(const TReceiptContent& c, int rate);

std::string Money(std::int64_t kopecks);                    // "12.50", "-0.05"
std::vector<std::string> PositionLines(const TPosition& p);  // name, then quantity x price = sum

}  // namespace zel::emu
