/*
 * Turns the list of printed items into one picture in two passes: the heights of all items are
 * summed to size the bitmap, then each item is drawn at the running row. Both passes take heights
 * from ItemHeight, so every item lands inside the picture.
 */
#include "emulator/model/TapeRender.h"

#include "common/TextCodec.h"

namespace zel::emu {

namespace {

const TTapeFont& FontOf(const TTapeItem& item, const TFontLookup& fonts) {
  if (const TTapeFont* f = fonts(item.font)) return *f;
  // Font 1 is the fallback and is dereferenced without a check, so the lookup must find it.
  return *fonts(1);
}

int ItemHeight(const TTapeItem& item, const TFontLookup& fonts) {
  switch (item.kind) {
    case TTapeItem::kText: return FontOf(item, fonts).Height * (item.wide ? 2 : 1);
    // A negative count feeds nothing; with a 24-row font 1, a count of 3 takes 72 rows.
    case TTapeItem::kFeed: return fonts(1)->Height * (item.count > 0 ? item.count : 0);
    case TTapeItem::kCut: return kCutBand;
    case TTapeItem::kImage: return item.image ? item.image->Height : 0;
  }
  return 0;
}

void DrawCut(TBitmap& b, int y, bool partial) {
  // The dashed line is two rows at the middle of the band: rows y + 7 and y + 8 of its 16.
  const int line = y + kCutBand / 2 - 1;
  // A partial cut leaves a 48-dot gap around the centre: at width 384, dots 168..215 stay white.
  const int keepFrom = b.Width / 2 - 24, keepTo = b.Width / 2 + 24;
  for (int x = 0; x < b.Width; ++x) {
    if (partial && x >= keepFrom && x < keepTo) continue;
    // Dashes of 6 dots, then 6 dots of gap.
    if ((x / 6) % 2 == 0) {
      b.Set(x, line);
      b.Set(x, line + 1);
    }
  }
}

void DrawImage(TBitmap& b, int y, const TBitmap& image) {
  for (int row = 0; row < image.Height; ++row)
    for (int x = 0; x < image.Width && x < b.Width; ++x)
      if (image.Pixel(x, row)) b.Set(x, y + row);
}

void DrawItem(TBitmap& b, int y, const TTapeItem& item, const TFontLookup& fonts) {
  switch (item.kind) {
    case TTapeItem::kText: DrawText(b, 0, y, item.text, FontOf(item, fonts), item.wide); break;
    case TTapeItem::kFeed: break;
    case TTapeItem::kCut: DrawCut(b, y, item.partial); break;
    case TTapeItem::kImage:
      if (item.image) DrawImage(b, y, *item.image);
      break;
  }
}

}  // namespace

void DrawText(TBitmap& b, int x, int y, const std::string& utf8, const TTapeFont& font, bool wide) {
  const int scale = wide ? 2 : 1;
  // Each character becomes one Windows-1251 byte, the index of its glyph.
  for (const char c : Utf8ToCp1251(utf8, ECodecMode::Lenient)) {
    // Stops once a cell would start past the right edge; a cell that only partly fits is clipped
    // by Set.
    if (x >= b.Width) break;
    const auto byte = static_cast<std::uint8_t>(c);
    for (int gy = 0; gy < font.Height; ++gy)
      for (int gx = 0; gx < font.Width; ++gx)
        if (font.Dot(byte, gx, gy))
          for (int d = 0; d < scale * scale; ++d) b.Set(x + gx * scale + d % scale, y + gy * scale + d / scale);
    x += font.Width * scale;
  }
}

TBitmap RenderTape(const std::vector<TTapeItem>& items, int width, const TFontLookup& fonts) {
  int height = 0;
  for (const auto& item : items) height += ItemHeight(item, fonts);
  TBitmap b(width, height);
  int y = 0;
  for (const auto& item : items) {
    DrawItem(b, y, item, fonts);
    y += ItemHeight(item, fonts);
  }
  return b;
}

}  // namespace zel::emu
