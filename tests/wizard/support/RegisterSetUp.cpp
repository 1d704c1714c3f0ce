/*
 * Builds a first-registration record for a test register and registers it through the wizard's own
 * Register call. The RNM is made from "1", the test INN and the serial, and all modes and agent
 * bits are cleared.
 */
#include "tests/wizard/support/RegisterSetUp.h"

#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/registration/DeviceTables.h"
#include "wizard/flow/registration/Registration.h"

namespace zel::test {

wiz::TRegParams FirstRegistration(const std::string& serial, std::uint8_t taxSystem, int ffd) {
  wiz::TRegParams r;
  r.FirstTime = true;
  r.INN = kTestINN;
  r.RNM = wiz::MakeRNM("1", kTestINN, serial);
  r.TaxSystem = taxSystem;
  r.WorkMode = r.WorkModeEx = r.Agent = 0;
  r.FFD = ffd;
  return r;
}

void RegisterOutsideTheWizard(TZelvox& d, const wiz::TRegParams& r) {
  wiz::TDeviceTables dev(d);
  wiz::Register(dev, r);
}

}  // namespace zel::test
