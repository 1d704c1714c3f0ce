// Text printing on the receipt tape.
#include "common/Text.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"

namespace zel::emu {
namespace {

struct TFont {
  int charWidth, charHeight;
};
// Fonts 1..7 on a 576-dot head.
constexpr TFont kFonts[] = {{12, 24}, {16, 32}, {9, 17}, {12, 24}, {12, 24}, {8, 12}, {24, 48}};
constexpr int kPrintWidth = 576;
constexpr int kFontCount = static_cast<int>(sizeof kFonts / sizeof kFonts[0]);
// Table 4 ("Текст в чеке"): the trailer is rows 1 to 4, the cliché rows 11 to 14.
constexpr int kTextTable = 4;
constexpr int kTrailerRows[] = {1, 2, 3, 4};
// Lines fed at the end of a document so that its last line passes the cutter.
constexpr int kEndFeed = 4;

}  // namespace

std::uint8_t TDeviceModel::PrintString(const TFieldValues& in, TFieldValues& out) {
  TFieldValues withFont = in;
  withFont.Set("FontType", 1);
  return PrintStringWithFont(withFont, out);
}

std::uint8_t TDeviceModel::PrintStringWithFont(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t font = in.Int("FontType", 1);
  if (font < 1 || font > kFontCount) return kBadParameter;
  const TFont& f = kFonts[font - 1];
  std::string text = in.Str("StringForPrinting");
  if (auto nl = text.find_first_of("\r\n"); nl != std::string::npos) text.resize(nl);
  PrintLine(Utf8Left(text, static_cast<std::size_t>(kPrintWidth / f.charWidth)), static_cast<int>(font));
  return kOk;
}

std::uint8_t TDeviceModel::FeedDocument(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t lines = in.Int("StringQuantity", 1);
  if (lines < 1 || lines > 255) return kBadParameter;
  tape_.Feed(static_cast<int>(lines));
  return kOk;
}

std::uint8_t TDeviceModel::CutCheck(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (!s_.identity.cutter) return kNotSupported;
  tape_.Cut();
  return kOk;
}

std::uint8_t TDeviceModel::GetFontMetrics(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t font = in.Int("FontType", 1);
  if (font < 1 || font > kFontCount) return kBadParameter;
  out.Set("PrintWidth", kPrintWidth);
  out.Set("CharWidth", kFonts[font - 1].charWidth);
  out.Set("CharHeight", kFonts[font - 1].charHeight);
  out.Set("FontCount", kFontCount);
  return kOk;
}

std::uint8_t TDeviceModel::FinishDocument(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t mode = in.Int("FinishDocumentMode", 0);
  if (mode < 0 || mode > 1) return kBadParameter;
  if (mode == 1)
    for (int row : kTrailerRows)
      if (std::string line = Cell(kTextTable, row, 1); !line.empty()) PrintLine(line);
  tape_.Feed(kEndFeed);
  if (s_.identity.cutter) tape_.Cut();
  return kOk;
}

// This file's rows of the operation table.
void TDeviceModel::AddPrintOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"PrintString", &M::PrintString, false},
      {"PrintStringWithFont", &M::PrintStringWithFont, false},
      {"FeedDocument", &M::FeedDocument, false},
      {"CutCheck", &M::CutCheck, false},
      {"GetFontMetrics", &M::GetFontMetrics, false},
      {"FinishDocument", &M::FinishDocument, false},
  });
}

}  // namespace zel::emu
