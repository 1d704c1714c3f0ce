// The wizard reading an OFD template file. Whatever the bytes, the file is
// refused with its name in the text, leaves the fields alone (no OFDParams),
// or gives the fields its elements hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "wizard/flow/core/OFDTemplates.h"

using namespace zel::wiz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TOFDFields current;
  current.OFDName = "current";
  try {
    ParseTemplate(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml", current);
  } catch (const ETemplateFile& e) {
    if (std::string(e.what()).find("fuzz.xml") == std::string::npos) __builtin_trap();
  }
  return 0;
}
