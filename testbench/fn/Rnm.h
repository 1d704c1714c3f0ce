#pragma once
// The registration number of a fiscal register computed from its number in
// the user's fleet, the taxpayer number and the serial number.
#include <string>
#include <string_view>

namespace zel {

// Each text is brought to its width (number 10, INN 12, serial 20): longer
// texts keep their first characters, shorter ones get "0" on the left. The
// result is the 10-character number followed by the CRC-16/CCITT-FALSE of
// the 42 characters as six decimal digits.
std::string GenerateRNM(std::string_view number, std::string_view inn, std::string_view serial);

}  // namespace zel
