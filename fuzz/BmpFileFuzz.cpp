// The driver reading a bitmap file for LoadImage. Whatever the file holds, it
// is refused with a reason or gives a picture whose every dot can be read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zel::Bytes file(data, data + size);
  std::string why;
  const auto dots = zel::ParseBmp(file, why);
  if (!dots) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  if (dots->Width < 1 || dots->Height < 1 ||
      dots->Black.size() != static_cast<std::size_t>(dots->Width) * static_cast<std::size_t>(dots->Height))
    __builtin_trap();
  int black = 0;
  for (std::uint8_t d : dots->Black) black += d;
  if (black < 0) __builtin_trap();
  return 0;
}
