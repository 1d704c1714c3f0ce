/*
 * Checks a user font file's 8-byte header and that the file's length equals the header plus 256
 * glyph bitmaps sized by the cell.
 */
#include "catalogue/FontFile.h"

#include <cstdint>

namespace zel {

namespace {
std::optional<TFontFileInfo> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}
}  // namespace

std::optional<TFontFileInfo> CheckFontFile(const std::string& bytes, std::string* error) {
  if (bytes.size() < kFontFileHeader || bytes.compare(0, 4, "ZSPF") != 0) return Fail(error, "not a font file");
  if (bytes[4] != 1) return Fail(error, "unknown font file version");
  TFontFileInfo f{static_cast<std::uint8_t>(bytes[5]), static_cast<std::uint8_t>(bytes[6])};
  if (f.Width < 1 || f.Width > kMaxFontWidth || f.Height < 1 || f.Height > kMaxFontHeight || bytes[7] != 0)
    return Fail(error, "cell size out of range");
  // Rows round up to whole bytes: a 9 by 16 cell gives 256 × 16 × 2 = 8192 glyph bytes, so the
  // file must be 8200 bytes.
  const std::size_t glyphs = 256 * static_cast<std::size_t>(f.Height * ((f.Width + 7) / 8));
  if (bytes.size() != kFontFileHeader + glyphs) return Fail(error, "wrong font file size");
  return f;
}

}  // namespace zel
