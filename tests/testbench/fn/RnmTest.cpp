// GenerateRNM against a CRC computed here bit by bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testbench/fn/Rnm.h"

namespace zel {
namespace {

// CRC-16/CCITT-FALSE written out independently of the suite's table.
std::string Expected(const std::string& padded42, const std::string& number10) {
  // Starts from 0xFFFF with polynomial 0x1021, shifting most significant bit first, with no
  // reflection and no final XOR.
  std::uint16_t crc = 0xFFFF;
  for (unsigned char c : padded42) {
    crc ^= static_cast<std::uint16_t>(c << 8);
    for (int i = 0; i < 8; ++i) crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  // The checksum is written in decimal and left-padded with zeros to six digits, so ten number
  // digits plus six give a 16-character result.
  std::string digits = std::to_string(crc);
  return number10 + std::string(6 - digits.size(), '0') + digits;
}

TEST(Rnm, PadsAndCutsEachTextToItsWidthBeforeTheChecksum) {
  struct TCase {
    const char *number, *inn, *serial;
    std::string padded;  // what the checksum covers
  };
  // Each text is zero-padded on the left to its width (10, 12 and 20) and cut to that width when
  // longer. The 11-digit number keeps "1234567890" and the 14-digit INN keeps "123456789012".
  const TCase cases[] = {
      {"1", "", "", "0000000001" + std::string(12, '0') + std::string(20, '0')},
      {"1", "12345678901234", "", "0000000001" "123456789012" + std::string(20, '0')},
      {"12345678901", "7707083893", "9999078900001234", "1234567890" "007707083893" "00009999078900001234"},
  };
  for (const TCase& c : cases) {
    const std::string rnm = GenerateRNM(c.number, c.inn, c.serial);
    EXPECT_EQ(rnm, Expected(c.padded, c.padded.substr(0, 10))) << c.number << " " << c.inn;
    EXPECT_EQ(rnm.size(), 16u);
  }
  // With an empty number the result is just the checksum, where 0x29B1 is 10673, padded to six
  // digits.
  EXPECT_EQ(Expected("123456789", ""), "010673") << "the check value of the algorithm (0x29B1)";
}

}  // namespace
}  // namespace zel
