#pragma once
// Bytes as hexadecimal text, in the forms the programs and their peers exchange.
#include <optional>
#include <string>
#include <string_view>

#include "common/Bytes.h"

namespace zel {

// "01 AB FF": two upper-case digits a byte, one blank between, none at the end.
std::string BytesToHex(const Bytes& data);
std::string StrToHex(std::string_view data);
// Each byte as two upper-case digits, each followed by a blank when `spaces`.
std::string StrToHex(std::string_view data, bool spaces);
// "01abff" or "01ABFF": two digits a byte, no separators.
enum class THexCase { Lower, Upper };
std::string BytesToPackedHex(const Bytes& data, THexCase letters);

// Lenient reader of typed hex: "01 2 ff" and "0102" both work; reading stops
// quietly at the first token that is not hex and keeps what came before.
Bytes HexToBytes(std::string_view text);
std::string HexToStr(std::string_view text);
// Strict reader: tokens separated by blanks, tabs or line breaks; a token of
// one digit is one byte, longer tokens are read as pairs ("01 2 ff", "0102ff").
// Nothing on any other character or on an odd token longer than one digit.
std::optional<Bytes> TryHexToBytes(std::string_view text);
// Pairs of digits of either case without separators; an odd last character is
// ignored. Nothing on any other character.
std::optional<Bytes> PackedHexToBytes(std::string_view text);

}  // namespace zel
