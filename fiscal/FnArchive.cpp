/*
 * Exports the documents of a TFnArchive to a file, either as a binary container (Crpt) or as
 * readable text. Both builders first call Selected, which can keep only receipts carrying a
 * product code tag at any scanned structure depth. They then write the documents in stored order.
 * SaveToFile builds the whole content in memory, writes it to a ".part" file and renames that onto
 * the target.
 */
#include "fiscal/FnArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "common/Crc.h"
#include "common/Hex.h"
#include "common/Text.h"
#include "common/Translate.h"
#include "fiscal/DocumentText.h"

namespace zel {
namespace {

// Document types that can count as marking receipts; any other type is rejected before its records
// are scanned.
constexpr int kReceiptTypes[] = {3, 4, 31, 41};
// Tags whose value is itself a list of records.
constexpr int kStructureTags[] = {1059, 1084, 1174, 1223, 1224, 1226};

// Walks little-endian tag and length records, and a cut record ends the search with false. Only
// the listed structure tags are opened, and depths 0 to 4 are searched, so a tag inside a fifth
// nested structure is not found.
bool HasTag(const std::uint8_t* data, std::size_t size, int wanted, int depth) {
  for (std::size_t at = 0; at + 4 <= size;) {
    const int tag = data[at] | data[at + 1] << 8;
    const std::size_t length = static_cast<std::size_t>(data[at + 2] | data[at + 3] << 8);
    if (at + 4 + length > size) return false;
    if (tag == wanted) return true;
    const bool structure = std::find(std::begin(kStructureTags), std::end(kStructureTags), tag) != std::end(kStructureTags);
    if (structure && depth < 4 && HasTag(data + at + 4, length, wanted, depth + 1)) return true;
    at += 4 + length;
  }
  return false;
}

// Overwrites `bytes` bytes of `out` from `at`, lowest byte first; the buffer must already be that
// long.
void PutLe(Bytes& out, std::size_t at, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
void AppendLe(Bytes& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

// Blanks around the serial are trimmed, the serial is zero-padded to at least 16 digits and both
// numbers to at least two: " 9999 ", 1, 25 gives "Arc_0000000000009999_01_25". A non-numeric,
// empty or negative serial throws std::invalid_argument.
std::string FnArchiveDefaultName(const std::string& fnSerial, std::int64_t first, std::int64_t last) {
  const std::string digits = Trim(fnSerial);
  const std::optional<std::int64_t> number = ParseInt(digits);
  if (!number || digits.empty() || digits[0] == '-')
    throw std::invalid_argument(Tr("Номер ФН не является числом") + ": \"" + digits + "\"");
  char name[96];
  std::snprintf(name, sizeof name, "Arc_%.16lld_%.2lld_%.2lld", static_cast<long long>(*number),
                static_cast<long long>(first), static_cast<long long>(last));
  return name;
}

bool IsMarkingReceipt(const TFnArchiveItem& item) {
  if (std::find(std::begin(kReceiptTypes), std::end(kReceiptTypes), item.Type) == std::end(kReceiptTypes)) return false;
  return std::any_of(item.Records.begin(), item.Records.end(),
                     [](const Bytes& r) {
                       return HasTag(r.data(), r.size(), fnarc::kProductCodeTag, 0) ||
                              HasTag(r.data(), r.size(), fnarc::kProductCodeSetTag, 0);
                     });
}

// Copies the chosen items in FItems order.
std::vector<TFnArchiveItem> TFnArchive::Selected(bool markingOnly) const {
  std::vector<TFnArchiveItem> out;
  for (const TFnArchiveItem& item : FItems)
    if (!markingOnly || IsMarkingReceipt(item)) out.push_back(item);
  return out;
}

Bytes TFnArchive::BuildCrpt(const std::string& fnSerial, bool markingOnly) const {
  const std::vector<TFnArchiveItem> items = Selected(markingOnly);
  Bytes f(fnarc::kHeaderSize, 0);
  std::copy(std::begin(fnarc::kMagic), std::end(fnarc::kMagic), f.begin());
  PutLe(f, fnarc::kVersionAt, fnarc::kVersion, 2);
  PutLe(f, fnarc::kFlags, markingOnly ? fnarc::kFlagMarkingOnly : 0, 2);
  const std::string serial = fnSerial.substr(0, fnarc::kFNSerialSize);
  std::fill_n(f.begin() + fnarc::kFNSerial, fnarc::kFNSerialSize, ' ');
  std::copy(serial.begin(), serial.end(), f.begin() + fnarc::kFNSerial);
  // The first and last selected items in stored order, not the smallest and largest numbers; both
  // are 0 when nothing is selected.
  PutLe(f, fnarc::kFirst, items.empty() ? 0 : items.front().Number, 4);
  PutLe(f, fnarc::kLast, items.empty() ? 0 : items.back().Number, 4);
  PutLe(f, fnarc::kCount, items.size(), 4);
  // Each item is written as its number (4 bytes), type (2), ticket flag (1), a zero byte and its
  // body length (4), then its records back to back.
  for (const TFnArchiveItem& item : items) {
    std::size_t length = 0;
    for (const Bytes& r : item.Records) length += r.size();
    AppendLe(f, item.Number, 4);
    AppendLe(f, static_cast<std::uint64_t>(item.Type), 2);
    f.push_back(item.TicketReceived ? 1 : 0);
    f.push_back(0);
    AppendLe(f, length, 4);
    for (const Bytes& r : item.Records) f.insert(f.end(), r.begin(), r.end());
  }
  // The body size is stored before the checksum is computed below, because the covered bytes are
  // copied from `f` at that point.
  PutLe(f, fnarc::kBodySize, f.size() - fnarc::kHeaderSize, 4);
  // Over every byte but the checksum field itself.
  Bytes covered(f.begin(), f.begin() + fnarc::kCRC);
  covered.insert(covered.end(), f.begin() + fnarc::kHeaderSize, f.end());
  PutLe(f, fnarc::kCRC, Crc32(covered), 4);
  return f;
}

std::string TFnArchive::BuildText(const std::string& fnSerial, bool markingOnly) const {
  const std::vector<TFnArchiveItem> items = Selected(markingOnly);
  std::string t = "FN archive\nFN: " + fnSerial + "\n";
  t += "Documents: " + std::to_string(items.size());
  if (!items.empty()) t += ", " + std::to_string(items.front().Number) + " to " + std::to_string(items.back().Number);
  t += std::string("\nMarking only: ") + (markingOnly ? "yes" : "no") + "\n";
  for (const TFnArchiveItem& item : items) {
    t += "\nDocument " + std::to_string(item.Number) + ", type " + std::to_string(item.Type) +
         ", OFD ticket: " + (item.TicketReceived ? "yes" : "no") + "\n";
    // Tag numbers are always shown here; a trailing newline is added so the hex line starts on its
    // own line.
    std::string text = DocumentText(item.Records, true);
    if (!text.empty() && text.back() != '\n') text += '\n';
    t += text;
    Bytes all;
    for (const Bytes& r : item.Records) all.insert(all.end(), r.begin(), r.end());
    t += "TLV: " + BytesToHex(all) + "\n";
  }
  return t;
}

void TFnArchive::SaveToFile(const std::string& path, EFnArchiveType type, const std::string& fnSerial,
                            bool markingOnly) const {
  std::string bytes;
  if (type == EFnArchiveType::Crpt) {
    const Bytes b = BuildCrpt(fnSerial, markingOnly);
    bytes.assign(b.begin(), b.end());
  } else {
    bytes = BuildText(fnSerial, markingOnly);
  }
  // Written beside the target and renamed over it: a failed write leaves no half file.
  const std::string part = path + ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  // A failure to open, write, close or rename ends here; errno is read before std::remove can
  // change it, and the partial file is removed.
  if (!out || std::rename(part.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::remove(part.c_str());
    throw std::runtime_error(path + ": " + why);
  }
}

}  // namespace zel
