// Graphics memory, dot lines and barcodes on the tape.
#include <string>

#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

namespace {
// Ten narrow lines of 40 bytes as hex: more than one command carries.
std::string TenLines() {
  // The line data is built as spaced hex text, the same form every other LineData entry in the
  // table uses.
  std::string hex;
  // 400 tokens of A5 are 400 bytes, ten lines of 40. The 1200-character result ends in a space,
  // which the hex reader must accept, as it does for the trailing space in the LoadBlockData
  // entry.
  for (int i = 0; i < 400; ++i) hex += "A5 ";
  return hex;
}
// kTenLines must stay defined above kGraphicsSteps. Both are namespace-scope statics in one
// translation unit, so it is constructed first and the pointer from kTenLines.c_str() stored in
// the table stays valid for the whole run.
const std::string kTenLines = TenLines();
}  // namespace

// LoadImage reads {dir}/logo.bmp, which the test writes first (16x3, black top row).
const TSteps kGraphicsSteps = {
    {"LoadLineData", {{"LineNumber", "1"}, {"LineData", "FF 00 81"}}, 0, {}},
    {"LoadLineData", {{"LineNumber", "201"}}, 51, {}},
    {"Draw", {{"FirstLineNumber", "1"}, {"LastLineNumber", "1"}}, 0, {{"@TapeItem", "[image 576 x 1]"}}},
    {"LoadLineDataEx", {{"LineNumber", "300"}, {"LineData", "01"}}, 0, {}},
    {"DrawEx", {{"UseReceiptRibbon", "1"}, {"FirstLineNumber", "299"}, {"LastLineNumber", "300"}}, 0,
     {{"@TapeItem", "[image 576 x 2]"}}},
    {"DrawScale", {{"VertScale", "3"}, {"HorizScale", "2"}}, 0, {{"@TapeItem", "[image 576 x 6]"}}},
    {"WideLoadLineData", {{"LineNumber", "10"}, {"LineData", kTenLines.c_str()}}, 0, {}},
    {"LoadGraphics512",
     {{"GraphBufferType", "1"}, {"LineLength", "2"}, {"FirstLineNumber", "5"}, {"LineNumber", "2"},
      {"LineData", "0F F0 0F F0"}},
     0, {}},
    {"LoadGraphics512", {{"LineLength", "3"}}, 51, {}},
    {"PrintGraphics512", {{"FirstLineNumber", "5"}, {"LastLineNumber", "6"}, {"VertScale", "1"}, {"HorizScale", "1"}},
     0, {{"@TapeItem", "[image 576 x 2]"}}},
    {"PrintLine", {{"LineDataHex", "FF FF"}, {"LineNumber", "4"}, {"LineSwapBytes", "1"}}, 0,
     {{"@TapeItem", "[image 576 x 4]"}}},
    {"PrintLine", {{"LineData", ""}}, 51, {}},
    {"LoadImage", {{"FileName", "{dir}/logo.bmp"}, {"LineNumber", "20"}, {"CenterImage", "1"}}, 0,
     {{"FirstLineNumber", "20"}, {"LastLineNumber", "22"}}},
    {"LoadImage", {{"FileName", "{dir}/missing.bmp"}}, -6, {}},
    {"PrintBarCode", {{"BarCode", "460123456789"}}, 0, {{"@TapeItem", "~[image 576 x "}}},
    {"PrintBarCode", {{"BarCode", "12AB"}}, 197, {{"ResultCodeDescription", "~штрихкодом"}}},
    {"PrintBarcodeLine",
     {{"BarCode", "ABC123"}, {"BarcodeType", "0"}, {"BarWidth", "2"}, {"LineNumber", "60"}, {"BarcodeAlignment", "0"},
      {"PrintBarcodeText", "1"}},
     0, {{"@TapeItem", "~[image 576 x "}}},
    {"PrintBarcodeLine", {{"BarcodeType", "3"}}, 198, {}},
    {"PrintBarcodeLine", {{"BarcodeType", "2"}, {"BarCode", "123"}}, 197, {}},
    {"PrintBarcodeGraph", {{"BarcodeType", "3"}, {"BarCode", "QR text"}, {"FirstLineNumber", "1"}}, 0, {}},
    {"PrintBarcodeGraph", {{"BarcodeType", "1"}}, 198, {}},
    {"PrintBarcodeUsingPrinter",
     {{"BarcodeType", "2"}, {"BarCode", "123456789012"}, {"HRIPosition", "2"}, {"FontType", "0"}}, 0, {}},
    {"PrintBarcodeUsingPrinter", {{"BarcodeType", "14"}, {"BarCode", "123456789012"}}, 0, {}},
    {"PrintBarcodeUsingPrinter", {{"BarcodeType", "9"}}, 51, {}},
    {"LoadBlockData", {{"BlockType", "0"}, {"BlockNumber", "3"}, {"BlockDataHex", "41 42 43 "}}, 0, {}},
    {"LoadBlockData", {{"BlockDataHex", "zz"}}, -6, {}},
    {"Print2DBarcode",
     {{"BarcodeType", "1"}, {"BarcodeDataLength", "3"}, {"BarcodeStartBlockNumber", "3"},
      {"BarcodeParameter3", "4"}},
     0, {{"@TapeItem", "~[image 576 x "}}},
    {"Print2DBarcode", {{"BarcodeType", "7"}}, 51, {}},
    {"LoadAndPrint2DBarcode",
     {{"BarcodeType", "3"}, {"BarCode", "https://example.test/q?1"}, {"BarcodeParameter1", "0"},
      {"BarcodeParameter2", "0"}, {"BarcodeParameter3", "4"}, {"BarcodeParameter5", "1"}},
     0, {{"@TapeItem", "~[image 576 x "}}},
};

// The list holds the table's address. Both have static storage, so the pointer is valid for the
// whole run, and the steps are run in the order they appear in kGraphicsSteps.
const std::vector<const TSteps*> kGraphicsTables = {&kGraphicsSteps};

}  // namespace zel::steps
