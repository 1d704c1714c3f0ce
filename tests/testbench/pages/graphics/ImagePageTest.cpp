// "Изображение" against the virtual register.
#include <QComboBox>
#include <QSpinBox>

#include "testbench/pages/graphics/Picture.h"
#include "testbench/pages/graphics/ImagePage.h"
#include "tests/testbench/pages/graphics/GraphicsFixture.h"

namespace zel::tb {
namespace {

// Diagonal stripes: every row differs from its neighbours.
QImage Stripes(int width, int height) {
  // A pixel is black when (x+y)%7 < 3, so the pattern shifts one column per row. Row 0 is black at
  // x 0–2, and row 1 at x 0, 1 and 6–8.
  QImage img(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.setPixel(x, y, (x + y) % 7 < 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return img;
}

class ImagePageTest : public GraphicsFixture {
 protected:
  // Gives the page a known picture directly, so no image file is needed.
  TfmPrintImage* OpenWith(const QImage& picture) {
    auto* p = Open<TfmPrintImage>();
    p->SetPicture(picture);
    return p;
  }
  // These two fields choose the rows used by drawing, extended loading and 512 loading.
  void SetLines(int first, int last) {
    page->findChild<QSpinBox*>("edtFirstLine")->setValue(first);
    page->findChild<QSpinBox*>("edtLastLine")->setValue(last);
  }
};

TEST_F(ImagePageTest, LoadsTheFirst200RowsAndPrintsThemBitForBit) {
  const QImage picture = Stripes(100, 300);
  OpenWith(picture);
  Click("btnLoadImage");
  const auto loads = Requests("LoadLineData");
  ASSERT_EQ(loads.size(), 200u);
  EXPECT_EQ(std::get<std::int64_t>(loads.front().at("LineNumber")), 1);
  EXPECT_EQ(std::get<std::int64_t>(loads.back().at("LineNumber")), 200);
  EXPECT_EQ(std::get<Bytes>(loads.back().at("LineData")).size(), 40u) << "narrow lines, not trimmed";

  SetLines(1, 200);
  Click("btnDraw");
  const auto images = Images();
  ASSERT_EQ(images.size(), 1u);
  const emu::TBitmap& tape = *images.front();
  ASSERT_EQ(tape.Height, 200);
  for (int row = 0; row < 200; ++row) {
    // Dot x of a row lives in byte x/8, bit x%8, lowest bit first. The loop reads the expected
    // dots the same way.
    const Bytes packed = PackDotLine(picture, row, kNarrowLine, false);
    for (int x = 0; x < kNarrowLine * 8; ++x)
      ASSERT_EQ(tape.Pixel(x, row), (packed[x / 8] >> (x % 8)) & 1) << "row " << row << " dot " << x;
  }
}

// The 3rd and 6th LoadLineData get error 80. Every other command gets an empty hook answer and is
// answered by the virtual register.
TEST_F(ImagePageTest, AFailedLoadAsksYesRepeatsTheLineNoEndsTheLoading) {
  OpenWith(Stripes(40, 10));
  int loads = 0;
  hook = [&](const Bytes& c) {
    if (!Is(c, "LoadLineData")) return Bytes{};
    ++loads;
    return loads == 3 || loads == 6 ? Fail("LoadLineData", 80) : Bytes{};
  };
  dialogs::PushAnswer(QMessageBox::Yes);
  dialogs::PushAnswer(QMessageBox::No);
  Click("btnLoadImage");
  const auto requests = Requests("LoadLineData");
  ASSERT_EQ(requests.size(), 6u) << "lines 1, 2, 3 (failed), 3 again, 4, 5 (failed, No)";
  std::vector<std::int64_t> lines;
  for (const auto& r : requests) lines.push_back(std::get<std::int64_t>(r.at("LineNumber")));
  EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 2, 3, 3, 4, 5}));
  ASSERT_EQ(dialogs::Shown().size(), 2u);
  EXPECT_TRUE(dialogs::Shown()[0].Text.startsWith("Error 80: "));
  EXPECT_TRUE(dialogs::Shown()[0].Text.endsWith("\n\rContinue?"));
  EXPECT_TRUE(Button("btnLoadImage")->isEnabled());
  EXPECT_FALSE(Button("btnStop")->isEnabled());
}

// Stop is clicked from inside the 5th send. At that moment Draw and Load must already be off, and
// the loop ends once that send returns.
TEST_F(ImagePageTest, OnlyStopIsUsableWhileTheLoopRunsAndItEndsTheLoading) {
  OpenWith(Stripes(40, 50));
  int loads = 0;
  bool othersOff = true;
  hook = [&](const Bytes& c) {
    if (Is(c, "LoadLineData") && ++loads == 5) {
      othersOff = !Button("btnDraw")->isEnabled() && !Button("btnLoadImage")->isEnabled();
      EXPECT_TRUE(Button("btnStop")->isEnabled());
      Click("btnStop");
    }
    return Bytes{};
  };
  Click("btnLoadImage");
  EXPECT_TRUE(othersOff);
  EXPECT_EQ(Count("LoadLineData"), 5) << "the loop stops after the line that was loading";
  // 5 is the count of lines sent and 50 is the picture's row count.
  EXPECT_EQ(Driver().get_ResultCodeDescription(), "Прервано: выполнено 5 из 50") << "on the result line too";
  EXPECT_TRUE(Button("btnDraw")->isEnabled());
  EXPECT_FALSE(Button("btnStop")->isEnabled());
}

TEST_F(ImagePageTest, BlockLoadingGroupsRowsAndRefusesACommandTooShortForOneLine) {
  OpenWith(Stripes(64, 14));
  Click("btnLoadImageEx");  // MaxCmdLength 255: 6 rows a command, groups 6, 6, 2
  const auto blocks = Requests("LoadLineDataEx");
  ASSERT_EQ(blocks.size(), 3u);
  // The third group starts after 2×6 rows, and line numbers count from 1.
  EXPECT_EQ(std::get<std::int64_t>(blocks[2].at("LineNumber")), 1 + 12);
  // The short last group has 2 rows × 40 bytes.
  EXPECT_EQ(std::get<Bytes>(blocks[2].at("LineData")).size(), 80u);

  // The old requests are cleared so the counts below see only the two refused attempts.
  sent.clear();
  hook = [](const Bytes& c) { return MaxCmdAnswer(c, 40); };
  Click("btnLoadImageEx");  // (40 - 10) / 40 = 0
  hook = [](const Bytes& c) { return MaxCmdAnswer(c, 19); };
  Click("btnLoad512");  // (19 - 12) / 8 = 0
  // Neither button sends any load when not even one line fits. Each shows a dialog that names the
  // MaxCmdLength it read.
  EXPECT_EQ(Count("LoadLineDataEx") + Count("LoadGraphics512"), 0);
  ASSERT_EQ(dialogs::Shown().size(), 2u);
  EXPECT_TRUE(dialogs::Shown()[0].Text.contains("MaxCmdLength = 40"));
  for (const auto& m : dialogs::Shown()) EXPECT_TRUE(m.Text.contains("MaxCmdLength = ")) << m.Text.toStdString();
}

TEST_F(ImagePageTest, WithoutBlockGraphicsExtendedLoadingGoesLineByLineFromTheFirstLineField) {
  OpenWith(Stripes(16, 4));
  SetLines(50, 53);
  hook = [](const Bytes& c) { return ParamAnswer(c, ModelParam::CapLoadBlockGraphics, 0); };
  Click("btnLoadImageEx");
  const auto loads = Requests("LoadLineDataEx");
  ASSERT_EQ(loads.size(), 4u);
  EXPECT_EQ(std::get<std::int64_t>(loads[3].at("LineNumber")), 53);
  EXPECT_EQ(std::get<Bytes>(loads[3].at("LineData")).size(), 40u);
}

TEST_F(ImagePageTest, Graphics512LoadsTrimmedBlocksAndPrintsWithScales) {
  const QImage picture = Stripes(20, 30);  // 3 bytes a trimmed line: (255 - 12) / 3 = 81 rows a block
  OpenWith(picture);
  page->findChild<QComboBox*>("cbGraphicsBuffer")->setCurrentIndex(1);
  SetLines(5, 34);
  Click("btnLoad512");
  const auto loads = Requests("LoadGraphics512");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(std::get<std::int64_t>(loads[0].at("LineLength")), 3);
  // LineNumber carries the row count (30 = rows 5 to 34), and FirstLineNumber carries the first
  // row.
  EXPECT_EQ(std::get<std::int64_t>(loads[0].at("LineNumber")), 30);
  EXPECT_EQ(std::get<std::int64_t>(loads[0].at("FirstLineNumber")), 5);
  page->findChild<QSpinBox*>("edtHorizScale")->setValue(2);
  Click("btnPrintGraphics512");
  const auto images = Images();
  ASSERT_EQ(images.size(), 1u);
  // With horizontal scale 2, source dot x covers tape columns 2x and 2x+1. Tape row 7 is checked
  // against picture row 7, whose rule reduces to x%7 < 3.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(images[0]->Pixel(2 * x + 1, 7), (x + 7) % 7 < 3) << x;
}

}  // namespace
}  // namespace zel::tb
