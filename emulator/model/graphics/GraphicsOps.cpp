// Graphics memory, dot lines and barcodes on the receipt tape.
#include <zint.h>

#include <algorithm>
#include <cctype>

#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/graphics/BarcodeRender.h"

namespace zel::emu {
namespace {

using enum EPassword;

// The head is 576 dots, or 72 bytes. Narrow-buffer lines of 320 dots leave its right part white.
constexpr int kHeadDots = 576;              // the print head
constexpr int kHeadBytes = kHeadDots / 8;
constexpr int kDrawLines = 200;             // lines the short commands reach
constexpr int kMaxBarWidth = 8;
constexpr int kMaxBarHeight = 1199;
constexpr int kBlankRows = 8;               // white rows around a barcode

// An empty string never passes. Characters are widened as unsigned char, so bytes of 128 and up
// fail both Code 128 set tests.
bool AllOf(const std::string& s, int (*pred)(int)) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [&](unsigned char c) { return pred(c) != 0; });
}
int IsDigit(int c) { return c >= '0' && c <= '9'; }
int IsSetA(int c) { return c >= 0 && c < 96; }          // Code 128 set A: controls, digits, upper case
int IsSetB(int c) { return c >= 32 && c < 128; }        // Code 128 set B: printable ASCII

// A type's ways are masked with the calling command's way. PrintBarcodeLine tests kLines and
// PrintBarcodeGraph tests kGraphics.
enum EWay { kLines = 1, kGraphics = 2, kBoth = 3 };

// Types of PrintBarcodeLine and PrintBarcodeGraph (BarcodeType 0..12).
struct TLinearType {
  int symbology;
  int ways;
  bool (*fits)(const std::string&);  // nullptr: libzint decides
};
// The index is the BarcodeType. Types 0 to 2 are Code 128 restricted by their fits test: set A
// characters, set B characters, or an even count of digits. Types 0 to 2 can only be drawn as
// lines and types 3, 10 and 11 only as graphics. The other way answers kBarcodeMethod.
const TLinearType kLinearTypes[] = {
    {BARCODE_CODE128, kLines, [](const std::string& s) { return AllOf(s, IsSetA); }},
    {BARCODE_CODE128B, kLines, [](const std::string& s) { return AllOf(s, IsSetB); }},
    {BARCODE_CODE128, kLines, [](const std::string& s) { return AllOf(s, IsDigit) && s.size() % 2 == 0; }},
    {BARCODE_QRCODE, kGraphics, nullptr},
    {BARCODE_CODE128, kBoth, nullptr},
    {BARCODE_CODE39, kBoth, nullptr},
    {BARCODE_CODE93, kBoth, nullptr},
    {BARCODE_ITF14, kBoth, nullptr},
    {BARCODE_UPCA, kBoth, nullptr},
    {BARCODE_UPCE, kBoth, nullptr},
    {BARCODE_PDF417, kGraphics, nullptr},
    {BARCODE_AZTEC, kGraphics, nullptr},
    {BARCODE_C25INTER, kBoth, nullptr},
};

// Types of the printer's own barcode command (PrintBarcodeUsingPrinter).
struct TPrinterType {
  int code;
  int symbology;
};
// Codes 9, 18 and 19 are absent, so they answer kBadParameter. Codes 2 and 3 share a symbology and
// are told apart only by the data length checks below.
const TPrinterType kPrinterTypes[] = {
    {0, BARCODE_UPCA}, {1, BARCODE_UPCE}, {2, BARCODE_EANX}, {3, BARCODE_EANX}, {4, BARCODE_CODE39},
    {5, BARCODE_C25INTER}, {6, BARCODE_CODABAR}, {7, BARCODE_CODE93}, {8, BARCODE_CODE128},
    {10, BARCODE_PDF417}, {11, BARCODE_DBAR_OMN}, {12, BARCODE_DBAR_OMN}, {13, BARCODE_DBAR_LTD},
    {14, BARCODE_DBAR_EXP}, {15, BARCODE_DBAR_STK}, {16, BARCODE_DBAR_OMNSTK}, {17, BARCODE_DBAR_EXPSTK},
    {20, BARCODE_CODE32},
};

bool IsExpanded(int symbology) { return symbology == BARCODE_DBAR_EXP || symbology == BARCODE_DBAR_EXPSTK; }

