/*
 * Converts marking codes between the typed form, where a group separator is written as the kGsMark
 * text, and the raw form, which holds the GS byte (0x1D). Parsing matches the mark in any letter
 * case, and formatting always writes kGsMark exactly.
 */
#include "testbench/fn/GsMarks.h"

#include <cctype>

namespace zel {

namespace {
bool IsGsMarkAt(std::string_view text, std::size_t pos) {
  // Callers keep pos below text.size(), so the subtraction cannot wrap. A tail shorter than the
  // mark never matches.
  if (text.size() - pos < kGsMark.size()) return false;
  for (std::size_t i = 0; i < kGsMark.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[pos + i])) != std::tolower(static_cast<unsigned char>(kGsMark[i])))
      return false;
  return true;
}
}  // namespace

std::string GsMarksToGs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    if (IsGsMarkAt(text, pos)) {
      out += '\x1D';
      // Skips the whole mark so that none of its characters are copied.
      pos += kGsMark.size();
    } else {
      out += text[pos++];
    }
  }
  return out;
}

std::string GsToGsMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\x1D') out += kGsMark;
    else out += c;
  }
  return out;
}

}  // namespace zel
