#pragma once
// The fonts the virtual register prints with: 256 glyphs each, indexed by
// device byte (Windows-1251). Fonts 1..8 and the factory font 9 come from
// Debian console fonts, converted at build time (emulator/fonts/); a user font
// loaded from a font file (docs/font-file.md) replaces font 9.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel::emu {

struct TTapeFont {
  int Width = 0;   // cell width in dots
  int Height = 0;  // cell height in dots
  std::vector<std::uint8_t> Glyphs;  // 256 glyphs of Height rows of Stride() bytes

  int Stride() const { return (Width + 7) / 8; }
  // Dot (x, y) of the glyph of a device byte.
  bool Dot(std::uint8_t byte, int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(byte) * static_cast<std::size_t>(Height) + static_cast<std::size_t>(y)) *
                               static_cast<std::size_t>(Stride()) + static_cast<std::size_t>(x / 8);
    return at < Glyphs.size() && (Glyphs[at] & (0x80 >> (x % 8)));
  }
};

// Fonts 1..9 in order (index 0 is font 1); generated.
const std::vector<TTapeFont>& BuiltInFonts();

// Font file: "ZSPF", version 1, cell width 1..32, cell height 1..64, a zero
// byte, then 256 glyphs. Nothing (and why in error) for anything else.
inline constexpr int kMaxFontWidth = 32;
inline constexpr int kMaxFontHeight = 64;
std::optional<TTapeFont> ParseFontFile(const std::string& bytes, std::string* error = nullptr);
// The file of a font, as ParseFontFile reads it.
std::string FontFileBytes(const TTapeFont& font);

}  // namespace zel::emu
