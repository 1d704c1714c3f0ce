// Text printing on the receipt and journal stations, fonts and the tape picture.
#include <iostream>

#include "common/Text.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/TapePng.h"

namespace zel::emu {
namespace {

// Every width in this file is in dots. PrintStringWithFont cuts a line to kPrintWidth / Width
// characters, so a font 12 dots wide gives 576 / 12 = 48 characters.
constexpr int kPrintWidth = 576;  // dots across the head
// When userFont_ holds a font, number 9 resolves to it. Otherwise 9 goes through the same
// 1-to-FontCount range check as any other number.
constexpr int kUserFont = 9;      // the font a loaded user font replaces
// Table 4 ("Текст в чеке"): the trailer is rows 1 to 4, the cliché rows 11 to 14.
constexpr int kTextTable = 4;
// With FinishDocument mode 1, column 1 of these rows is printed in this order, and empty cells are
// skipped.
constexpr int kTrailerRows[] = {1, 2, 3, 4};
// Lines fed at the end of a document so that its last line passes the cutter.
constexpr int kEndFeed = 4;
// PrintFlags bits.
constexpr int kReceiptBit = 1, kJournalBit = 2;

// Built-in font numbers run from 1 to this count. GetFontMetrics also reports it as FontCount, and
// the user font is not included.
int FontCount() { return static_cast<int>(BuiltInFonts().size()); }

}  // namespace

// Maps a 1-based number to a font: N is BuiltInFonts()[N-1]. With five built-in fonts, 1 to 5 are
// valid, and 0 or 6 give nullptr. It takes no lock itself; Font, RenderTape and WriteTapePicture
// lock mutex_ before they reach it.
const TTapeFont* TDeviceModel::FontLocked(int number) const {
  if (number == kUserFont && userFont_) return &*userFont_;
  if (number < 1 || number > FontCount()) return nullptr;
  return &BuiltInFonts()[static_cast<std::size_t>(number - 1)];
}

TFontLookup TDeviceModel::FontLookupLocked() const {
  // The lambda captures this rather than a font table, so each lookup during rendering sees the
  // current userFont_. It must not outlive the model.
  return [this](int number) { return FontLocked(number); };
}

// The font is copied while the lock is held, so the caller keeps a usable font after the lock is
// released. An unknown number gives nullopt.
std::optional<TTapeFont> TDeviceModel::Font(int number) {
  std::lock_guard lock(mutex_);
  const TTapeFont* f = FontLocked(number);
  return f ? std::optional<TTapeFont>(*f) : std::nullopt;
}

// Returns the items of the chosen station, read under the lock. Any station other than Journal
// reads the receipt tape.
std::vector<TTapeItem> TDeviceModel::Tape(EStation station) {
  std::lock_guard lock(mutex_);
  return station == EStation::Journal ? journal_.Items() : tape_.Items();
}

TBitmap TDeviceModel::RenderTape(EStation station) {
  std::lock_guard lock(mutex_);
  // Renders at the full head width, with fonts resolved while mutex_ is held.
  return (station == EStation::Journal ? journal_ : tape_).Render(kPrintWidth, FontLookupLocked());
}

// Only stores the path; nothing is written until WriteTapePicture runs. An empty path turns
// picture output off.
void TDeviceModel::SetTapePicture(const std::string& path) {
  std::lock_guard lock(mutex_);
  tapePicture_ = path;
}

void TDeviceModel::WriteTapePicture() {
  std::lock_guard lock(mutex_);
  WriteTapePictureLocked();
}

// Expects mutex_ to be held. Writes the receipt tape to the set path, and the journal beside it
// when the journal holds anything. An exception derived from std::exception is logged to stderr
// and swallowed, so a failed picture does not fail the caller.
void TDeviceModel::WriteTapePictureLocked() {
  if (tapePicture_.empty()) return;
  try {
    WritePng(tape_.Render(kPrintWidth, FontLookupLocked()), tapePicture_);
    if (!journal_.Empty()) {
      std::string journal = tapePicture_;
      // "out/tape.png" gives "out/tape-journal.png", while "tape" gives "tape-journal.png". The
      // size check keeps a bare ".png" whole, so it becomes ".png-journal.png".
      if (journal.size() > 4 && journal.ends_with(".png")) journal.resize(journal.size() - 4);
      WritePng(journal_.Render(kPrintWidth, FontLookupLocked()), journal + "-journal.png");
    }
  } catch (const std::exception& e) {
    std::cerr << "zelvox-emu: " << e.what() << "\n";
  }
}

std::uint8_t TDeviceModel::PrintString(const TFieldValues& in, TFieldValues& out) {
  // FontType is forced to 1, overriding any FontType the caller passed.
  TFieldValues withFont = in;
  withFont.Set("FontType", 1);
  return PrintStringWithFont(withFont, out);
}

std::uint8_t TDeviceModel::PrintStringWithFont(const TFieldValues& in, TFieldValues&) {
  // An unknown operator password, or then an unknown font number, is rejected before anything
  // reaches either station.
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t font = in.Int("FontType", 1);
  const TTapeFont* f = FontLocked(static_cast<int>(font));
  if (!f) return kBadParameter;
  std::string text = in.Str("StringForPrinting");
  // Only the first line is printed; everything from the first CR or LF onward is dropped.
  if (auto nl = text.find_first_of("\r\n"); nl != std::string::npos) text.resize(nl);
  text = Utf8Left(text, static_cast<std::size_t>(kPrintWidth / f->Width));
  // No station chosen: the receipt tape, as before stations could be chosen.
  const std::int64_t flags = in.Int("PrintFlags", kReceiptBit);
  // Flags 0, or any value with neither bit set, falls back to the receipt tape. Flags 3 prints on
  // both stations, and 2 prints on the journal only.
  if ((flags & kReceiptBit) || !(flags & kJournalBit)) tape_.Print(text, static_cast<int>(font));
  if (flags & kJournalBit) journal_.Print(text, static_cast<int>(font));
  return kOk;
}

std::uint8_t TDeviceModel::FeedDocument(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const std::int64_t lines = in.Int("StringQuantity", 1);
  // Zero lines or more than 255 lines are rejected before either station feeds.
  if (lines < 1 || lines > 255) return kBadParameter;
  const std::int64_t flags = in.Int("PrintFlags", kReceiptBit);
  if ((flags & kReceiptBit) || !(flags & kJournalBit)) tape_.Feed(static_cast<int>(lines));
  if (flags & kJournalBit) journal_.Feed(static_cast<int>(lines));
  return kOk;
}

// Only the receipt tape is cut. A model without a cutter reports kNotSupported instead of ignoring
// the request. Any nonzero CutType is passed on as true.
std::uint8_t TDeviceModel::CutCheck(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  if (!s_.identity.cutter) return kNotSupported;
  tape_.Cut(in.Int("CutType", 0) != 0);
  return kOk;
}

std::uint8_t TDeviceModel::GetFontMetrics(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  // The password is checked before the font. The reply gives the head width in dots, the chosen
  // font's cell size and the count of built-in fonts.
  const TTapeFont* f = FontLocked(static_cast<int>(in.Int("FontType", 1)));
  if (!f) return kBadParameter;
  out.Set("PrintWidth", kPrintWidth);
  out.Set("CharWidth", f->Width);
  out.Set("CharHeight", f->Height);
  out.Set("FontCount", FontCount());
  return kOk;
}

// Mode 1 first prints the non-empty trailer rows of table 4. Both modes then feed kEndFeed lines
// and cut when the model has a cutter. Only the receipt tape is touched.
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
  // Each row pairs an operation name with its handler; the third field is false in every row here.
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
