// A firmware image file read by the driver before it sends it, and by the
// virtual register before it restarts with it. Whatever comes, it is refused
// or gives a version, a date and a program that write back to the same file.
#include <cstddef>
#include <cstdint>

#include "catalogue/FirmwareImage.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes file(data, data + size);
  const auto image = ParseFirmwareImage(file);
  if (!image) return 0;
  if (image->Version.empty() || image->Date.size() != 10 || image->Program.empty()) __builtin_trap();
  if (FirmwareImageBytes(*image) != file) __builtin_trap();
  return 0;
}
