#pragma once
// Text printing's own state over the two tapes: the print buffer (every line
// as sent; delayed lines wait for the next one printed), the fonts with a
// loaded user font and a font file being received, the test run, an open
// non-fiscal document, the through number of document titles, and the
// picture of the tapes written after every cut.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "emulator/model/PaperTape.h"
#include "emulator/model/TapeFonts.h"
#include "emulator/model/TapeRender.h"

namespace zel::emu {

inline constexpr int kPrintWidth = 576;  // dots across the head
// PrintFlags bits (the slip bits have no station here).
inline constexpr int kReceiptBit = 1, kJournalBit = 2, kCarryBit = 8, kDelayedBit = 16;

class TPrintingModel {
 public:
  TPrintingModel(TPaperTape& tape, TPaperTape& journal) : tape_(tape), journal_(journal) {}

  // The font a number prints with (a loaded user font is font 9); nullptr for an unknown number.
  const TTapeFont* Font(int number) const;
  TFontLookup Fonts() const;
  static int FontCount();

  // A line on the stations of PrintFlags, through the print buffer.
  void Print(const std::string& text, int font, bool wide, std::int64_t flags);
  // Prints the lines of the buffer that wait.
  void FlushDelayed();

  struct TBufferedLine {
    std::string text;
    int font = 1;
    bool wide = false;
    std::int64_t flags = 1;  // PrintFlags
    bool printed = false;
  };
  const std::deque<TBufferedLine>& Buffer() const { return buffer_; }
  void ClearBuffer() { buffer_.clear(); }

  bool TestRunning(std::int64_t nowMs) const { return testEndMs_ != 0 && nowMs < testEndMs_; }
  void StartTest(std::int64_t endMs) { testEndMs_ = endMs; }
  void StopTest() { testEndMs_ = 0; }

  bool nonfiscalOpen = false;
  int throughNumber = 0;  // the last document title's through number

  // A user font file comes in blocks: block 0 starts it anew, every other must
  // be the next one. False for a block that does not fit, and the load is over.
  bool TakeFontBlock(std::int64_t number, const std::string& block);
  // The file received, when a load ran; the load is over either way.
  std::optional<std::string> EndFontLoad();
  void SetUserFont(std::optional<TTapeFont> font) { userFont_ = std::move(font); }

  // The receipt tape's picture (PNG) is written to path after every cut and by
  // WritePicture; the journal's, once printed on, beside it as
  // <path without .png>-journal.png. Failures are reported on stderr. The
  // paper already in those files (an earlier run's) stays at their top: the
  // tapes of this run are added under it.
  void SetPicture(const std::string& path);
  void WritePicture() const;

  // What a restart drops: the delayed lines print, the non-fiscal document,
  // the test run and a font load end.
  void Restart();

 private:
  TPaperTape& tape_;
  TPaperTape& journal_;
  std::deque<TBufferedLine> buffer_;
  std::optional<TTapeFont> userFont_;  // loaded font 9
  std::int64_t testEndMs_ = 0;         // host time the test run ends; 0: none
  std::string fontLoad_;               // a user font file being received
  int fontNextBlock_ = -1;             // -1: no load running
  std::string picture_;                // "" for none
  std::optional<TBitmap> earlier_, earlierJournal_;  // the paper the pictures held before this run
};

}  // namespace zel::emu
