#include "tests/wizard/support/RegisterSetUp.h"

#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/registration/Registration.h"

namespace zel::test {

TRegParams FirstRegistration(const std::string& serial, std::uint8_t taxSystem, int ffd) {
  TRegParams r;
  r.FirstTime = true;
  r.INN = kTestINN;
  r.RNM = MakeRNM("1", kTestINN, serial);
  r.TaxSystem = taxSystem;
  r.WorkMode = r.WorkModeEx = r.Agent = 0;
  r.FFD = ffd;
  return r;
}

void RegisterOutsideTheWizard(TZelvox& d, const TRegParams& r) {
  TRegDevice dev(d);
  Register(dev, r);
}

}  // namespace zel::test