// A dot line of up to 72 bytes: bit 0 of each byte is its leftmost dot, bit 7 with swap.
TDotPicture DotRow(const Bytes& data, bool swap) {
  // Byte i covers dots 8i to 8i+7. For example, bit 0 of byte 2 lights dot 16, or dot 23 with
  // swap.
  TDotPicture row(kHeadDots, 1);
  for (std::size_t i = 0; i < data.size(); ++i)
    for (int bit = 0; bit < 8; ++bit)
      if (data[i] & (1u << bit)) row.Set(static_cast<int>(i) * 8 + (swap ? 7 - bit : bit), 0, true);
  return row;
}

// A picture on the tapes the request's flags name (the receipt tape when it has none).
void PutOnTapes(TOpContext& c, TDotPicture picture, const TFieldValues& in) {
  // Bit 0 of the flags is the receipt tape and bit 1 the journal. Flags 3 print on both and 0 on
  // neither. The bitmap is made once and shared by both tapes.
  const std::int64_t flags = in.Has("PrintFlags") ? in.Int("PrintFlags") : 1;
  const auto bitmap = ToBitmap(picture);
  if (flags & 1) c.tape.Image(bitmap);
  if (flags & 2) c.journal.Image(bitmap);
}

// Draws a rendered symbol with white rows around it, or answers why it cannot be drawn.
std::uint8_t PutSymbol(TOpContext& c, const TBarcodeSpec& spec, int alignment, const TFieldValues& in) {
  // A libzint failure and a symbol wider than the head both answer kBarcodeData. The symbol gets 8
  // white rows above and below, so 100 rows become 116.
  const TBarcodeResult r = RenderBarcode(spec);
  if (!r.ok) return kBarcodeData;
  if (r.picture.width > kHeadDots) return kBarcodeData;  // wider than the head
  TDotPicture picture(kHeadDots, kBlankRows);
  picture.Append(AlignOnLine(r.picture, kHeadDots, alignment));
  picture.Append(TDotPicture(kHeadDots, kBlankRows));
  PutOnTapes(c, std::move(picture), in);
  return kOk;
}

std::uint8_t LoadLineData(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t line = in.Int("LineNumber");
  const Bytes data = in.Bin("LineData");
  if (line < 1 || line > kDrawLines || data.empty()) return kBadParameter;
  // Dots past the line's 320 are dropped.
  Bytes& target = c.graphics.narrow[line - 1];
  // The line is cleared first, so short data leave the rest of it white.
  std::fill(target.begin(), target.end(), 0);
  std::copy(data.begin(), data.begin() + std::min<std::ptrdiff_t>(data.size(), TGraphicsMemory::kNarrowBytes),
            target.begin());
  return kOk;
}

std::uint8_t LoadLineDataEx(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t first = in.Int("LineNumber");
  const Bytes data = in.Bin("LineData");
  // The line count rounds up. For example, 100 bytes fill 3 lines, and the last one gets 20 bytes
  // followed by zeros. Lines may reach 1200.
  const std::int64_t count = (static_cast<std::int64_t>(data.size()) + TGraphicsMemory::kNarrowBytes - 1) /
                             TGraphicsMemory::kNarrowBytes;
  if (first < 1 || count < 1 || first + count - 1 > TGraphicsMemory::kLines) return kBadParameter;
  for (std::int64_t i = 0; i < count; ++i) {
    Bytes& target = c.graphics.narrow[first - 1 + i];
    std::fill(target.begin(), target.end(), 0);
    const auto from = data.begin() + i * TGraphicsMemory::kNarrowBytes;
    std::copy(from, from + std::min<std::ptrdiff_t>(TGraphicsMemory::kNarrowBytes, data.end() - from), target.begin());
  }
  return kOk;
}

std::uint8_t LoadGraphics512(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t type = in.Int("GraphBufferType");
  const std::int64_t length = in.Int("LineLength");
  const std::int64_t first = in.Int("FirstLineNumber");
  const std::int64_t count = in.Int("LineNumber");
  const Bytes data = in.Bin("LineData");
  // Type 0 is the narrow buffer of 40-byte lines and type 1 the wide one of 64. LineData must be
  // exactly LineLength × LineNumber bytes, such as 64 × 10 = 640.
  const int bytes = type == 0 ? TGraphicsMemory::kNarrowBytes : TGraphicsMemory::kWideBytes;
  if (type < 0 || type > 1 || length < 1 || length > bytes || count < 1 || first < 1 ||
      first + count - 1 > TGraphicsMemory::kLines || static_cast<std::int64_t>(data.size()) != length * count)
    return kBadParameter;
  std::vector<Bytes>& buffer = type == 0 ? c.graphics.narrow : c.graphics.wide;
  for (std::int64_t i = 0; i < count; ++i) {
    Bytes& target = buffer[first - 1 + i];
    // Bytes past LineLength in each line are cleared, not kept.
    std::fill(target.begin(), target.end(), 0);
    std::copy(data.begin() + i * length, data.begin() + (i + 1) * length, target.begin());
  }
  return kOk;
}

