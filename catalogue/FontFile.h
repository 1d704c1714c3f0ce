#pragma once
// User font files (docs/font-file.md): "ZSPF", version 1, cell width 1..32,
// cell height 1..64, a zero byte, then 256 glyphs of height rows of
// (width + 7) / 8 bytes. The driver checks a file before sending it, the
// register before it prints with it.
#include <cstddef>
#include <optional>
#include <string>

namespace zel {

inline constexpr std::size_t kFontFileHeader = 8;
inline constexpr int kMaxFontWidth = 32;
inline constexpr int kMaxFontHeight = 64;

struct TFontFileInfo {
  int Width = 0;
  int Height = 0;
};

// Nothing (and why in error) for anything but a whole font file.
std::optional<TFontFileInfo> CheckFontFile(const std::string& bytes, std::string* error = nullptr);

}  // namespace zel
