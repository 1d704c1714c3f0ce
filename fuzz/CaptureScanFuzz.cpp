// An existing capture file the writer continues: the scan of its blocks takes
// any bytes, keeps only whole blocks of a file that starts with a section, and
// what it keeps, with a new section after it, scans whole.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "capture/Pcapng.h"

using namespace zel;

namespace {
pcapng::TScan Scan(const Bytes& file) {
  const auto read = [&](std::uint64_t at, std::uint8_t* out, std::size_t n) {
    if (at > file.size() || file.size() - at < n) return false;
    std::memcpy(out, file.data() + at, n);
    return true;
  };
  return pcapng::ScanBlocks(read, file.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes file(data, data + size);
  const pcapng::TScan scan = Scan(file);
  if (scan.WholeSize > size || scan.WholeSize % 4 != 0) __builtin_trap();
  if (!scan.Pcapng && scan.WholeSize != 0) __builtin_trap();
  if (!scan.Pcapng) return 0;
  Bytes continued(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(scan.WholeSize));
  const Bytes section = pcapng::SectionHeader("fuzz");
  continued.insert(continued.end(), section.begin(), section.end());
  const pcapng::TScan again = Scan(continued);
  if (!again.Pcapng || again.WholeSize != continued.size()) __builtin_trap();
  return 0;
}
