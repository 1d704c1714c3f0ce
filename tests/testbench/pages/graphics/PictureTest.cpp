// The graphics pages' picture work on small generated pictures.
#include "testbench/pages/graphics/Picture.h"

#include <gtest/gtest.h>

namespace zel::test {
namespace {

using namespace zel::tb;

QImage White(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(qRgb(255, 255, 255));
  return img;
}

bool Black(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }

TEST(PackDotLine, TrimmedRowOfTenPixelsIsTwoBytesWithPixelNineInBitOne) {
  QImage img = White(10, 1);
  img.setPixel(0, 0, qRgb(0, 0, 0));
  img.setPixel(9, 0, qRgb(0, 0, 0));
  EXPECT_EQ(PackDotLine(img, 0, kNarrowLine, true), (Bytes{0x01, 0x02}));
}

TEST(PackDotLine, UntrimmedLinesHaveTheirFixedLengthAndOnlyBlackSetsABit) {
  QImage img = White(12, 1);
  img.setPixel(3, 0, qRgb(0, 0, 0));
  img.setPixel(4, 0, qRgb(1, 0, 0));  // nearly black is not black
  img.setPixel(11, 0, qRgb(0, 0, 0));
  for (int length : {kNarrowLine, kWideLine}) {
    const Bytes line = PackDotLine(img, 0, length, false);
    ASSERT_EQ(line.size(), static_cast<std::size_t>(length));
    EXPECT_EQ(line[0], 0x08);
    EXPECT_EQ(line[1], 0x08);
    for (int i = 2; i < length; ++i) EXPECT_EQ(line[i], 0) << i;
  }
  // A picture wider than the line is cut at the line's end.
  QImage wide = White(400, 1);
  wide.setPixel(330, 0, qRgb(0, 0, 0));
  EXPECT_EQ(PackDotLine(wide, 0, kNarrowLine, true).size(), 40u);
  EXPECT_EQ(PackDotLine(wide, 0, kWideLine, true)[41], 0x04);
}

TEST(ThresholdMono, BlackBelowTheMeanOfSquaredComponents) {
  // Values r²+g²+b²: 0, 3·100², 3·200², 3·255²; mean = 3·(10000+40000+65025)/4 = 86268.75.
  // 30000 and 0 are below, 120000 and 195075 are not.
  QImage img(4, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(0, 0, 0));
  img.setPixel(1, 0, qRgb(100, 100, 100));
  img.setPixel(2, 0, qRgb(200, 200, 200));
  img.setPixel(3, 0, qRgb(255, 255, 255));
  std::vector<int> steps;
  const QImage mono = ThresholdMono(img, [&](int done, int total) {
    EXPECT_EQ(total, 4);
    steps.push_back(done);
  });
  EXPECT_EQ(mono.format(), QImage::Format_Mono);
  EXPECT_TRUE(Black(mono, 0, 0));
  EXPECT_TRUE(Black(mono, 1, 0));
  EXPECT_FALSE(Black(mono, 2, 0));
  EXPECT_FALSE(Black(mono, 3, 0));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
}

TEST(NeighbourhoodMono, EdgesAndDecisionsFromTheUnchangedPicture) {
  // 4x4 white with a dark pixel at (1,1) and black first-row and first-column pixels.
  QImage img = White(4, 4);
  img.setPixel(0, 2, qRgb(0, 0, 0));   // first column: kept black
  img.setPixel(2, 0, qRgb(0, 0, 0));   // first row: kept black
  img.setPixel(3, 1, qRgb(0, 0, 0));   // last column: turns white
  img.setPixel(1, 3, qRgb(0, 0, 0));   // last row: turns white
  img.setPixel(1, 1, qRgb(90, 90, 90));
  const QImage mono = NeighbourhoodMono(img);
  EXPECT_EQ(mono.format(), QImage::Format_Mono);
  EXPECT_TRUE(Black(mono, 0, 2));
  EXPECT_TRUE(Black(mono, 2, 0));
  EXPECT_FALSE(Black(mono, 3, 1));
  EXPECT_FALSE(Black(mono, 1, 3));
  // (1,1): 8·270 = 2160 is below 6·765 = 4590: black; the inner white pixels
  // (8·765 = 6120 against at most 4095) stay white.
  EXPECT_TRUE(Black(mono, 1, 1));
  EXPECT_FALSE(Black(mono, 2, 1));
  EXPECT_FALSE(Black(mono, 2, 2));
  EXPECT_FALSE(Black(mono, 1, 2));
}

TEST(NeighbourhoodMono, WritingInPlaceWouldFlipALaterPixel) {
  QImage img(5, 3, QImage::Format_RGB32);
  img.fill(qRgb(110, 110, 110));
  img.setPixel(1, 1, qRgb(100, 100, 100));
  img.setPixel(2, 1, qRgb(104, 104, 104));
  // (1,1): 8·300 = 2400 < 7·330 + 312 = 2622: black.
  // (2,1): 8·312 = 2496 < 2610 from the unchanged picture: black; had (1,1)
  //        been written black first, the sum would be 2310 and it would be white.
  const QImage mono = NeighbourhoodMono(img);
  EXPECT_TRUE(Black(mono, 1, 1));
  EXPECT_TRUE(Black(mono, 2, 1));
  EXPECT_FALSE(Black(mono, 3, 1));  // 8·330 = 2640 is not below 2622
}

TEST(LoadPlans, LinesPerCommandAndGroupsWithAShorterLast) {
  EXPECT_EQ(LinesPerCommand(255, kBlockLoadOverhead, kNarrowLine), 6);
  EXPECT_EQ(LinesPerCommand(255, kLoad512Overhead, 10), 24);
  EXPECT_EQ(LinesPerCommand(40, kBlockLoadOverhead, kNarrowLine), 0);
  EXPECT_EQ(LinesPerCommand(5, kBlockLoadOverhead, kNarrowLine), 0);
  const auto plan = PlanRowBlocks(14, 6);
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].First, 0);
  EXPECT_EQ(plan[1].First, 6);
  EXPECT_EQ(plan[2].First, 12);
  EXPECT_EQ(plan[2].Count, 2);
  EXPECT_TRUE(PlanRowBlocks(14, 0).empty());
}

TEST(SymbolBlocks, SixtyFiveBytesAreTwoBlocksTheSecondOfOneByte) {
  Bytes data(65);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
  const auto blocks = SplitSymbolBlocks(data);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].size(), 64u * 3);
  EXPECT_EQ(blocks[0].substr(0, 9), "00 01 02 ");
  EXPECT_EQ(blocks[1], "40 ");
  EXPECT_TRUE(SplitSymbolBlocks({}).empty());
}

}  // namespace
}  // namespace zel::test
