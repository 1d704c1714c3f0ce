// The wizard reading an X5 registration-parameters file prepared outside it.
// Whatever the bytes, the file is refused with a named fault and the record is
// left as it was, or taken whole with a valid INN.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Text.h"
#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/core/X5Files.h"

using namespace zel::wiz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TRegParams params;
  params.User = "before";
  params.INN = "before";
  try {
    ParseX5RegParamsFile(params, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception& e) {
    if (std::string(e.what()).empty()) __builtin_trap();
    if (params.User != "before" || params.INN != "before") __builtin_trap();  // nothing taken from a refused file
    return 0;
  }
  if (!IsValidINN(zel::Trim(params.INN))) __builtin_trap();
  return 0;
}
