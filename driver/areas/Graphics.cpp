// Graphics and barcode methods with logic: dot lines given as hex, 2D symbol
// data cut into blocks, many graphics lines in one call, bitmap files.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "catalogue/RegisterFacts.h"
#include "common/Hex.h"
#include "driver/BmpFile.h"
#include "driver/ZelvoxInternal.h"
#include "driver/areas/Graphics.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"

namespace zel {

namespace {

// Forty bytes make one line of 320 dots (40 × 8, as DoLoadImage uses). The overhead is taken off
// the register's maximum command length before whole lines are fitted in, and 1200 is the highest
// line number DoLoadImage accepts.
constexpr int kNarrowBytes = 40;       // a line of the extended graphics memory
constexpr int kLineCommandOverhead = 10;
constexpr int kGraphicsLines = 1200;

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The newer of two properties that carry the same data.
Bytes NewerData(const TPropertyStore& p, TPropId hex, TPropId raw) {
  // The property written later wins. With equal stamps the raw text is used. Hex that does not
  // parse raises kBadValue with the hex property's name.
  if (p.Stamp(hex) > p.Stamp(raw)) {
    const std::optional<Bytes> b = TryHexToBytes(p.GetText(hex));
    if (!b) RaiseCode(kBadValue, PropertyDef(hex).Name);
    return *b;
  }
  return AsBytes(p.GetText(raw));
}

// A model parameter read without disturbing the properties the caller set.
int ReadModelParamInt(TDriverCore& core, int number, std::int64_t& value) {
  // Both ModelParam properties are saved first and written back after the call, whether or not it
  // failed. `value` changes only when the call succeeds. A bool answer gives 0 or 1, and any other
  // kind gives 0.
  TPropertyStore& p = core.Props();
  const std::int64_t savedNumber = p.GetInt(TPropId::ModelParamNumber);
  const TPropValue savedValue = p.Get(TPropId::ModelParamValue);
  TFieldMap answer;
  const int error = core.Run("ReadModelParamValue", {{"ModelParamNumber", std::int64_t{number}}}, &answer);
  if (!error) {
    const TFieldValue& v = answer.at("ModelParamValue");
    if (const auto* i = std::get_if<std::int64_t>(&v)) value = *i;
    else if (const auto* b = std::get_if<bool>(&v)) value = *b;
    else value = 0;
  }
  p.SetInt(TPropId::ModelParamNumber, savedNumber);
  if (savedValue.Kind == TPropType::Bool) p.SetBool(TPropId::ModelParamValue, savedValue.Int != 0);
  else p.SetInt(TPropId::ModelParamValue, savedValue.Int);
  return error;
}

int DoPrintLine(TDriverCore& core) {
  return core.Run("PrintLine", {{"LineData", NewerData(core.Props(), TPropId::LineDataHex, TPropId::LineData)}});
}

int DoLoadBlockData(TDriverCore& core) {
  // Hex that does not parse raises kBadValue before anything is sent.
  const std::optional<Bytes> data = TryHexToBytes(core.Props().GetText(TPropId::BlockDataHex));
  if (!data) RaiseCode(kBadValue, "BlockDataHex");
  return core.Run("LoadBlockData", {{"BlockData", *data}});
}

// Loads narrow lines from `first` on in as few commands as the device's
// command length allows.
int LoadNarrowLines(TDriverCore& core, std::int64_t first, const Bytes& lines) {
  // With MaxCmdLength 250, (250 − 10) / 40 = 6 lines fit in a command, so the chunk is 240 bytes.
  // 1000 bytes (25 lines) then go out as five commands starting at lines first, first+6, first+12,
  // first+18 and first+24, and the last one carries 40 bytes. A length below 50 gives 0 lines per
  // command and raises. The first refused command ends the loop, and the pieces already sent stay
  // loaded.
  std::int64_t maxCmd = 0;
  if (int error = ReadModelParamInt(core, ModelParam::MaxCmdLength, maxCmd)) return error;
  const std::int64_t perCommand = maxCmd > kLineCommandOverhead ? (maxCmd - kLineCommandOverhead) / kNarrowBytes : 0;
  if (perCommand < 1) RaiseCode(kBadValue, "MaxCmdLength " + std::to_string(maxCmd));
  const std::size_t chunk = static_cast<std::size_t>(perCommand) * kNarrowBytes;
  for (std::size_t at = 0; at < lines.size(); at += chunk) {
    const Bytes piece(lines.begin() + at, lines.begin() + std::min(lines.size(), at + chunk));
    const std::int64_t line = first + static_cast<std::int64_t>(at / kNarrowBytes);
    if (int error = core.Run("LoadLineDataEx", {{"LineNumber", line}, {"LineData", piece}})) return error;
  }
  return 0;
}

int DoWideLoadLineData(TDriverCore& core) {
  // LineData is taken as raw bytes, never as hex.
  const Bytes lines = AsBytes(core.Props().GetText(TPropId::LineData));
  if (lines.empty()) RaiseCode(kBadValue, "LineData");
  return LoadNarrowLines(core, core.Props().GetInt(TPropId::LineNumber), lines);
}

// The data go into blocks 0, 1, ... and print as one symbol.
int DoLoadAndPrint2DBarcode(TDriverCore& core) {
  const Bytes data = NewerData(core.Props(), TPropId::BlockDataHex, TPropId::BarCode);
  // At most 256 × 64 = 16384 bytes fit the blocks. The data come from BlockDataHex or BarCode,
  // whichever was set later.
  if (data.empty() || data.size() > kSymbolBlocks * kSymbolBlockBytes)
    RaiseCode(kBadValue, "2D data of " + std::to_string(data.size()) + " bytes");
  if (const int error = LoadSymbolBlocks(core, data)) return error;
  // The length is in bytes, and block 0 matches where LoadSymbolBlocks starts.
  return core.Run("Print2DBarcode", {{"BarcodeDataLength", static_cast<std::int64_t>(data.size())},
                                     {"BarcodeStartBlockNumber", std::int64_t{0}}});
}

// A bitmap file into the graphics memory from LineNumber on: one narrow line
// a row (wider pictures are cut), centred on the 320 dots with CenterImage.
// FirstLineNumber and LastLineNumber then name the lines loaded.
int DoLoadImage(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const std::string name = p.GetText(TPropId::FileName);
  std::ifstream in(name, std::ios::binary);
  if (!in) RaiseCode(kBadValue, "cannot open " + name);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  const std::optional<TBmpDots> bmp = ParseBmp(file, why);
  if (!bmp) RaiseCode(kBadValue, name + ": " + why);
  const std::int64_t first = p.GetInt(TPropId::LineNumber);
  // For example, LineNumber 1100 with a bitmap 150 rows high would end at 1249, past 1200, so it
  // raises before anything is sent.
  if (first < 1 || first + bmp->Height - 1 > kGraphicsLines)
    RaiseCode(kBadValue, "lines " + std::to_string(first) + ".." + std::to_string(first + bmp->Height - 1));
  const int dots = kNarrowBytes * 8;
  const int shown = std::min(bmp->Width, dots);
  // With CenterImage, a 500-dot-wide picture gives shown 320, from 90, left 0, so the middle is
  // cut out. A 200-dot-wide picture gives shown 200, from 0, left 60, so it is padded. Without
  // CenterImage both offsets are 0.
  const int from = p.GetBool(TPropId::CenterImage) ? (bmp->Width - shown) / 2 : 0;
  const int left = p.GetBool(TPropId::CenterImage) ? (dots - shown) / 2 : 0;
  // The buffer starts zeroed, so margins and white dots stay clear.
  Bytes lines(static_cast<std::size_t>(bmp->Height) * kNarrowBytes, 0);
  for (int y = 0; y < bmp->Height; ++y)
    for (int x = 0; x < shown; ++x)
      if (bmp->Black[static_cast<std::size_t>(y) * bmp->Width + from + x]) {
        const int dot = left + x;
        // Dot 61 goes to byte 7, bit 5: the lowest bit of each byte is its leftmost dot.
        lines[static_cast<std::size_t>(y) * kNarrowBytes + dot / 8] |= static_cast<std::uint8_t>(1u << (dot % 8));
      }
  if (int error = LoadNarrowLines(core, first, lines)) return error;
  // These two properties are set only after every line has loaded.
  p.SetInt(TPropId::FirstLineNumber, first);
  p.SetInt(TPropId::LastLineNumber, first + bmp->Height - 1);
  return 0;
}

}  // namespace

int LoadSymbolBlocks(TDriverCore& core, const Bytes& data) {
  // 130 bytes go as block 0 (bytes 0–63), block 1 (bytes 64–127) and block 2 (2 bytes). Empty data
  // send nothing and return 0.
  for (std::size_t at = 0, block = 0; at < data.size(); at += kSymbolBlockBytes, ++block) {
    const Bytes piece(data.begin() + static_cast<std::ptrdiff_t>(at),
                      data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), at + kSymbolBlockBytes)));
    if (const int error = core.Run("LoadBlockData", {{"BlockType", std::int64_t{0}},
                                                     {"BlockNumber", static_cast<std::int64_t>(block)},
                                                     {"BlockData", piece}}))
      return error;
  }
  return 0;
}

void AddGraphicsHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::PrintLine, DoPrintLine},
      {TMethodId::LoadBlockData, DoLoadBlockData},
      {TMethodId::WideLoadLineData, DoWideLoadLineData},
      {TMethodId::LoadAndPrint2DBarcode, DoLoadAndPrint2DBarcode},
      {TMethodId::LoadImage, DoLoadImage},
  });
}

}  // namespace zel
