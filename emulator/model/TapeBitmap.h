#pragma once
// A 1-bit picture: rows of Stride() bytes, the leftmost dot in the high bit of
// a row's first byte, 1 = black. The tape picture and the images printed on it.
#include <cstdint>
#include <vector>

namespace zel::emu {

struct TBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bits;

  TBitmap() = default;
  TBitmap(int width, int height)
      : Width(width), Height(height), Bits(static_cast<std::size_t>(Stride() * height), 0) {}
  int Stride() const { return (Width + 7) / 8; }
  const std::uint8_t* Row(int y) const { return Bits.data() + static_cast<std::ptrdiff_t>(y) * Stride(); }
  bool Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return false;
    return Row(y)[x / 8] & (0x80 >> (x % 8));
  }
  void Set(int x, int y) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    Bits[static_cast<std::size_t>(y * Stride() + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
};

}  // namespace zel::emu
