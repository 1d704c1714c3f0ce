#pragma once
// tshark of the machine, run on a capture with this build's dissector and no
// other plugin (none installed on the machine or for the user), field by field.
#include <string>
#include <vector>

namespace zel::test {

// The tshark program on PATH; "" when it is not installed.
std::string TsharkProgram();

// One row per packet of `tshark -r capture -T fields -e field...` (each field's
// occurrences joined with ","); filter, when given, is a display filter.
// Throws std::runtime_error when tshark fails.
std::vector<std::vector<std::string>> TsharkFields(const std::string& capture, const std::vector<std::string>& fields,
                                                   const std::string& filter = "");

// Everything `tshark -r capture` prints for args (e.g. {"-V"}).
std::string TsharkText(const std::string& capture, const std::vector<std::string>& args);

}  // namespace zel::test
