/*
 * RenderBarcode turns a TBarcodeSpec into libzint settings, encodes the data into libzint's RGB
 * bitmap and converts that into a TDotPicture where dark pixels are black. When human-readable
 * text is asked for, the bitmap is cut at the bar height and the text rows are restacked above the
 * bars, below them, or both. AlignOnLine then places a rendered symbol on a line of given width.
 * The libzint symbol is owned by a unique_ptr, so every return frees it.
 */
#include "emulator/model/graphics/BarcodeRender.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace zel::emu {

namespace {

struct TSymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// Reads rows firstRow onward from libzint's 3-bytes-per-pixel bitmap, using the first byte of each
// pixel. The caller keeps firstRow + rows within bitmap_height.
TDotPicture FromBitmap(const zint_symbol& s, int firstRow, int rows) {
  TDotPicture p(s.bitmap_width, rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < s.bitmap_width; ++x) {
      const unsigned char* px = s.bitmap + (static_cast<std::size_t>(firstRow + y) * s.bitmap_width + x) * 3;
      p.Set(x, y, px[0] < 128);
    }
  return p;
}

}  // namespace

TBarcodeResult RenderBarcode(const TBarcodeSpec& spec) {
  TBarcodeResult r;
  std::unique_ptr<zint_symbol, TSymbolDeleter> s(ZBarcode_Create());
  if (!s) {
    r.why = "out of memory";
    return r;
  }
  const int module = spec.moduleDots < 1 ? 1 : spec.moduleDots;
  s->symbology = spec.symbology;
  // For example, a module of 3 dots sets scale 1.5.
  s->scale = static_cast<float>(module) * 0.5f;  // one X-dimension is two bitmap pixels at scale 1
  // libzint takes height in modules, so heightDots 100 with module 2 sets 50.
  if (spec.heightDots > 0) s->height = static_cast<float>(spec.heightDots) / static_cast<float>(module);
  s->option_1 = spec.option1;
  s->option_2 = spec.option2;
  s->option_3 = spec.option3;
  s->input_mode = spec.gs1 ? GS1_MODE : DATA_MODE;
  s->show_hrt = spec.textBelow || spec.textAbove ? 1 : 0;
  s->output_options |= BARCODE_QUIET_ZONES;
  const int rc = ZBarcode_Encode_and_Buffer(s.get(), reinterpret_cast<const unsigned char*>(spec.data.data()),
                                            static_cast<int>(spec.data.size()), 0);
  if (rc >= ZINT_ERROR || !s->bitmap) {
    r.why = s->errtxt;
    return r;
  }
  r.ok = true;
  const TDotPicture whole = FromBitmap(*s, 0, s->bitmap_height);
  if (!s->show_hrt) {
    r.picture = whole;
    return r;
  }
  // The text is under the bars: the rows below the bar height are moved or copied over them.
  const int bars = std::clamp(spec.heightDots, 0, s->bitmap_height);
  const TDotPicture text = FromBitmap(*s, bars, s->bitmap_height - bars);
  const TDotPicture barsOnly = FromBitmap(*s, 0, bars);
  r.picture = TDotPicture(whole.width, 0);
  if (spec.textAbove) r.picture.Append(text);
  r.picture.Append(barsOnly);
  if (spec.textBelow) r.picture.Append(text);
  return r;
}

TDotPicture AlignOnLine(const TDotPicture& symbol, int width, int alignment) {
  TDotPicture line(width, symbol.height);
  const int spare = width - symbol.width;
  // With width 576 and a 200-dot symbol, spare is 376, giving left 188 centred, 0 left and 376
  // right. A symbol wider than the line loses the dots Set drops.
  const int left = alignment == 1 ? 0 : alignment == 2 ? spare : spare / 2;
  for (int y = 0; y < symbol.height; ++y)
    for (int x = 0; x < symbol.width; ++x) line.Set(left + x, y, symbol.At(x, y));
  return line;
}

}  // namespace zel::emu
