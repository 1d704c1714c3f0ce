#include "emulator/model/TapeFonts.h"

namespace zel::emu {

std::optional<TTapeFont> ParseFontFile(const std::string& bytes, std::string* error) {
  const std::optional<TFontFileInfo> info = CheckFontFile(bytes, error);
  if (!info) return std::nullopt;
  TTapeFont f;
  f.Width = info->Width;
  f.Height = info->Height;
  f.Glyphs.assign(bytes.begin() + kFontFileHeader, bytes.end());
  return f;
}

std::string FontFileBytes(const TTapeFont& font) {
  std::string out = "ZSPF";
  out += '\1';
  out += static_cast<char>(font.Width);
  out += static_cast<char>(font.Height);
  out += '\0';
  out.append(font.Glyphs.begin(), font.Glyphs.end());
  return out;
}

}  // namespace zel::emu