// Prints lines FirstLineNumber..LastLineNumber of a buffer with the scales of
// the request (1 when it has none), on the receipt tape when the flags name it.
std::uint8_t DrawLines(TOpContext& c, const std::vector<Bytes>& buffer, int bytes, const TFieldValues& in,
                       int lastAllowed) {
  const std::int64_t first = in.Int("FirstLineNumber");
  const std::int64_t last = in.Int("LastLineNumber");
  const std::int64_t vert = in.Int("VertScale", 1);
  const std::int64_t horiz = in.Int("HorizScale", 1);
  if (first < 1 || last < first || last > lastAllowed || vert < 1 || vert > 255 || horiz < 1 || horiz > 255)
    return kBadParameter;
  TDotPicture picture(kHeadDots, static_cast<int>((last - first + 1) * vert));
  for (std::int64_t line = first; line <= last; ++line)
    for (int x = 0; x < bytes * 8; ++x) {
      if (!(buffer[line - 1][x / 8] & (1u << (x % 8)))) continue;
      for (std::int64_t dy = 0; dy < vert; ++dy)
        for (std::int64_t dx = 0; dx < horiz; ++dx)
          picture.Set(static_cast<int>(x * horiz + dx), static_cast<int>((line - first) * vert + dy), true);
    }
  PutOnTapes(c, std::move(picture), in);
  return kOk;
}

std::uint8_t Draw(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  return DrawLines(c, c.graphics.narrow, TGraphicsMemory::kNarrowBytes, in, kDrawLines);
}

std::uint8_t DrawEx(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  return DrawLines(c, c.graphics.narrow, TGraphicsMemory::kNarrowBytes, in, TGraphicsMemory::kLines);
}

std::uint8_t DrawScale(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  return DrawLines(c, c.graphics.narrow, TGraphicsMemory::kNarrowBytes, in, TGraphicsMemory::kLines);
}

