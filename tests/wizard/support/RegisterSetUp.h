#pragma once
// Setting up the register a wizard test works on, outside the wizard: a driver
// reaching a zelvox-emu over TCP, and a registration done beforehand.
#include <cstdint>
#include <string>

#include "driver/Zelvox.h"
#include "wizard/flow/core/RegParams.h"

namespace zel::test {

inline const std::string kTestINN = "1234567894";

// The driver talks to the register on 127.0.0.1:port.
void ConnectOverTcp(TZelvox& d, int port, int connectTimeoutMs = 3000);
// A first registration with kTestINN of the register with this serial number
// (no work modes, no agent); the test adds what it needs.
TRegParams FirstRegistration(const std::string& serial, std::uint8_t taxSystem, int ffd);
// Registers the register the driver reaches, as the wizard would.
void RegisterOutsideTheWizard(TZelvox& d, const TRegParams& r);

}  // namespace zel::test
