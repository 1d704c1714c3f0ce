// Text printing on the receipt and journal stations, fonts and the tape picture.
#include "emulator/model/printing/PrintingModel.h"

#include <iostream>

#include "emulator/model/TapePng.h"

namespace zel::emu {
namespace {

constexpr int kUserFont = 9;                     // the font a loaded user font replaces
constexpr std::size_t kPrintBufferLines = 1000;  // the oldest line goes when full
constexpr std::size_t kMaxBlock = 128;
// The largest font file taken: 8 bytes plus 256 characters of kMaxFontHeight rows, each row
// rounded up to whole bytes by (kMaxFontWidth + 7) / 8.
constexpr std::size_t kMaxFontFile = 8 + 256 * kMaxFontHeight * ((kMaxFontWidth + 7) / 8);

// Appends block `number` when it is the next one; block 0 starts anew.
bool TakeBlock(std::string& data, int& next, std::int64_t number, const std::string& block, std::size_t limit) {
  // An empty or oversized block is refused before block 0 can reset the data.
  if (block.empty() || block.size() > kMaxBlock) return false;
  if (number == 0) {
    data.clear();
    next = 0;
  }
  // A next value below zero means no load is running, so only block 0 can start one. After blocks
  // 0, 1 and 2, a repeated 2 or a skip to 4 is refused.
  if (next < 0 || number != next || data.size() + block.size() > limit) return false;
  data += block;
  ++next;
  return true;
}

std::string JournalPicture(const std::string& picture) {
  std::string journal = picture;
  // "tape.png" gives "tape-journal.png"; a path without .png, such as "tape", also gives
  // "tape-journal.png".
  if (journal.size() > 4 && journal.ends_with(".png")) journal.resize(journal.size() - 4);
  return journal + "-journal.png";
}

}  // namespace

int TPrintingModel::FontCount() { return static_cast<int>(BuiltInFonts().size()); }

const TTapeFont* TPrintingModel::Font(int number) const {
  if (number == kUserFont && userFont_) return &*userFont_;
  if (number < 1 || number > FontCount()) return nullptr;
  return &BuiltInFonts()[static_cast<std::size_t>(number - 1)];
}

TFontLookup TPrintingModel::Fonts() const {
  return [this](int number) { return Font(number); };
}

void TPrintingModel::SetPicture(const std::string& path) {
  picture_ = path;
  // The earlier pictures are read once, here, so later writes stack this run's paper under what
  // the files held when the path was set.
  earlier_ = path.empty() ? std::nullopt : ReadPng(path);
  earlierJournal_ = path.empty() ? std::nullopt : ReadPng(JournalPicture(path));
}

void TPrintingModel::WritePicture() const {
  if (picture_.empty()) return;
  const auto withEarlier = [](const std::optional<TBitmap>& earlier, TBitmap now) {
    return earlier ? Stacked(*earlier, now) : now;
  };
  try {
    WritePng(withEarlier(earlier_, tape_.Render(kPrintWidth, Fonts())), picture_);
    // The journal picture is written only once the journal was printed on, or when a journal
    // picture existed before this run.
    if (!journal_.Empty() || earlierJournal_)
      WritePng(withEarlier(earlierJournal_, journal_.Render(kPrintWidth, Fonts())), JournalPicture(picture_));
  } catch (const std::exception& e) {
    std::cerr << "zelvox-emu: " << e.what() << "\n";
  }
}

void TPrintingModel::Print(const std::string& text, int font, bool wide, std::int64_t flags) {
  // A line that is not delayed first flushes the waiting delayed lines, so they print above it. A
  // delayed line only waits in the buffer. The buffer never holds more than kPrintBufferLines
  // lines.
  const bool delayed = flags & kDelayedBit;
  if (!delayed) FlushDelayed();
  buffer_.push_back({text, font, wide, flags, false});
  if (buffer_.size() > kPrintBufferLines) buffer_.pop_front();
  if (!delayed) FlushDelayed();
}

void TPrintingModel::FlushDelayed() {
  for (auto& line : buffer_) {
    if (line.printed) continue;
    line.printed = true;
    // No station chosen: the receipt tape, as before stations could be chosen.
    if ((line.flags & kReceiptBit) || !(line.flags & kJournalBit)) tape_.Print(line.text, line.font, line.wide);
    if (line.flags & kJournalBit) journal_.Print(line.text, line.font, line.wide);
  }
}

bool TPrintingModel::TakeFontBlock(std::int64_t number, const std::string& block) {
  // Any refused block ends the load, so the next upload must begin again at block 0.
  if (TakeBlock(fontLoad_, fontNextBlock_, number, block, kMaxFontFile)) return true;
  fontNextBlock_ = -1;
  fontLoad_.clear();
  return false;
}

std::optional<std::string> TPrintingModel::EndFontLoad() {
  std::string file = std::move(fontLoad_);
  // Whether a load ran is read before the cursor is cleared; without a running load the bytes
  // gathered are dropped.
  const bool running = fontNextBlock_ >= 0;
  fontLoad_.clear();
  fontNextBlock_ = -1;
  if (!running) return std::nullopt;
  return file;
}

void TPrintingModel::Restart() {
  FlushDelayed();
  nonfiscalOpen = false;
  testEndMs_ = 0;
  fontNextBlock_ = -1;
  fontLoad_.clear();
}

}  // namespace zel::emu
