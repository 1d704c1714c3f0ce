#include "testbench/core/util/PrintText.h"

#include "common/Text.h"

namespace zel {

std::vector<std::string> SplitPrintPieces(std::string_view text, int width) {
  // Metrics that give no width would loop forever in pieces of nothing:
  // such lines go out whole and the device wraps them.
  const std::size_t perPiece = width > 0 ? static_cast<std::size_t>(width) : 0;
  std::vector<std::string> pieces;
  for (const std::string& line : SplitLines(text)) {
    if (line.empty() || perPiece == 0) {
      pieces.push_back(line);
      continue;
    }
    // Each step moves on by at least one byte: a piece holds one character or more.
    for (std::size_t start = 0; start < line.size();) {
      const std::size_t size = Utf8Offset(std::string_view(line).substr(start), perPiece);
      pieces.push_back(line.substr(start, size));
      start += size;
    }
  }
  return pieces;
}

int PrintStringWidth(int printWidth, int charWidth) {
  if (charWidth == 0) return 40;
  return printWidth / charWidth;
}

}  // namespace zel
