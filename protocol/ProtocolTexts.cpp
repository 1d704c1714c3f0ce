/*
 * Rejects a command longer than the frame allows, using code kOtherFailure and the translated
 * text.
 */
#include <cstddef>

#include "protocol/ProtocolTexts.h"

#include "common/DriverError.h"
#include "common/Translate.h"

namespace zel {

void CheckCommandSize(std::size_t size, std::size_t maxSize) {
  if (size > maxSize) throw EDriverError(kOtherFailure, LibTr(kTextCommandTooLong));
}

}  // namespace zel
