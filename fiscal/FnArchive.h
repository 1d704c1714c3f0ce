#pragma once
// The FN archive export: the documents read from the storage one by one,
// written as a binary .crpt file or as a .txt text (docs/fn-archive.md).
#include <cstdint>
#include <string>
#include <vector>

#include "common/Bytes.h"

namespace zel {

namespace fnarc {
inline constexpr char kMagic[4] = {'Z', 'F', 'N', 'A'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kVersionAt = 4, kFlags = 6, kFNSerial = 8, kFNSerialSize = 16;
inline constexpr std::size_t kFirst = 24, kLast = 28, kCount = 32, kBodySize = 36, kCRC = 40;
inline constexpr std::size_t kHeaderSize = 44;
inline constexpr std::uint16_t kFlagMarkingOnly = 1;
// An item: number (4), type (2), OFD ticket received (1), reserved (1), TLV length (4), the TLV records.
inline constexpr std::size_t kItemHeaderSize = 12;
inline constexpr int kProductCodeTag = 1162;     // up to FFD 1.1
inline constexpr int kProductCodeSetTag = 1163;  // FFD 1.2
}  // namespace fnarc

// The proposed file name "Arc_<FN number, 16 digits>_<first, 2 digits at least>_<last>".
// Throws std::invalid_argument when the trimmed FN number is not a number.
std::string FnArchiveDefaultName(const std::string& fnSerial, std::int64_t first, std::int64_t last);

enum class EFnArchiveType { Crpt = 0, Text = 1 };

struct TFnArchiveItem {
  std::uint32_t Number = 0;
  int Type = 0;              // DocumentType
  bool TicketReceived = false;
  std::vector<Bytes> Records;  // the document's top-level TLV records, in order
};

// True for receipts and correction receipts (types 3, 4, 31, 41) that carry
// a product code (tag 1162, or 1163 in FFD 1.2) at their top level or inside a structure.
bool IsMarkingReceipt(const TFnArchiveItem& item);

class TFnArchive {
 public:
  // Forgets every item (a new read begins).
  void Clear() { FItems.clear(); }
  void Add(TFnArchiveItem item) { FItems.push_back(std::move(item)); }
  const std::vector<TFnArchiveItem>& Items() const { return FItems; }

  // The items a file holds: all, or with markingOnly the marking receipts.
  std::vector<TFnArchiveItem> Selected(bool markingOnly) const;
  // The file's bytes. fnSerial longer than 16 characters is cut.
  Bytes BuildCrpt(const std::string& fnSerial, bool markingOnly) const;
  // The text file: a heading, then per document its text with tag numbers and its records in hex.
  std::string BuildText(const std::string& fnSerial, bool markingOnly) const;
  // Writes the file of the type; throws std::runtime_error when it cannot be written.
  void SaveToFile(const std::string& path, EFnArchiveType type, const std::string& fnSerial, bool markingOnly) const;

 private:
  std::vector<TFnArchiveItem> FItems;
};

}  // namespace zel
