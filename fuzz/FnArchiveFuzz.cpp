// Documents as the register hands them out during an archive read, saved as
// the FN archive file: the input is cut into documents (a type byte, a length
// byte, then that many bytes of TLV records, whatever they hold). The marking
// selection and the text must take any records; the .crpt file must hold
// exactly the selected documents with sizes and a CRC-32 that agree.
#include <cstddef>
#include <cstdint>

#include "common/Crc.h"
#include "fiscal/FnArchive.h"

using namespace zel;

namespace {
std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFnArchive archive;
  std::uint32_t number = 1;
  for (std::size_t at = 0; at + 2 <= size;) {
    TFnArchiveItem item;
    item.Number = number++;
    item.Type = data[at];
    item.TicketReceived = data[at] & 1;
    const std::size_t length = data[at + 1];
    at += 2;
    const std::size_t take = length < size - at ? length : size - at;
    // one record as given, a second one when the byte count allows a split
    const std::size_t half = take / 2;
    item.Records.emplace_back(data + at, data + at + half);
    item.Records.emplace_back(data + at + half, data + at + take);
    at += take;
    archive.Add(std::move(item));
  }
  for (const bool markingOnly : {false, true}) {
    const std::size_t selected = archive.Selected(markingOnly).size();
    (void)archive.BuildText("9999078900001234", markingOnly);
    Bytes file = archive.BuildCrpt("9999078900001234", markingOnly);
    if (file.size() < fnarc::kHeaderSize) __builtin_trap();
    if (Le32(file, fnarc::kCount) != selected) __builtin_trap();
    if (Le32(file, fnarc::kBodySize) != file.size() - fnarc::kHeaderSize) __builtin_trap();
    const std::uint32_t stored = Le32(file, fnarc::kCRC);
    file.erase(file.begin() + fnarc::kCRC, file.begin() + fnarc::kHeaderSize);
    if (Crc32(file) != stored) __builtin_trap();
  }
  return 0;
}
