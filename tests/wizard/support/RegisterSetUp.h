#pragma once
// Setting up the register a wizard test works on, outside the wizard: a
// registration done beforehand (a driver reaches it with ConnectOverTcp).
#include <cstdint>
#include <string>

#include "driver/Zelvox.h"
#include "tests/support/DriverOverTcp.h"
#include "wizard/flow/core/RegParams.h"

namespace zel::test {

inline const std::string kTestINN = "1234567894";

// A first registration with kTestINN of the register with this serial number
// (no work modes, no agent); the test adds what it needs.
wiz::TRegParams FirstRegistration(const std::string& serial, std::uint8_t taxSystem, int ffd);
// Registers the register the driver reaches, as the wizard would.
void RegisterOutsideTheWizard(TZelvox& d, const wiz::TRegParams& r);

}  // namespace zel::test