std::uint8_t PrintGraphics512(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t type = in.Int("GraphBufferType");
  if (type < 0 || type > 1) return kBadParameter;
  // The password is checked here, once the buffer type is valid. An unknown password is one
  // OperatorOf maps to 0.
  if (c.OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  return type == 0 ? DrawLines(c, c.graphics.narrow, TGraphicsMemory::kNarrowBytes, in, TGraphicsMemory::kLines)
                   : DrawLines(c, c.graphics.wide, TGraphicsMemory::kWideBytes, in, TGraphicsMemory::kLines);
}

std::uint8_t PrintLine(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t times = in.Int("LineNumber");
  const Bytes data = in.Bin("LineData");
  // The row is repeated LineNumber times, 1 to 65535, from 1 to 72 bytes of data.
  if (times < 1 || times > 65535 || data.empty() || data.size() > kHeadBytes) return kBadParameter;
  const TDotPicture row = DotRow(data, in.Int("LineSwapBytes") != 0);
  TDotPicture picture(kHeadDots, static_cast<int>(times));
  for (int y = 0; y < picture.height; ++y)
    std::copy(row.dots.begin(), row.dots.end(), picture.dots.begin() + static_cast<std::ptrdiff_t>(y) * kHeadDots);
  PutOnTapes(c, std::move(picture), in);
  return kOk;
}

std::uint8_t PrintBarCode(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::string code = in.Str("BarCode");
  // EAN-13 data of 12 or 13 digits are printed 80 dots high and centred, with text below.
  if (!AllOf(code, IsDigit) || (code.size() != 12 && code.size() != 13)) return kBarcodeData;
  TBarcodeSpec spec;
  spec.symbology = BARCODE_EANX;
  spec.data = code;
  spec.heightDots = 80;
  spec.textBelow = true;
  return PutSymbol(c, spec, 0, in);
}

std::uint8_t PrintLinearBarcode(TOpContext& c, const TFieldValues& in, bool asLines) {
  const std::int64_t type = in.Int("BarcodeType");
  const std::int64_t width = in.Int("BarWidth");
  const std::int64_t height = in.Int("LineNumber");
  const std::int64_t alignment = in.Int("BarcodeAlignment");
  const std::int64_t text = in.Int("PrintBarcodeText");
  // BarWidth is the module size in dots (1 to 8) and LineNumber is the bar height (1 to 1199).
  // PrintBarcodeText is 0 for none, 1 for below, 2 for above and 3 for both.
  if (type < 0 || type >= static_cast<std::int64_t>(std::size(kLinearTypes)) || width < 1 ||
      width > kMaxBarWidth || height < 1 || height > kMaxBarHeight || alignment < 0 || alignment > 2 ||
      text < 0 || text > 3)
    return kBadParameter;
  const TLinearType& t = kLinearTypes[type];
  if (!(t.ways & (asLines ? kLines : kGraphics))) return kBarcodeMethod;
  const std::string data = in.Str("BarCode");
  // Only types 0 to 2 are checked here. For the others, libzint's own rejection becomes
  // kBarcodeData in PutSymbol.
  if (t.fits && !t.fits(data)) return kBarcodeData;
  TBarcodeSpec spec;
  spec.symbology = t.symbology;
  spec.data = data;
  spec.moduleDots = static_cast<int>(width);
  spec.heightDots = static_cast<int>(height);
  spec.textBelow = text == 1 || text == 3;
  spec.textAbove = text == 2 || text == 3;
  return PutSymbol(c, spec, static_cast<int>(alignment), in);
}

std::uint8_t PrintBarcodeLine(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  return PrintLinearBarcode(c, in, true);
}

std::uint8_t PrintBarcodeGraph(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t first = in.Int("FirstLineNumber");
  if (first < 0 || first > kMaxBarHeight) return kBadParameter;
  // The password is checked only after FirstLineNumber passes its range.
  if (c.OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  return PrintLinearBarcode(c, in, false);
}

std::uint8_t PrintBarcodeUsingPrinter(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t code = in.Int("BarcodeType");
  const auto t = std::find_if(std::begin(kPrinterTypes), std::end(kPrinterTypes),
                              [&](const TPrinterType& p) { return p.code == code; });
  const std::int64_t width = in.Int("BarWidth");
  const std::int64_t height = in.Int("LineNumber");
  const std::int64_t hri = in.Int("HRIPosition");
  // Bars here are at most 255 dots high. HRIPosition 1 puts the text above and 2 below, the
  // reverse of PrintBarcodeText. The symbol is always centred.
  if (t == std::end(kPrinterTypes) || width < 1 || width > kMaxBarWidth || height < 1 || height > 255 || hri < 0 ||
      hri > 3)
    return kBadParameter;
  std::string data = in.Str("BarCode");
  TBarcodeSpec spec;
  spec.symbology = t->symbology;
  // EAN-8 takes 7 digits (8 with its check digit), EAN-13 12 (13).
  if (code == 3 && (data.size() < 7 || data.size() > 8)) return kBarcodeData;
  if (code == 2 && (data.size() < 12 || data.size() > 13)) return kBarcodeData;
  // GS1 DataBar Expanded carries application identifiers; plain data go under AI 90.
  if (IsExpanded(t->symbology)) {
    spec.gs1 = true;
    // Data not opening with an identifier go under AI 90, so "ABC" becomes "[90]ABC".
    if (data.empty() || data[0] != '[') data = "[90]" + data;
  }
  spec.data = data;
  spec.moduleDots = static_cast<int>(width);
  spec.heightDots = static_cast<int>(height);
  spec.textAbove = hri == 1 || hri == 3;
  spec.textBelow = hri == 2 || hri == 3;
  return PutSymbol(c, spec, 0, in);
}

std::uint8_t LoadBlockData(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t type = in.Int("BlockType");
  const std::int64_t number = in.Int("BlockNumber");
  const Bytes data = in.Bin("BlockData");
  // Only BlockType 0 is taken. Up to 64 bytes go into block 0 to 255, and the rest of the block is
  // cleared.
  if (type != 0 || number < 0 || number >= TGraphicsMemory::kBlocks || data.size() > TGraphicsMemory::kBlockBytes)
    return kBadParameter;
  Bytes& block = c.graphics.blocks[number];
  std::fill(block.begin(), block.end(), 0);
  std::copy(data.begin(), data.end(), block.begin());
  return kOk;
}

std::uint8_t Print2DBarcode(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const std::int64_t type = in.Int("BarcodeType");
  const std::int64_t length = in.Int("BarcodeDataLength");
  const std::int64_t start = in.Int("BarcodeStartBlockNumber");
  const std::int64_t alignment = in.Int("BarcodeAlignment");
  std::int64_t p[6] = {0};
  for (int i = 1; i <= 5; ++i) p[i] = in.Int("BarcodeParameter" + std::to_string(i));
  // The length may run over the following blocks up to block 255. From block 250 that is at most 6
  // × 64 = 384 bytes.
  if (start < 0 || start >= TGraphicsMemory::kBlocks || length < 1 ||
      length > (TGraphicsMemory::kBlocks - start) * TGraphicsMemory::kBlockBytes || alignment < 0 || alignment > 2)
    return kBadParameter;
  std::string data;
  // Bytes are read across consecutive blocks. For example, 100 bytes from block 5 take all 64 of
  // block 5 and the first 36 of block 6.
  for (std::int64_t at = 0; at < length; ++at)
    data.push_back(static_cast<char>(
        c.graphics.blocks[start + at / TGraphicsMemory::kBlockBytes][at % TGraphicsMemory::kBlockBytes]));
  TBarcodeSpec spec;
  spec.data = data;
  // A height of 0 leaves the 2D symbol's height to libzint. Parameter 3, the dot size, defaults to
  // 3.
  spec.heightDots = 0;
  spec.moduleDots = p[3] > 0 ? static_cast<int>(p[3]) : 3;
  switch (type) {
    case 0:  // PDF417: columns, rows (device's choice), module width, row height, error correction level
      if (p[1] > 30 || p[5] > 8) return kBadParameter;
      spec.symbology = BARCODE_PDF417;
      spec.option1 = static_cast<int>(p[5]);
      spec.option2 = static_cast<int>(p[1]);
      break;
    case 1:  // DataMatrix: encoding scheme and rotation are the device's, dot size, symbol size
      if (p[4] > 30) return kBadParameter;
      spec.symbology = BARCODE_DATAMATRIX;
      spec.option2 = static_cast<int>(p[4]);
      break;
    case 2:  // Aztec: dot size, symbol size, error correction level
      if (p[4] > 36 || p[5] > 4) return kBadParameter;
      spec.symbology = BARCODE_AZTEC;
      spec.option1 = p[5] > 0 ? static_cast<int>(p[5]) : -1;
      spec.option2 = static_cast<int>(p[4]);
      break;
    case 3:
    case 131:  // QR Code (and the alcohol-accounting QR): version, mask, dot size 3..8, level 0..3
      if (p[1] > 40 || p[2] > 8 || p[5] > 3 || (p[3] != 0 && (p[3] < 3 || p[3] > 8))) return kBadParameter;
      spec.symbology = BARCODE_QRCODE;
      // The level 0 to 3 is passed as 1 to 4. A mask of 0 leaves the choice to libzint, and a mask
      // above 0 is passed shifted left 8 bits.
      spec.option1 = static_cast<int>(p[5]) + 1;
      spec.option2 = static_cast<int>(p[1]);
      spec.option3 = p[2] > 0 ? static_cast<int>(p[2]) << 8 : 0;
      break;
    default: return kBadParameter;
  }
  return PutSymbol(c, spec, static_cast<int>(alignment), in);
}

}  // namespace

// PrintGraphics512 and PrintBarcodeGraph name no password in their rows because they check
// Password themselves.
void AddGraphicsOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"LoadLineData", LoadLineData, Operator},
      {"LoadLineDataEx", LoadLineDataEx, Operator},
      {"LoadGraphics512", LoadGraphics512, Operator},
      {"Draw", Draw, Operator},
      {"DrawEx", DrawEx, Operator},
      {"DrawScale", DrawScale, Operator},
      {"PrintGraphics512", PrintGraphics512},
      {"PrintLine", PrintLine, Operator},
      {"PrintBarCode", PrintBarCode, Operator},
      {"PrintBarcodeLine", PrintBarcodeLine, Operator},
      {"PrintBarcodeGraph", PrintBarcodeGraph},
      {"PrintBarcodeUsingPrinter", PrintBarcodeUsingPrinter, Operator},
      {"LoadBlockData", LoadBlockData, Operator},
      {"Print2DBarcode", Print2DBarcode, Operator},
  });
}

}  // namespace zel::emu
