#pragma once
// A picture printed on the tape: dots of a print head, black or white.
#include <cstdint>
#include <memory>
#include <vector>

#include "emulator/model/TapeBitmap.h"

namespace zel::emu {

struct TDotPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> dots;  // row by row, 1 = black

  TDotPicture() = default;
  TDotPicture(int w, int h) : width(w), height(h), dots(static_cast<std::size_t>(w) * h, 0) {}
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && dots[Index(x, y)]; }
  void Set(int x, int y, bool black) {
    if (x >= 0 && y >= 0 && x < width && y < height) dots[Index(x, y)] = black;
  }
  // Appends the rows of another picture of the same width (narrower ones at the left).
  void Append(const TDotPicture& rows) {
    TDotPicture grown(width, height + rows.height);
    grown.dots.assign(dots.begin(), dots.end());
    grown.dots.resize(grown.dots.size() + static_cast<std::size_t>(width) * rows.height, 0);
    for (int y = 0; y < rows.height; ++y)
      for (int x = 0; x < rows.width && x < width; ++x) grown.Set(x, height + y, rows.At(x, y));
    *this = std::move(grown);
  }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
};

// The picture as the tape draws it.
inline std::shared_ptr<const TBitmap> ToBitmap(const TDotPicture& p) {
  auto bitmap = std::make_shared<TBitmap>(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y)) bitmap->Set(x, y);
  return bitmap;
}

}  // namespace zel::emu
