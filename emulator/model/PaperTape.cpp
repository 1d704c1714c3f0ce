/*
 * Every item goes through Add, which writes its text form to the file when one is set, flushing
 * each time, and keeps it in memory. Text and the file share FormatTapeItem, so both show the same
 * lines.
 */
#include "emulator/model/PaperTape.h"

#include <stdexcept>

namespace zel::emu {

std::string FormatTapeItem(const TTapeItem& item) {
  switch (item.kind) {
    case TTapeItem::kText:
      return (item.font == 1 ? std::string() : "{font " + std::to_string(item.font) + "} ") +
             (item.wide ? "{wide} " : "") + item.text + "\n";
    case TTapeItem::kFeed: return std::string(static_cast<std::size_t>(item.count), '\n');
    case TTapeItem::kCut: return std::string(40, '-') + (item.partial ? "8<~\n" : "8<\n");
    case TTapeItem::kImage:
      return item.image ? "[image " + std::to_string(item.image->Width) + " x " + std::to_string(item.image->Height) + "]\n"
                        : std::string();
  }
  return {};
}

void TPaperTape::SetFile(const std::string& path) {
  std::ofstream f(path, std::ios::app | std::ios::binary);
  // Only a successfully opened stream replaces the previous file.
  if (!f) throw std::runtime_error("cannot open the tape file " + path);
  file_ = std::move(f);
}

void TPaperTape::Add(TTapeItem item) {
  if (file_.is_open()) {
    file_ << FormatTapeItem(item);
    file_.flush();
  }
  items_.push_back(std::move(item));
  // Once more than kKeep items are held the oldest goes, so the picture and Text show only the
  // last 10000 while the file keeps all.
  if (items_.size() > kKeep) items_.pop_front();
}

void TPaperTape::Print(const std::string& text, int font, bool wide) {
  TTapeItem item;
  item.font = font;
  item.text = text;
  item.wide = wide;
  Add(std::move(item));
}

void TPaperTape::Feed(int lines) {
  // Zero or negative counts add nothing, to the file or to memory.
  if (lines <= 0) return;
  TTapeItem item;
  item.kind = TTapeItem::kFeed;
  item.count = lines;
  Add(std::move(item));
}

void TPaperTape::Cut(bool partial) {
  TTapeItem item;
  item.kind = TTapeItem::kCut;
  item.partial = partial;
  Add(std::move(item));
  // The callback runs after the cut is recorded, so the picture it writes includes the cut.
  if (onCut_) onCut_();
}

void TPaperTape::Image(std::shared_ptr<const TBitmap> image) {
  if (!image) return;
  TTapeItem item;
  item.kind = TTapeItem::kImage;
  item.image = std::move(image);
  Add(std::move(item));
}

TBitmap TPaperTape::Render(int width, const TFontLookup& fonts) const {
  return RenderTape({items_.begin(), items_.end()}, width, fonts);
}

std::string TPaperTape::Text() const {
  std::string out;
  for (const auto& i : items_) out += FormatTapeItem(i);
  return out;
}

}  // namespace zel::emu
