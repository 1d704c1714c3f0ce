#pragma once
// A paper tape (the receipt or the journal station): every printed line with
// its font, every feed, cut and picture. Recent items stay in memory and draw
// as a picture (TapeRender.h); all of them can be appended to a text file: a
// text line as is (prefixed "{font N} " when printed in a font other than 1,
// "{wide} " when wide), a feed as that many empty lines, a cut as a line of
// "-" then "8<" ("8<~" for a partial cut), a picture as "[image W x H]".
#include <cstddef>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/model/DeviceState.h"
#include "emulator/model/TapeRender.h"

namespace zel::emu {

class TPaperTape {
 public:
  static constexpr std::size_t kKeep = 10000;

  // Appends to path from now on; throws std::runtime_error when it cannot be opened.
  void SetFile(const std::string& path);
  void Print(const std::string& text, int font = 1, bool wide = false);
  void Feed(int lines);
  void Cut(bool partial = false);
  void Image(std::shared_ptr<const TBitmap> image);
  // Called after every cut (the tape picture is written then).
  void SetOnCut(std::function<void()> onCut) { onCut_ = std::move(onCut); }
  // The kept items drawn onto a picture `width` dots wide.
  TBitmap Render(int width, const TFontLookup& fonts) const;
  bool Empty() const { return items_.empty(); }
  std::vector<TTapeItem> Items() const { return {items_.begin(), items_.end()}; }
  // Text of the kept lines as the file shows them.
  std::string Text() const;

 private:
  void Add(TTapeItem item);
  std::deque<TTapeItem> items_;
  std::ofstream file_;
  std::function<void()> onCut_;
};

std::string FormatTapeItem(const TTapeItem& item);

}  // namespace zel::emu
