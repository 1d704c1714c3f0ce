#pragma once
// Barcodes of the virtual register drawn as dots with libzint.
#include <string>

#include "emulator/model/graphics/DotPicture.h"

namespace zel::emu {

struct TBarcodeSpec {
  int symbology = 0;       // a libzint symbology
  std::string data;
  int moduleDots = 2;      // dots per module (bar width, or 2D dot size)
  int heightDots = 100;    // height of the bars of a linear symbol
  int option1 = -1, option2 = 0, option3 = 0;  // libzint's symbol options (-1: its default)
  bool gs1 = false;        // data in GS1 form, "[01]..."
  bool textBelow = false;  // human readable text under the bars
  bool textAbove = false;  // ... and over them
};

struct TBarcodeResult {
  bool ok = false;
  std::string why;         // libzint's reason when not ok
  TDotPicture picture;     // the symbol with its quiet zones
};

TBarcodeResult RenderBarcode(const TBarcodeSpec& spec);

// The picture placed on a line of `width` dots: 0 centred, 1 left, 2 right.
TDotPicture AlignOnLine(const TDotPicture& symbol, int width, int alignment);

}  // namespace zel::emu
