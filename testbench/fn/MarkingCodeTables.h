#pragma once
// Code tables of marking-code work (checks by the fiscal storage, the goods
// tracking server's answer, notifications, the marking scanner) and the
// decoders that turn the driver's values into the texts the pages show. All
// texts are message ids, translated when looked up.
#include <cstdint>
#include <span>
#include <string>

#include "fiscal/FNCodeTables.h"

namespace zel {

// Kinds of marking code with their list names (MarkingType).
extern const std::span<const TCodeText> kMarkingTypes;
// The kinds the FFD 1.05 product-code page offers, in its order, and the
// hint it shows for each.
extern const std::span<const TCodeText> kProductCodeKinds;
extern const std::span<const TCodeText> kProductCodeHints;
// Planned item statuses (ItemStatus = index + 1).
extern const std::span<const char* const> kItemStatuses;
// Measure units of a position: kMeasureUnits of testbench/fn/ReceiptCodes.h.

std::string CheckItemLocalResultToStr(std::int64_t v);  // one or two lines
std::string CheckItemLocalErrorToStr(std::int64_t v);
std::string MarkingTypeToStr2(std::int64_t v);
std::string KMServerErrorCodeToStr(std::int64_t v);
std::string KMServerCheckingStatusToStr(std::int64_t v);  // five lines
std::string ReasonErrorToStr(std::int64_t v);
std::string MarkingTypeToStr(std::int64_t type, std::int64_t typeEx);
std::string MarkingTypeexToStr(std::int64_t v);
std::string MessageStateToStr(std::int64_t v);
std::string MCCheckStatusToStr(std::int64_t v);
std::string MCNotificationStatusToStr(std::int64_t v);
std::string MCStorageSizeToStr(std::int64_t v);
std::string ProductCodeHint(std::int64_t kind);

}  // namespace zel
