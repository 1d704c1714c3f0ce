#pragma once
// The group separator (GS, code 29) of a marking code, written as the six
// characters "<0x1D>" wherever a person types or reads the code.
#include <string>
#include <string_view>

namespace zel {

inline constexpr std::string_view kGsMark = "<0x1D>";

// Every "<0x1D>" (any letter case) becomes the GS character.
std::string GsMarksToGs(std::string_view text);
// Every GS character becomes "<0x1D>".
std::string GsToGsMarks(std::string_view text);

}  // namespace zel
