/*
 * Small text helpers over string_view: trimming, line splitting, whole-text integer parsing and
 * UTF-8 character handling. The UTF-8 routines count and cut by lead bytes only, treating every
 * 10xxxxxx byte as part of the character before it, so they do not validate the text. Utf8Left and
 * PadRight build on Utf8Offset and Utf8Length.
 */
#include "common/Text.h"

#include <charconv>

namespace zel {

namespace {
// Bytes 0x80 and above are never blank, so multi-byte UTF-8 characters at the ends survive
// trimming.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return TrimRight(text);
}

std::string TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF counts as one ending, so "a\r\nb" gives "a", "b", while "a\r\rb" gives "a", "", "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
  // from_chars takes '-' but not '+'.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // "+-5" is refused here, because from_chars would otherwise accept the minus after the stripped
  // plus.
  if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing characters such as "12 "; a value beyond 64 bits gives an error
  // code and so nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Four bytes: U+1F600 gives F0 9F 98 80.
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if (!IsContinuation(c)) ++count;
  return count;
}

std::size_t Utf8Offset(std::string_view text, std::size_t chars) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsContinuation(text[i]) && seen++ == chars) return i;
  return text.size();
}

std::string Utf8Left(std::string_view text, std::size_t chars) {
  return std::string(text.substr(0, Utf8Offset(text, chars)));
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  const std::size_t length = Utf8Length(text);
  // The width counts characters, not bytes: "é" padded to width 3 gets two blanks.
  if (length < width) out.append(width - length, ' ');
  return out;
}

}  // namespace zel
