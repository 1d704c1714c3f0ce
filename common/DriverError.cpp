/*
 * Each raiser throws EDriverError, pairing a negative link code with its text translated in the
 * libraries' domain.
 */
#include "common/DriverError.h"

#include "common/Translate.h"

namespace zel {

void RaiseNoLink() { throw EDriverError(kNoLink, LibTr(kTextNoLink)); }
void RaisePortUnavailable() { throw EDriverError(kPortUnavailable, LibTr(kTextPortUnavailable)); }
void RaisePortBusy() { throw EDriverError(kPortBusy, LibTr(kTextPortBusy)); }

}  // namespace zel
