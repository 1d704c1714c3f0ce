#pragma once
// The parts of long-text printing that do not need a device.
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The pieces printed for a text at `width` characters a line: each line in
// pieces of `width` characters from its start, an empty line as one empty
// piece; a width below 1 leaves lines whole. Characters are UTF-8 code
// points, never split.
std::vector<std::string> SplitPrintPieces(std::string_view text, int width);

// Characters per line from the font metrics: 40 when the character width is
// unknown (0), else the print width divided by it, fraction cut off.
int PrintStringWidth(int printWidth, int charWidth);

}  // namespace zel
