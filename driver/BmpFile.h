#pragma once
// Bitmap files (.bmp) read without a GUI library: uncompressed 1, 4, 8, 24
// and 32 bits per pixel, bottom-up or top-down, as black and white dots.
#include <optional>
#include <string>
#include <vector>

#include "common/Bytes.h"

namespace zel {

struct TBmpDots {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Black;  // row by row from the top, 1 where the colour is 0 (black)
};

// Nothing, with the reason in `why`, for a file that is not such a bitmap.
std::optional<TBmpDots> ParseBmp(const Bytes& file, std::string& why);

}  // namespace zel
