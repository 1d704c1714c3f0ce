// "Шрифты" against the in-process virtual register: a user font file drawn
// on the tape and read back, the font metrics and the small font.
#include <QSpinBox>
#include <cstdio>
#include <fstream>

#include "common/Crc.h"
#include "emulator/model/TapeRender.h"
#include "testbench/pages/params/FontPage.h"
#include "tests/testbench/core/PrintPageFixture.h"

namespace zel::tb {
namespace {

using FontPageTest = PrintPageFixture;

TEST_F(FontPageTest, AUserFontFromAFileDrawsFont9AndItsHashReadsBack) {
  // Every glyph a checkerboard of 10 x 12 dots.
  std::string file = std::string("ZSPF\x01\x0A\x0C\x00", 8);
  for (int g = 0; g < 256; ++g)
    for (int row = 0; row < 12; ++row) file += row % 2 ? std::string("\x55\x40", 2) : std::string("\xAA\x80", 2);
  const std::string path = TempFile("checker.spf");
  std::ofstream(path, std::ios::binary) << file;
  Open<TfmFont>();
  dialogs::PushFileName(QString::fromStdString(path));
  Click("btnLoadFont");
  EXPECT_EQ(MemoText(), "Загрузка шрифта...\nШрифт загружен");
  ASSERT_EQ(model.Font(9)->Width, 10);

  Driver().put_FontType(9);
  Driver().put_StringForPrinting("Ж");
  ASSERT_EQ(Driver().PrintStringWithFont(), 0);
  const emu::TBitmap picture = model.RenderTape();
  ASSERT_EQ(picture.Height, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(picture.Pixel(x, y), x < 10 && (x + y) % 2 == 0) << x << "," << y;

  Click("btnReadFontHash");
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", Crc32(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  EXPECT_TRUE(MemoText().endsWith(hex)) << MemoText().toStdString();

  Click("btnResetFont");
  EXPECT_EQ(model.Font(9)->Width, 8);
  // A file that is no font: the memo says so and nothing reaches the register.
  std::ofstream(path) << "no font";
  const std::size_t before = sent.size();
  dialogs::PushFileName(QString::fromStdString(path));
  Click("btnLoadFont");
  EXPECT_TRUE(MemoText().endsWith("Ошибка загрузки шрифта"));
  EXPECT_EQ(sent.size(), before);
  EXPECT_EQ(Driver().get_ResultCode(), -6);
}

TEST_F(FontPageTest, FontMetricsLinesAndTheSmallFont) {
  Open<TfmFont>();
  Find<QSpinBox>("seFontType")->setValue(1);
  Click("btnFontMetrics");
  // The empty line in front is the memo's first, empty line.
  EXPECT_EQ(MemoText().toStdString(), " Ширина печати в точках  : 576\n Ширина символа в точках : 12\n Высота символа в точках : 24\n"
                        " Количество шрифтов      : 9\n Символов в строке       : 48");
  Click("btnLoadSmallFont");
  EXPECT_TRUE(MemoText().endsWith("Шрифт загружен")) << SmallFontFile().toStdString();
  EXPECT_EQ(model.Font(9)->Height, 8);
}

}  // namespace
}  // namespace zel::tb
