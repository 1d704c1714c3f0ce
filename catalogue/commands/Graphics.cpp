// Graphics memory, dot lines and barcodes.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Appends the graphics and barcode rows to c, after what it holds. Loading comes before printing:
// LoadLineData or LoadLineDataEx fill the graphics memory that Draw and DrawEx print, and
// LoadBlockData fills the blocks that Print2DBarcode reads from its start block on.
void AddGraphicsRows(TRows& c) {
  // One print-flags field is shared by DrawEx, PrintLine, DrawScale, PrintGraphics512 and
  // Print2DBarcode. It is the last request field in each of them except PrintLine, where it comes
  // right after the password.
  const TFieldDef kFlags = U("PrintFlags", 1);
  // First and last line numbers for DrawEx, DrawScale and PrintGraphics512. They take 2 where
  // Draw's take 1, which goes with lines up to 1200 against Draw's 1..200; 1200 is more than 255.
  const TFieldDef kLines[] = {U("FirstLineNumber", 2), U("LastLineNumber", 2)};
  // Worked sizes from the descriptions: a 320-dot narrow line is 40 bytes at 8 dots a byte, and a
  // 512-dot line is 64 bytes. So LoadGraphics512 with LineLength 64 and LineNumber 3 carries 192
  // bytes of LineData. LoadLineDataEx splits its data into 40-byte lines, so 100 bytes fill three
  // lines of 40, 40 and 20 bytes.
  c.insert(c.end(), {
      {"LoadLineData", 0xC0, {kPwd, U("LineNumber", 1), Raw("LineData")}, {kOp},
       "Loads one narrow line (40 bytes, 320 dots; bytes past them are dropped) into line 1..200 of the graphics memory"},
      {"Draw", 0xC1, {kPwd, U("FirstLineNumber", 1), U("LastLineNumber", 1)}, {kOp},
       "Prints lines 1..200 of the graphics memory on the receipt tape"},
      {"PrintBarCode", 0xC2, {kPwd, TxtEnd("BarCode")}, {kOp},
       "Prints an EAN-13 barcode of 12 digits (13 with the check digit, which must be right)"},
      {"DrawEx", 0xC3, {kPwd, kLines[0], kLines[1], kFlags}, {kOp},
       "Prints lines 1..1200 of the graphics memory on the tapes named by the flags"},
      {"LoadLineDataEx", 0xC4, {kPwd, U("LineNumber", 2), Raw("LineData")}, {kOp},
       "Loads one or more narrow lines of 40 bytes (a shorter last one) from line 1..1200 on"},
      {"PrintLine", 0xC5, {kPwd, kFlags, U("LineNumber", 2), U("LineSwapBytes", 1), Raw("LineData")}, {kOp},
       "Prints a dot line of up to 72 bytes n times; with LineSwapBytes bit 7 of each byte is its leftmost dot"},
      {"DrawScale", 0xC6, {kPwd, kLines[0], kLines[1], U("VertScale", 1), U("HorizScale", 1), kFlags}, {kOp},
       "Prints narrow graphics lines, each dot VertScale dots high and HorizScale dots wide"},
      {"LoadGraphics512", 0xC7,
       {kPwd, U("GraphBufferType", 1), U("LineLength", 1), U("FirstLineNumber", 2), U("LineNumber", 2),
        Raw("LineData")},
       {kOp},
       "Loads LineNumber lines of LineLength bytes: buffer 0 the narrow memory (40), 1 the 512-dot one (64)"},
      {"PrintGraphics512", 0xC8,
       {kPwd, U("GraphBufferType", 1), kLines[0], kLines[1], U("VertScale", 1), U("HorizScale", 1), kFlags},
       {kOp}, "Prints lines of buffer 0 or 1 with their scales"},
      {"PrintBarcodeLine", 0xC9,
       {kPwd, U("LineNumber", 2), U("BarcodeType", 1), U("BarWidth", 1), U("BarcodeAlignment", 1),
        U("PrintBarcodeText", 1), U("LineSwapBytes", 1), TxtEnd("BarCode")},
       {kOp}, "Prints a linear barcode as dot lines, LineNumber dots high; 2D types answer 201"},
      {"PrintBarcodeGraph", 0xCA,
       {kPwd, U("LineNumber", 2), U("FirstLineNumber", 2), U("BarcodeType", 1), U("BarWidth", 1),
        U("BarcodeAlignment", 1), U("PrintBarcodeText", 1), TxtEnd("BarCode")},
       {kOp}, "Prints a barcode through the graphics memory from FirstLineNumber; the Code 128 A/B/C types answer 201"},
      {"PrintBarcodeUsingPrinter", 0xCB,
       {kPwd, U("BarcodeType", 1), U("LineNumber", 2), U("BarWidth", 1), U("HRIPosition", 1), U("FontType", 1),
        TxtEnd("BarCode")},
       {kOp}, "Prints a barcode with the printer's own barcode command (printer type codes)"},
      {"LoadBlockData", 0xCC, {kPwd, U("BlockType", 1), U("BlockNumber", 1), Raw("BlockData")}, {kOp},
       "Loads up to 64 bytes of 2D symbol data into block 0..255"},
      {"Print2DBarcode", 0xCD,
       {kPwd, U("BarcodeType", 1), U("BarcodeDataLength", 2), U("BarcodeStartBlockNumber", 1),
        U("BarcodeParameter1", 1), U("BarcodeParameter2", 1), U("BarcodeParameter3", 1), U("BarcodeParameter4", 1),
        U("BarcodeParameter5", 1), U("BarcodeAlignment", 1), kFlags},
       {kOp}, "Prints a 2D symbol of the data in the blocks from the start block on"},
  });
}

}  // namespace zel::rows
