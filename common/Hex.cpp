/*
 * Converts bytes to hex text and back. Every writer goes through one Encode template that emits
 * two digits a byte with optional separators. The readers differ in strictness: HexToBytes keeps
 * what it read before the first bad token, while TryHexToBytes and PackedHexToBytes return nothing
 * on any bad input. All readers build each byte with TokenValue.
 */
#include "common/Hex.h"

namespace zel {

namespace {
// HexToBytes treats any byte up to ' ' as a separator, other control characters included; the
// strict reader's IsBlank accepts only blank, tab, CR and LF, so any other control character
// becomes part of a token and fails as non-hex.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A token of hex digits as one number; -1 when any character is not a digit.
int TokenValue(std::string_view token) {
  int value = 0;
  for (char c : token) {
    const int digit = HexValue(c);
    if (digit < 0) return -1;
    // For "1F": 0*16+1 = 1, then 1*16+15 = 31; callers pass at most two digits, so the value
    // always fits in a byte.
    value = value * 16 + digit;
  }
  return value;
}

void AppendHex(std::string& out, std::uint8_t byte, const char* digits) {
  out.push_back(digits[byte >> 4]);
  out.push_back(digits[byte & 0x0F]);
}

constexpr const char* kUpper = "0123456789ABCDEF";
constexpr const char* kLower = "0123456789abcdef";

// Two digits a byte, `between` after every byte but the last, `after` after every one.
template <typename Data>
std::string Encode(const Data& data, const char* digits, std::string_view between, std::string_view after = {}) {
  std::string out;
  // An upper bound: the first byte gets no `between`.
  out.reserve(data.size() * (2 + between.size() + after.size()));
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i) out += between;
    AppendHex(out, static_cast<std::uint8_t>(data[i]), digits);
    out += after;
  }
  return out;
}
}  // namespace

std::string BytesToHex(const Bytes& data) { return Encode(data, kUpper, " "); }
std::string StrToHex(std::string_view data) { return Encode(data, kUpper, " "); }
std::string StrToHex(std::string_view data, bool spaces) { return Encode(data, kUpper, {}, spaces ? " " : ""); }
std::string BytesToPackedHex(const Bytes& data, THexCase letters) {
  return Encode(data, letters == THexCase::Upper ? kUpper : kLower, {});
}

Bytes HexToBytes(std::string_view text) {
  // A token ends at two digits or at a blank; line breaks and tabs separate
  // like blanks, so hex pasted over several lines reads as typed.
  Bytes result;
  std::string token;
  auto flush = [&]() {
    const int value = TokenValue(token);
    if (value < 0) return false;
    result.push_back(static_cast<std::uint8_t>(value));
    token.clear();
    return true;
  };
  for (char c : text) {
    const bool separator = IsBlankOrControl(c);
    if (!separator) token.push_back(c);
    // A token is flushed at its second digit or at a separator. For "1 2F3", the blank flushes
    // 0x01, "2F" flushes on its F, and the lone "3" is flushed after the loop. A non-hex token
    // ends reading with the bytes gathered so far.
    if (!token.empty() && (token.size() == 2 || separator) && !flush()) return result;
  }
  // A bad final token is dropped, and the earlier bytes are kept.
  if (!token.empty()) flush();
  return result;
}

std::string HexToStr(std::string_view text) {
  const Bytes bytes = HexToBytes(text);
  return std::string(bytes.begin(), bytes.end());
}

std::optional<Bytes> TryHexToBytes(std::string_view text) {
  Bytes out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view token = text.substr(i, end - i);
    // A one-digit token is one byte, so "7 0102" gives 07 01 02, while "123" gives nothing.
    if (token.size() > 1 && token.size() % 2 != 0) return std::nullopt;
    for (std::size_t k = 0; k < token.size(); k += 2) {
      const int value = TokenValue(token.substr(k, 2));
      if (value < 0) return std::nullopt;
      out.push_back(static_cast<std::uint8_t>(value));
    }
    i = end;
  }
  return out;
}

std::optional<Bytes> PackedHexToBytes(std::string_view text) {
  Bytes out;
  out.reserve(text.size() / 2);
  // The i + 1 bound skips an odd last character, so "0A1" gives the single byte 0x0A.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int value = TokenValue(text.substr(i, 2));
    if (value < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return out;
}

}  // namespace zel
