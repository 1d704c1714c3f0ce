#pragma once
// The EKLZ of older registers, and the SKNO (tax control unit) that Belarus
// models have in its place. Both answer the three code reports: an error and
// status word, their date and time, and a unique identifier.
#include <cstdint>
#include <string>

#include "common/Bytes.h"

namespace zel::emu {

struct TTaxUnit {
  std::int64_t eklzNumber = 4400123456;  // EKLZ number, recorded at activation
  int error = 0;
};

// SKNO status bits (SKNOStatus).
enum ESknoBit : int {
  kSknoBusy = 0, kSknoCrypto = 1, kSknoServerLink = 2, kSknoIdentified = 6, kSknoShiftOpen = 7, kSknoHealthy = 11,
};

// The status word: the crypto unit, the server link, identified and healthy;
// bit 7 while a shift is open.
int TaxUnitStatus(const TTaxUnit& unit, bool shiftOpen);
// Eight bytes made from the register's serial number: the same register, the same identifier.
Bytes TaxUnitIdentifier(const std::string& serial);

}  // namespace zel::emu
