#pragma once
// Short names of fiscal documents for the document list.
#include <cstdint>
#include <string>

namespace zel {

// The kind of document; receipts and their corrections (3, 4, 31, 41) add
// the operation, shift reports (2, 5) " №" and the shift number.
std::string FNDocumentTypeToStr(std::int64_t docType, std::int64_t checkType, std::int64_t sessionNumber);
// Receipts and their corrections carry a sum.
bool DocumentHasSum(std::int64_t docType);

}  // namespace zel
