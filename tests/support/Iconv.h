#pragma once
// glibc's converter, an independent reference for the code pages our code
// writes (CP1251, CP866, ...).
#include <optional>
#include <string>

namespace zel::test {

// in converted from one code page to another; none when iconv refuses it.
std::optional<std::string> Iconv(const char* from, const char* to, const std::string& in);

}  // namespace zel::test
