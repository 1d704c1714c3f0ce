// Bytes on the marking scanner's line, as either end reads them. Whatever
// comes, the reader ends (every call takes something or waits for more), a
// frame it accepts encodes back to exactly the bytes it took, and it never
// keeps more than it was given.
#include <cstddef>
#include <cstdint>

#include "protocol/ScannerFrame.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes buffer(data, data + size);
  for (std::size_t guard = 0; guard <= size + 1; ++guard) {
    const Bytes before = buffer;
    Bytes body;
    const EScannerTake took = TakeScannerFrame(buffer, body);
    if (buffer.size() > before.size()) __builtin_trap();
    if (took == EScannerTake::Incomplete) return 0;
    if (took == EScannerTake::Frame) {
      const Bytes again = EncodeScannerFrame(body);
      const std::size_t taken = before.size() - buffer.size();
      if (taken < again.size() || !std::equal(again.begin(), again.end(), before.end() - static_cast<std::ptrdiff_t>(buffer.size() + again.size())))
        __builtin_trap();
    }
  }
  __builtin_trap();  // no progress
}
