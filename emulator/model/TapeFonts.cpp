/*
 * Reads and writes the font file: an 8-byte header (the four magic bytes, version 1, cell width,
 * cell height, a zero byte), then the glyph table copied as it is. ParseFontFile accepts only that
 * exact layout and FontFileBytes writes it, so a font written by one reads back through the other.
 */
#include "emulator/model/TapeFonts.h"

namespace zel::emu {

namespace {
constexpr char kMagic[] = {'Z', 'S', 'P', 'F'};
constexpr std::size_t kHeaderSize = 8;

std::optional<TTapeFont> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}
}  // namespace

std::optional<TTapeFont> ParseFontFile(const std::string& bytes, std::string* error) {
  if (bytes.size() < kHeaderSize || bytes.compare(0, 4, kMagic, 4) != 0) return Fail(error, "not a font file");
  if (bytes[4] != 1) return Fail(error, "unknown font file version");
  TTapeFont f;
  f.Width = static_cast<std::uint8_t>(bytes[5]);
  f.Height = static_cast<std::uint8_t>(bytes[6]);
  if (f.Width < 1 || f.Width > kMaxFontWidth || f.Height < 1 || f.Height > kMaxFontHeight)
    return Fail(error, "cell size out of range");
  // 256 glyphs of Height rows of Stride() bytes: a 12x24 font has stride 2, so 256 * 24 * 2 =
  // 12288 glyph bytes and a 12296-byte file.
  const std::size_t size = 256 * static_cast<std::size_t>(f.Height * f.Stride());
  if (bytes.size() != kHeaderSize + size) return Fail(error, "wrong font file size");
  f.Glyphs.assign(bytes.begin() + kHeaderSize, bytes.end());
  return f;
}

std::string FontFileBytes(const TTapeFont& font) {
  std::string out(kMagic, 4);
  out += '\1';
  out += static_cast<char>(font.Width);
  out += static_cast<char>(font.Height);
  out += '\0';
  out.append(font.Glyphs.begin(), font.Glyphs.end());
  return out;
}

}  // namespace zel::emu
