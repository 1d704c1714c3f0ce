// A marking code as a scanner sends it. Whatever the bytes, the parser returns
// one of its results, records only positions inside the input, and the GTIN is
// empty or 14 characters of the code itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fiscal/Gs1Parser.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMarkingDesc desc;
  const int result = parse_gs1(data, size, desc);
  if (result != kGs1Ok && result != kGs1BadAI && result != kGs1BadValue && result != kGs1BadFurCode) __builtin_trap();
  if (size < 0xFFFF) {
    for (std::uint16_t pos : {desc.PosAI91or93, desc.PosAI92, desc.PosAI0001, desc.PosAI17, desc.PosAI21, desc.PosAI8005})
      if (pos != 0 && pos >= size) __builtin_trap();
    if (desc.PosAI21 + 2u + desc.LenAI21 > size && desc.HasAI21 && result == kGs1Ok) __builtin_trap();
  }
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  const std::string gtin = GetGTIN(code);
  if (!gtin.empty() && (gtin.size() != 14 || code.find(gtin) == std::string_view::npos)) __builtin_trap();
  return 0;
}
