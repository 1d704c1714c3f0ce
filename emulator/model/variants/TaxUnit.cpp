/*
 * Makes the SKNO status word and an eight-byte identifier derived from the serial.
 */
#include "emulator/model/variants/TaxUnit.h"

#include "common/Crc.h"

namespace zel::emu {

// The unit is unused; bits 1, 2, 6 and 11 give 2118, and an open shift adds 128 for 2246.
int TaxUnitStatus(const TTaxUnit&, bool shiftOpen) {
  return 1 << kSknoCrypto | 1 << kSknoServerLink | 1 << kSknoIdentified | 1 << kSknoHealthy |
         (shiftOpen ? 1 << kSknoShiftOpen : 0);
}

Bytes TaxUnitIdentifier(const std::string& serial) {
  Bytes id{0x53, 0x4B, 0x4E, 0x4F};  // "SKNO"
  const Bytes s(serial.begin(), serial.end());
  // Two CRC16s, of the serial and of it reversed, appended high byte first.
  const std::uint16_t a = Crc16CcittFalse(s), b = Crc16CcittFalse(Bytes(s.rbegin(), s.rend()));
  for (std::uint16_t v : {a, b}) {
    id.push_back(static_cast<std::uint8_t>(v >> 8));
    id.push_back(static_cast<std::uint8_t>(v));
  }
  return id;
}

}  // namespace zel::emu
