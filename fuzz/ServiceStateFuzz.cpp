// The proxy service state from whatever `systemctl show` printed: any text
// gives one of the three states, and a text without "LoadState=" is never a
// running or stopped service.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "testbench/fn/ServiceState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zel::EServiceState state = zel::ServiceStateOf(text);
  if (text.find("LoadState=") == std::string_view::npos && state != zel::EServiceState::NotInstalled) __builtin_trap();
  return 0;
}
