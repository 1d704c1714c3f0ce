/*
 * Decodes a bitmap file held in memory into black and white dots. It reads the little-endian
 * header fields and checks the header, colour table and pixel rows against the file length. It
 * then walks every pixel, counting it black only when its blue, green and red bytes are all zero,
 * either directly or through the colour table.
 */
#include "driver/BmpFile.h"

namespace zel {

namespace {

// Largest width or height accepted, which keeps width times height and the row offsets small.
constexpr int kMaxSide = 10000;

std::uint32_t U32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

}  // namespace

std::optional<TBmpDots> ParseBmp(const Bytes& f, std::string& why) {
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') {
    why = "not a bitmap file";
    return std::nullopt;
  }
  const std::uint32_t dataAt = U32(f, 10);
  const std::uint32_t headerSize = U32(f, 14);
  // headerSize counts from offset 14. At least the 40-byte info header is required, since fields
  // up to offset 50 are read.
  if (headerSize < 40 || 14 + static_cast<std::uint64_t>(headerSize) > f.size()) {
    why = "unsupported bitmap header";
    return std::nullopt;
  }
  const std::int32_t width = static_cast<std::int32_t>(U32(f, 18));
  const std::int32_t rawHeight = static_cast<std::int32_t>(U32(f, 22));
  const int bits = U16(f, 28);
  const std::uint32_t compression = U32(f, 30);
  const std::uint32_t used = U32(f, 46);
  const bool topDown = rawHeight < 0;
  const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    why = "bad picture size";
    return std::nullopt;
  }
  if ((bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) || (compression != 0 && compression != 3) ||
      (compression == 3 && bits != 32)) {
    why = "unsupported pixel format";
    return std::nullopt;
  }
  // The colour table follows the header for 1, 4 and 8 bits.
  std::vector<bool> paletteBlack;
  if (bits <= 8) {
    // A used count of 0 means the full table: 2, 16 or 256 entries for 1, 4 or 8 bits.
    const std::uint64_t entries = used ? used : (1u << bits);
    const std::uint64_t at = 14 + static_cast<std::uint64_t>(headerSize);
    if (entries > 256 || at + entries * 4 > f.size()) {
      why = "bad colour table";
      return std::nullopt;
    }
    for (std::uint64_t i = 0; i < entries; ++i)
      paletteBlack.push_back(f[at + i * 4] == 0 && f[at + i * 4 + 1] == 0 && f[at + i * 4 + 2] == 0);
  }
  // Rows are padded to whole 4-byte words. Width 10 at 1 bit gives (10+31)/32*4 = 4 bytes; at 24
  // bits, (240+31)/32*4 = 32.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
  if (dataAt > f.size() || stride * height > f.size() - dataAt) {
    why = "the pixel data are cut short";
    return std::nullopt;
  }
  TBmpDots dots;
  dots.Width = width;
  dots.Height = static_cast<int>(height);
  dots.Black.assign(static_cast<std::size_t>(width) * height, 0);
  for (std::int64_t y = 0; y < height; ++y) {
    // Bottom-up files store the last row first, so y counts from the top either way.
    const std::uint64_t row = dataAt + stride * (topDown ? y : height - 1 - y);
    for (std::int32_t x = 0; x < width; ++x) {
      bool black = false;
      if (bits <= 8) {
        const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
        // Pixels are packed from the most significant bit. At 4 bits, x=3 gives bit 12, so byte 1
        // with shift 8-4-4=0, which is the low nibble.
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        const unsigned index = (f[row + bit / 8] >> shift) & ((1u << bits) - 1);
        // An index past the colour table counts as white.
        black = index < paletteBlack.size() && paletteBlack[index];
      } else {
        const std::uint64_t at = row + static_cast<std::uint64_t>(x) * (bits / 8);
        // Each pixel is black only when its first three bytes are all zero; the fourth byte of a
        // 32-bit pixel is not read.
        black = f[at] == 0 && f[at + 1] == 0 && f[at + 2] == 0;
      }
      dots.Black[static_cast<std::size_t>(y) * width + x] = black;
    }
  }
  return dots;
}

}  // namespace zel
