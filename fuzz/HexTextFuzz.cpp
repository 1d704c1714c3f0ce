// Hex text from outside (server requests, typed fields, files): every reader
// takes any text without a crash, and what the writers produce reads back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Hex.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  HexToBytes(text);
  HexToStr(text);
  TryHexToBytes(text);
  PackedHexToBytes(text);
  const Bytes bytes(data, data + size);
  for (THexCase letters : {THexCase::Lower, THexCase::Upper}) {
    const std::string packed = BytesToPackedHex(bytes, letters);
    if (PackedHexToBytes(packed) != bytes) __builtin_trap();
    if (!bytes.empty() && TryHexToBytes(packed) != bytes) __builtin_trap();
  }
  if (HexToStr(StrToHex(text, true)) != text) __builtin_trap();
  return 0;
}
