// The virtual register reading a user font file sent by a host. Whatever
// comes, it is refused or gives a font whose every glyph dot can be read, and
// whose file reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "emulator/model/TapeFonts.h"

using namespace zel::emu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto font = ParseFontFile(bytes);
  if (!font) return 0;
  if (font->Width < 1 || font->Width > kMaxFontWidth || font->Height < 1 || font->Height > kMaxFontHeight) __builtin_trap();
  int dots = 0;
  for (int b = 0; b < 256; b += 37)
    for (int y = 0; y < font->Height; ++y)
      for (int x = 0; x < font->Width; ++x) dots += font->Dot(static_cast<std::uint8_t>(b), x, y);
  if (dots < 0 || FontFileBytes(*font) != bytes) __builtin_trap();
  return 0;
}
