// The network monitor taking whatever arrives on its port: as the system's
// text or as code page 866. The line count never depends on the code page,
// is 0 only for nothing and never exceeds the bytes received.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "testbench/pages/other/MonitorText.h"

using namespace zel::tb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const int lines = CountLines(bytes);
  if ((lines == 0) != bytes.empty() || lines < 0 || static_cast<std::size_t>(lines) > size) __builtin_trap();
  if (CountLines(MonitorText(bytes, true)) != lines) __builtin_trap();
  if (MonitorText(bytes, false) != bytes) __builtin_trap();
  return 0;
}
