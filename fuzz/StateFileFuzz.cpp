// The virtual register's state file: any text loads or is refused with an
// error naming a line; a loaded state saved and loaded again saves the same.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "emulator/model/StateFile.h"

using namespace zel::emu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const std::string saved = SaveStateText(LoadStateText(text));
    if (SaveStateText(LoadStateText(saved)) != saved) __builtin_trap();
  } catch (const std::runtime_error&) {
    // refused with its line
  }
  return 0;
}
