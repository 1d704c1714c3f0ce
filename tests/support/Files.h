#pragma once
// Whole files as bytes, the way tests read back what code wrote and lay out
// what code reads.
#include <string>

namespace zel::test {

// The file's bytes; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// Replaces the file with bytes.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace zel::test
