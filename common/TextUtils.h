#pragma once
// Texts the status pages and reports show (translated in the libraries' text
// domain). Text is UTF-8 in memory.
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

std::string BoolToYesNo(bool flag);                 // "[да]" / "[нет]"
std::string GetBitStr(std::int64_t value, int bit);  // BoolToYesNo of the bit

std::string GetINN(std::string_view inn);                    // the text, or "не задан"
std::string GetRNM(std::string_view rnm);                    // the text, or "не задан"
std::string GetSerialNumber(std::string_view serialNumber);  // the text, or "не введен"

// The first n characters of s; a shorter s gets "0" characters in front up to n.
std::string AddLeadingZeros(std::string_view s, int n);

}  // namespace zel
