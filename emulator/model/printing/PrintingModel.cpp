// Text printing on the receipt and journal stations, fonts and the tape picture.
#include <iostream>

#include "common/Text.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/TapePng.h"

namespace zel::emu {
namespace {

constexpr int kPrintWidth = 576;  // dots across the head
constexpr int kUserFont = 9;      // the font a loaded user font replaces
// PrintFlags bits (the slip bits have no station here).
constexpr int kReceiptBit = 1, kJournalBit = 2, kCarryBit = 8, kDelayedBit = 16;
constexpr std::size_t kPrintBufferLines = 1000;  // the oldest line goes when full

int FontCount() { return static_cast<int>(BuiltInFonts().size()); }

}  // namespace

const TTapeFont* TDeviceModel::FontLocked(int number) const {
  if (number == kUserFont && userFont_) return &*userFont_;
  if (number < 1 || number > FontCount()) return nullptr;
  return &BuiltInFonts()[static_cast<std::size_t>(number - 1)];
}

TFontLookup TDeviceModel::FontLookupLocked() const {
  return [this](int number) { return FontLocked(number); };
}

std::optional<TTapeFont> TDeviceModel::Font(int number) {
  std::lock_guard lock(mutex_);
  const TTapeFont* f = FontLocked(number);
  return f ? std::optional<TTapeFont>(*f) : std::nullopt;
}

std::vector<TTapeItem> TDeviceModel::Tape(EStation station) {
  std::lock_guard lock(mutex_);
  return station == EStation::Journal ? journal_.Items() : tape_.Items();
}

TBitmap TDeviceModel::RenderTape(EStation station) {
  std::lock_guard lock(mutex_);
  return (station == EStation::Journal ? journal_ : tape_).Render(kPrintWidth, FontLookupLocked());
}

void TDeviceModel::SetTapePicture(const std::string& path) {
  std::lock_guard lock(mutex_);
  tapePicture_ = path;
}

void TDeviceModel::WriteTapePicture() {
  std::lock_guard lock(mutex_);
  WriteTapePictureLocked();
}

void TDeviceModel::WriteTapePictureLocked() {
  if (tapePicture_.empty()) return;
  try {
    WritePng(tape_.Render(kPrintWidth, FontLookupLocked()), tapePicture_);
    if (!journal_.Empty()) {
      std::string journal = tapePicture_;
      if (journal.size() > 4 && journal.ends_with(".png")) journal.resize(journal.size() - 4);
      WritePng(journal_.Render(kPrintWidth, FontLookupLocked()), journal + "-journal.png");
    }
  } catch (const std::exception& e) {
    std::cerr << "zelvox-emu: " << e.what() << "\n";
  }
}

bool TDeviceModel::TestRunningLocked() const { return testEndMs_ != 0 && hostMs_() < testEndMs_; }

void TDeviceModel::PrintOnStations(const std::string& text, int font, bool wide, std::int64_t flags) {
  const bool delayed = flags & kDelayedBit;
  if (!delayed) FlushDelayedLocked();
  printBuffer_.push_back({text, font, wide, flags, false});
  if (printBuffer_.size() > kPrintBufferLines) printBuffer_.pop_front();
  if (!delayed) FlushDelayedLocked();
}

// Prints the lines of the buffer that wait (delayed ones and the newest).
void TDeviceModel::FlushDelayedLocked() {
  for (auto& line : printBuffer_) {
    if (line.printed) continue;
    line.printed = true;
    // No station chosen: the receipt tape, as before stations could be chosen.
    if ((line.flags & kReceiptBit) || !(line.flags & kJournalBit)) tape_.Print(line.text, line.font, line.wide);
    if (line.flags & kJournalBit) journal_.Print(line.text, line.font, line.wide);
  }
}

void TDeviceModel::RestartPrinterLocked() {
  FlushDelayedLocked();
  nonfiscalOpen_ = false;
  testEndMs_ = 0;
  fontNextBlock_ = -1;
  fontLoad_.clear();
  firmwareNextBlock_ = -1;
  firmware_.clear();
}

std::uint8_t TDeviceModel::PrintString(const TFieldValues& in, TFieldValues& out) {
  TFieldValues withFont = in;
  withFont.Set("FontType", 1);
  return PrintStringWithFont(withFont, out);
}

namespace {
// A line as the head prints it: up to the first line break, cut at the right
// edge, or with CarryStrings carried on in further lines of the same width.
std::vector<std::string> HeadLines(std::string text, std::size_t width, bool carry) {
  if (auto nl = text.find_first_of("\r\n"); nl != std::string::npos) text.resize(nl);
  if (!carry || Utf8Length(text) <= width) return {Utf8Left(text, width)};
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t cut = Utf8Offset(text, width);
    lines.push_back(text.substr(0, cut));
    text.erase(0, cut);
  }
  return lines;
}
}  // namespace

