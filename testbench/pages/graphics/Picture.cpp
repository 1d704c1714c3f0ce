/*
 * Picture work for the graphics pages, with no widgets involved. Each converter builds a per-pixel
 * black flag vector and hands it to ToMono, which yields a 1-bit image. PackDotLine then reads
 * black pixels back, row by row, into dot-line bytes. LinesPerCommand and PlanRowBlocks decide how
 * many packed rows one device command carries and split the picture's rows into such blocks.
 * SplitSymbolBlocks cuts 2D symbol data into 64-byte hex pieces.
 */
#include "testbench/pages/graphics/Picture.h"

#include "common/Hex.h"

namespace zel::tb {

namespace {

// The alpha byte is masked off, so only zero red, green and blue count as black, whatever the
// transparency.
bool IsBlack(QRgb c) { return (c & 0xFFFFFF) == 0; }

void Report(const TProgress& progress, int done, int total) {
  if (progress) progress(done, total);
}

// A picture of black and white pixels as a 1-bit bitmap.
QImage ToMono(const std::vector<std::uint8_t>& black, const QImage& picture) {
  QImage mono(picture.size(), QImage::Format_Mono);
  // Index 0 is white and index 1 is black, so a set flag becomes a pixel that IsBlack, and so
  // PackDotLine, reads as black.
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) mono.setPixel(x, y, black[y * picture.width() + x] ? 1 : 0);
  return mono;
}

}  // namespace

QImage ThresholdMono(const QImage& picture, const TProgress& progress) {
  const int w = picture.width(), h = picture.height();
  // An empty picture comes back unchanged rather than as a mono image; this also keeps n above
  // zero below.
  if (w == 0 || h == 0) return picture;
  std::vector<std::int64_t> value(static_cast<std::size_t>(w) * h);
  std::int64_t sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb c = picture.pixel(x, y);
      // Each value is at most 3 * 255² = 195075; the 64-bit sum and the later product v * n keep
      // large pictures from overflowing.
      const std::int64_t v = qRed(c) * qRed(c) + qGreen(c) * qGreen(c) + qBlue(c) * qBlue(c);
      value[y * w + x] = v;
      sum += v;
    }
  // v < sum / n, kept in integers: v * n < sum.
  const std::int64_t n = static_cast<std::int64_t>(w) * h;
  std::vector<std::uint8_t> black(value.size());
  // Columns are the outer loop so that progress counts columns.
  for (int x = 0; x < w; ++x) {
    // Example: two pixels with values 0 and 100 give sum 100 and n 2; 0 * 2 < 100 makes the first
    // black, and 200 < 100 fails, so the second is white. In a uniform picture v * n equals sum,
    // so every pixel turns white.
    for (int y = 0; y < h; ++y) black[y * w + x] = value[y * w + x] * n < sum;
    Report(progress, x + 1, w);
  }
  return ToMono(black, picture);
}

QImage NeighbourhoodMono(const QImage& picture, const TProgress& progress) {
  const int w = picture.width(), h = picture.height();
  if (w == 0 || h == 0) return picture;
  auto bright = [&](int x, int y) {
    const QRgb c = picture.pixel(x, y);
    return qRed(c) + qGreen(c) + qBlue(c);
  };
  std::vector<std::uint8_t> black(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) black[y * w + x] = IsBlack(picture.pixel(x, y));
  // Pass 1: decisions from the unchanged picture.
  std::vector<std::uint8_t> decided = black;
  // Only inner pixels are decided; a picture narrower or shorter than 3 pixels skips this pass and
  // keeps the initial flags.
  for (int y = 1; y <= h - 2; ++y) {
    for (int x = 1; x <= w - 2; ++x) {
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx || dy) around += bright(x + dx, y + dy);
      // Example: a centre of 100 with eight neighbours of 120 gives 800 < 960, so it turns black;
      // in a flat area 8v equals the sum and the pixel stays white.
      decided[y * w + x] = 8 * bright(x, y) < around;
    }
    // Progress after row y is y of 2h, so the first pass ends at h - 2 and the second pass reports
    // h + 1 to 2h.
    Report(progress, y, 2 * h);
  }
  // Pass 2: writing; the last column and row turn white, the first column and
  // row keep their pixels (black stays black, any other colour is white in one
  // bit per pixel).
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The last column and row are tested first, so a corner such as (0, h - 1) turns white
      // instead of keeping its pixel.
      if (x == w - 1 || y == h - 1) decided[y * w + x] = 0;
      else if (x == 0 || y == 0) decided[y * w + x] = black[y * w + x];
    }
    Report(progress, h + y + 1, 2 * h);
  }
  return ToMono(decided, picture);
}

Bytes PackDotLine(const QImage& picture, int row, int length, bool trim) {
  const int width = picture.width();
  const int needed = (width + 7) / 8;
  // Example: a width of 100 needs 13 bytes. With length 40 and trim the line is 13 bytes; without
  // trim it is 40 bytes, with the tail left zero. A length below 13 cuts off the right of the
  // picture.
  Bytes line(static_cast<std::size_t>(trim && needed < length ? needed : length), 0);
  // A row outside the picture gives an all-zero line of the same length.
  if (row < 0 || row >= picture.height()) return line;
  const int limit = std::min(width, static_cast<int>(line.size()) * 8);
  for (int x = 0; x < limit; ++x)
    if (IsBlack(picture.pixel(x, row))) line[x / 8] |= static_cast<std::uint8_t>(1u << (x % 8));
  return line;
}

int LinesPerCommand(int maxCmdLength, int overhead, int lineLength) {
  if (lineLength <= 0 || maxCmdLength <= overhead) return 0;
  // Example: maxCmdLength 250, overhead 10 and lineLength 40 give 240 / 40 = 6 lines.
  return (maxCmdLength - overhead) / lineLength;
}

std::vector<TRowBlock> PlanRowBlocks(int rows, int perCommand) {
  std::vector<TRowBlock> plan;
  if (perCommand < 1) return plan;
  // Example: 10 rows at 4 per command give {0,4}, {4,4} and {8,2}; 0 rows give an empty plan.
  for (int first = 0; first < rows; first += perCommand) plan.push_back({first, std::min(perCommand, rows - first)});
  return plan;
}

std::vector<std::string> SplitSymbolBlocks(const Bytes& data) {
  std::vector<std::string> blocks;
  // Example: 130 bytes give blocks of 64, 64 and 2 bytes; empty data gives no blocks.
  for (std::size_t at = 0; at < data.size(); at += kSymbolBlockSize) {
    const std::size_t n = std::min<std::size_t>(kSymbolBlockSize, data.size() - at);
    const std::string piece(data.begin() + at, data.begin() + at + n);
    blocks.push_back(StrToHex(piece, true));
  }
  return blocks;
}

}  // namespace zel::tb
