#pragma once
// The tape as a picture. A station's tape is a list of printed items, drawn in
// order from the top onto a 1-bit picture as wide as the print head:
//   text   one row of glyph cells in its font (wide: every dot doubled across
//          and down), cut off at the right edge; characters are device bytes
//   feed   `count` empty lines of font 1's height
//   cut    a band with a dashed line across; a partial cut leaves the middle
//   image  its rows as they are, from the left edge (graphics, barcodes)
// To draw a new kind of item, add it to TTapeItem::EKind and give it a case in
// ItemHeight and DrawItem (TapeRender.cpp); everything else follows.
#include <functional>
#include <vector>

#include "emulator/model/DeviceState.h"
#include "emulator/model/TapeBitmap.h"
#include "emulator/model/TapeFonts.h"

namespace zel::emu {

// The font a number draws with; nullptr for an unknown number (font 1 is used).
using TFontLookup = std::function<const TTapeFont*(int font)>;

inline constexpr int kCutBand = 16;  // rows a cut takes

TBitmap RenderTape(const std::vector<TTapeItem>& items, int width, const TFontLookup& fonts);

// Draws text in a font at (x, y) onto a picture: the renderer's own text
// drawing, for tests that compare a line with its glyphs.
void DrawText(TBitmap& bitmap, int x, int y, const std::string& utf8, const TTapeFont& font, bool wide);

}  // namespace zel::emu
