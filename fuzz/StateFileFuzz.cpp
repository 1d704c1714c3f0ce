// libFuzzer entry for the virtual register's state file: any text is either
// loaded or refused with std::runtime_error; what loads saves and loads again
// to the same text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "emulator/model/StateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zel::emu::TDeviceState state;
  try {
    state = zel::emu::LoadStateText(text);
  } catch (const std::runtime_error&) {
    return 0;
  }
  const std::string saved = zel::emu::SaveStateText(state);
  if (zel::emu::SaveStateText(zel::emu::LoadStateText(saved)) != saved) __builtin_trap();
  return 0;
}
