/*
 * The guard's destructor disconnects unless Keep was called first.
 */
#include "wizard/flow/registration/DriverCheck.h"

#include "driver/Zelvox.h"

namespace zel::wiz {

TDisconnectGuard::~TDisconnectGuard() {
  if (!FKeep) FDrv.Disconnect();
}

}  // namespace zel::wiz