std::uint8_t TDeviceModel::PrintStringWithFont(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (TestRunningLocked()) return kNotInThisMode;
  const int font = static_cast<int>(in.Int("FontType", 1));
  const TTapeFont* f = FontLocked(font);
  if (!f) return kBadParameter;
  const std::int64_t flags = in.Int("PrintFlags", kReceiptBit);
  for (const auto& line : HeadLines(in.Str("StringForPrinting"), static_cast<std::size_t>(kPrintWidth / f->Width), flags & kCarryBit))
    PrintOnStations(line, font, false, flags);
  return kOk;
}

std::uint8_t TDeviceModel::PrintWideString(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (TestRunningLocked()) return kNotInThisMode;
  const std::int64_t flags = in.Int("PrintFlags", kReceiptBit);
  const auto width = static_cast<std::size_t>(kPrintWidth / (2 * FontLocked(1)->Width));
  for (const auto& line : HeadLines(in.Str("StringForPrinting"), width, flags & kCarryBit)) PrintOnStations(line, 1, true, flags);
  return kOk;
}

std::uint8_t TDeviceModel::FeedDocument(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t lines = in.Int("StringQuantity", 1);
  if (lines < 1 || lines > 255) return kBadParameter;
  if (TestRunningLocked()) return kNotInThisMode;
  FlushDelayedLocked();
  const std::int64_t flags = in.Int("PrintFlags", kReceiptBit);
  if ((flags & kReceiptBit) || !(flags & kJournalBit)) tape_.Feed(static_cast<int>(lines));
  if (flags & kJournalBit) journal_.Feed(static_cast<int>(lines));
  return kOk;
}

std::uint8_t TDeviceModel::CutCheck(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (!s_.identity.cutter) return kNotSupported;
  if (TestRunningLocked()) return kNotInThisMode;
  FlushDelayedLocked();
  tape_.Cut(in.Int("CutType", 0) != 0);
  return kOk;
}

std::uint8_t TDeviceModel::GetFontMetrics(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const TTapeFont* f = FontLocked(static_cast<int>(in.Int("FontType", 1)));
  if (!f) return kBadParameter;
  out.Set("PrintWidth", kPrintWidth);
  out.Set("CharWidth", f->Width);
  out.Set("CharHeight", f->Height);
  out.Set("FontCount", FontCount());
  return kOk;
}

// This file's rows of the operation table, with those of ModelPrintDocs.cpp and
// ModelFirmware.cpp.
void TDeviceModel::AddPrintOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"PrintString", &M::PrintString, false},
      {"PrintStringWithFont", &M::PrintStringWithFont, false},
      {"FeedDocument", &M::FeedDocument, false},
      {"CutCheck", &M::CutCheck, false},
      {"GetFontMetrics", &M::GetFontMetrics, false},
      {"FinishDocument", &M::FinishDocument, false},
      {"PrintWideString", &M::PrintWideString, false},
      {"PrintDocumentTitle", &M::PrintDocumentTitle, false},
      {"PrintCliche", &M::PrintCliche, false},
      {"PrintTrailer", &M::PrintTrailer, false},
      {"PrintAttribute", &M::PrintAttribute, false},
      {"OpenNonfiscalDocument", &M::OpenNonfiscalDocument, false},
      {"CloseNonFiscalDocument", &M::CloseNonFiscalDocument, false},
      {"ClearPrintBuffer", &M::ClearPrintBuffer, true},
      {"ReadPrintBufferLineNumber", &M::ReadPrintBufferLineNumber, true},
      {"ReadPrintBufferLine", &M::ReadPrintBufferLine, true},
      {"Test", &M::Test, false},
      {"InterruptTest", &M::InterruptTest, true},
      {"JournalOperation", &M::JournalOperation, false},
      {"LoadFontBlock", &M::LoadFontBlock, true},
      {"LoadFontEnd", &M::LoadFontEnd, true},
      {"ReadFontHash", &M::ReadFontHash, true},
      {"ResetFont", &M::ResetFont, true},
      {"FirmwareBegin", &M::FirmwareBegin, true},
      {"FirmwareBlock", &M::FirmwareBlock, true},
      {"FirmwareEnd", &M::FirmwareEnd, true},
  });
}

}  // namespace zel::emu
