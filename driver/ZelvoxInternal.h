#pragma once
// Helpers shared by the driver's files: its core, the areas' handlers and the transports.
#include <string>

#include "common/DriverError.h"
#include "common/Translate.h"
#include "catalogue/ErrorCodes.h"

namespace zel {

// Raises a driver code with its translated text and an optional detail.
[[noreturn]] inline void RaiseCode(int code, const std::string& detail) {
  std::string text = LibTr(ErrorText(code));
  if (!detail.empty()) text += ": " + detail;
  throw EDriverError(code, text);
}

}  // namespace zel
