/*
 * Builds the lines of text the encoding page shows: a Windows-1251 table, a table of numeric
 * character references for every byte, and the Armenian Unicode block. Each line starts with its
 * first code in hex.
 */
#include "testbench/pages/text/EncodingTables.h"

#include <cstdio>

#include "common/Text.h"
#include "common/TextCodec.h"

namespace zel::tb {

namespace {
constexpr int kUndefined1251 = 0x98;

// Formats one int with a printf format. The 16-byte buffer holds the longest head used here,
// "0x0530: ", with its NUL.
std::string Hex(const char* format, int value) {
  char head[16];
  std::snprintf(head, sizeof head, format, value);
  return head;
}
}  // namespace

std::string CodePlaceholder(int code) {
  std::string out;
  if (code >= 0 && code < 0x20) AppendUtf8(out, static_cast<char32_t>(0x2400 + code));
  else if (code == kUndefined1251) AppendUtf8(out, U'\uFFFD');
  return out;
}

std::vector<std::string> PcCodePageLines() {
  std::vector<std::string> lines;
  for (int row = 0; row < 256; row += 16) {
    std::string line = Hex("0x%.2x ", row);
    for (int code = row; code < row + 16; ++code) {
      const std::string placeholder = CodePlaceholder(code);
      // Each byte is converted on its own in lenient mode, unless it has a placeholder.
      line += placeholder.empty() ? Cp1251ToUtf8(std::string(1, static_cast<char>(code)), ECodecMode::Lenient)
                                  : placeholder;
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> DeviceCodePageLines() {
  std::vector<std::string> lines;
  for (int row = 0; row < 256; row += 8) {
    std::string line = Hex("0x%.2x ", row);
    // Each byte becomes a decimal reference, so 65 gives &#65;.
    for (int code = row; code < row + 8; ++code) line += "&#" + std::to_string(code) + ";";
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ArmenianLines() {
  std::vector<std::string> lines;
  for (char32_t first = 0x0530; first <= 0x058F; first += 8) {
    std::string line = Hex("0x%.4X: ", static_cast<int>(first));
    // The upper bound keeps the last row inside the block.
    for (char32_t c = first; c < first + 8 && c <= 0x058F; ++c) AppendUtf8(line, c);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zel::tb
