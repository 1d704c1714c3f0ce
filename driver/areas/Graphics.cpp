// Graphics and barcode methods with logic: dot lines given as hex, 2D symbol
// data cut into blocks, many graphics lines in one call, bitmap files.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "catalogue/RegisterFacts.h"
#include "common/Hex.h"
#include "driver/BmpFile.h"
#include "driver/Zelvox.h"
#include "driver/ZelvoxInternal.h"

namespace zel {

namespace {

constexpr int kNarrowBytes = 40;       // a line of the extended graphics memory
constexpr int kLineCommandOverhead = 10;
constexpr int kGraphicsLines = 1200;
constexpr std::size_t kBlockBytes = 64;
constexpr std::size_t kBlocks = 256;

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

// The newer of two properties that carry the same data.
Bytes TZelvox::NewerData(TPropId hex, TPropId raw) const {
  if (FProps.Stamp(hex) > FProps.Stamp(raw)) {
    const std::optional<Bytes> b = TryHexToBytes(FProps.GetText(hex));
    if (!b) RaiseCode(kBadValue, PropertyDef(hex).Name);
    return *b;
  }
  return AsBytes(FProps.GetText(raw));
}

// A model parameter read without disturbing the properties the caller set.
int TZelvox::ReadModelParamInt(int number, std::int64_t& value) {
  const std::int64_t savedNumber = FProps.GetInt(TPropId::ModelParamNumber);
  const TPropValue savedValue = FProps.Get(TPropId::ModelParamValue);
  TFieldMap answer;
  const int error = Run("ReadModelParamValue", {{"ModelParamNumber", std::int64_t{number}}}, &answer);
  if (!error) {
    const TFieldValue& v = answer.at("ModelParamValue");
    if (const auto* i = std::get_if<std::int64_t>(&v)) value = *i;
    else if (const auto* b = std::get_if<bool>(&v)) value = *b;
    else value = 0;
  }
  FProps.SetInt(TPropId::ModelParamNumber, savedNumber);
  if (savedValue.Kind == TPropType::Bool) FProps.SetBool(TPropId::ModelParamValue, savedValue.Int != 0);
  else FProps.SetInt(TPropId::ModelParamValue, savedValue.Int);
  return error;
}

int TZelvox::DoPrintLine() {
  return Run("PrintLine", {{"LineData", NewerData(TPropId::LineDataHex, TPropId::LineData)}});
}

int TZelvox::DoLoadBlockData() {
  const std::optional<Bytes> data = TryHexToBytes(FProps.GetText(TPropId::BlockDataHex));
  if (!data) RaiseCode(kBadValue, "BlockDataHex");
  return Run("LoadBlockData", {{"BlockData", *data}});
}

// Loads narrow lines from `first` on in as few commands as the device's
// command length allows.
int TZelvox::LoadNarrowLines(std::int64_t first, const Bytes& lines) {
  std::int64_t maxCmd = 0;
  if (int error = ReadModelParamInt(ModelParam::MaxCmdLength, maxCmd)) return error;
  const std::int64_t perCommand = maxCmd > kLineCommandOverhead ? (maxCmd - kLineCommandOverhead) / kNarrowBytes : 0;
  if (perCommand < 1) RaiseCode(kBadValue, "MaxCmdLength " + std::to_string(maxCmd));
  const std::size_t chunk = static_cast<std::size_t>(perCommand) * kNarrowBytes;
  for (std::size_t at = 0; at < lines.size(); at += chunk) {
    const Bytes piece(lines.begin() + at, lines.begin() + std::min(lines.size(), at + chunk));
    const std::int64_t line = first + static_cast<std::int64_t>(at / kNarrowBytes);
    if (int error = Run("LoadLineDataEx", {{"LineNumber", line}, {"LineData", piece}})) return error;
  }
  return 0;
}

int TZelvox::DoWideLoadLineData() {
  const Bytes lines = AsBytes(FProps.GetText(TPropId::LineData));
  if (lines.empty()) RaiseCode(kBadValue, "LineData");
  return LoadNarrowLines(FProps.GetInt(TPropId::LineNumber), lines);
}

// The data go into blocks 0, 1, ... and print as one symbol.
int TZelvox::DoLoadAndPrint2DBarcode() {
  const Bytes data = NewerData(TPropId::BlockDataHex, TPropId::BarCode);
  if (data.empty() || data.size() > kBlocks * kBlockBytes)
    RaiseCode(kBadValue, "2D data of " + std::to_string(data.size()) + " bytes");
  for (std::size_t at = 0, block = 0; at < data.size(); at += kBlockBytes, ++block) {
    const Bytes piece(data.begin() + at, data.begin() + std::min(data.size(), at + kBlockBytes));
    if (int error = Run("LoadBlockData", {{"BlockType", std::int64_t{0}},
                                          {"BlockNumber", static_cast<std::int64_t>(block)},
                                          {"BlockData", piece}}))
      return error;
  }
  return Run("Print2DBarcode", {{"BarcodeDataLength", static_cast<std::int64_t>(data.size())},
                                {"BarcodeStartBlockNumber", std::int64_t{0}}});
}

// A bitmap file into the graphics memory from LineNumber on: one narrow line
// a row (wider pictures are cut), centred on the 320 dots with CenterImage.
// FirstLineNumber and LastLineNumber then name the lines loaded.
int TZelvox::DoLoadImage() {
  const std::string name = FProps.GetText(TPropId::FileName);
  std::ifstream in(name, std::ios::binary);
  if (!in) RaiseCode(kBadValue, "cannot open " + name);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  const std::optional<TBmpDots> bmp = ParseBmp(file, why);
  if (!bmp) RaiseCode(kBadValue, name + ": " + why);
  const std::int64_t first = FProps.GetInt(TPropId::LineNumber);
  if (first < 1 || first + bmp->Height - 1 > kGraphicsLines)
    RaiseCode(kBadValue, "lines " + std::to_string(first) + ".." + std::to_string(first + bmp->Height - 1));
  const int dots = kNarrowBytes * 8;
  const int shown = std::min(bmp->Width, dots);
  const int from = FProps.GetBool(TPropId::CenterImage) ? (bmp->Width - shown) / 2 : 0;
  const int left = FProps.GetBool(TPropId::CenterImage) ? (dots - shown) / 2 : 0;
  Bytes lines(static_cast<std::size_t>(bmp->Height) * kNarrowBytes, 0);
  for (int y = 0; y < bmp->Height; ++y)
    for (int x = 0; x < shown; ++x)
      if (bmp->Black[static_cast<std::size_t>(y) * bmp->Width + from + x]) {
        const int dot = left + x;
        lines[static_cast<std::size_t>(y) * kNarrowBytes + dot / 8] |= static_cast<std::uint8_t>(1u << (dot % 8));
      }
  if (int error = LoadNarrowLines(first, lines)) return error;
  FProps.SetInt(TPropId::FirstLineNumber, first);
  FProps.SetInt(TPropId::LastLineNumber, first + bmp->Height - 1);
  return 0;
}

void TZelvox::AddGraphicsHandlers(THandlerRows& rows) {
  rows.insert(rows.end(), {
      {TMethodId::PrintLine, &TZelvox::DoPrintLine},
      {TMethodId::LoadBlockData, &TZelvox::DoLoadBlockData},
      {TMethodId::WideLoadLineData, &TZelvox::DoWideLoadLineData},
      {TMethodId::LoadAndPrint2DBarcode, &TZelvox::DoLoadAndPrint2DBarcode},
      {TMethodId::LoadImage, &TZelvox::DoLoadImage},
  });
}

}  // namespace zel
