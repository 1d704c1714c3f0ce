#include "tests/wizard/support/RegisterSetUp.h"

#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/registration/Registration.h"

namespace zel::test {

void ConnectOverTcp(TZelvox& d, int port, int connectTimeoutMs) {
  d.put_ConnectionType(6);
  d.put_ComputerName("127.0.0.1");
  d.put_TCPPort(port);
  d.put_TCPConnectionTimeout(connectTimeoutMs);
}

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
