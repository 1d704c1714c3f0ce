// The tape as a picture: text in every font's cells and glyphs, wide lines,
// feeds, cuts, stations, the PNG file and user font files.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/TextCodec.h"
#include "emulator/model/TapePng.h"
#include "emulator/model/TapeRender.h"
#include "tests/emulator/model/DeviceFixture.h"

namespace zel::emu::test {
namespace {

using EStation = TDeviceModel::EStation;

// True when the picture holds the text's glyphs at (0, top), scaled.
::testing::AssertionResult DrawnAt(const TBitmap& b, int top, const std::string& utf8, const TTapeFont& f, int scale = 1) {
  // Each character becomes one CP1251 byte, so byte i occupies cell i, which is f.Width*scale dots
  // wide, from the left edge.
  const std::string bytes = Utf8ToCp1251(utf8, ECodecMode::Lenient);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    for (int y = 0; y < f.Height * scale; ++y)
      for (int x = 0; x < f.Width * scale; ++x) {
        // Dividing by scale maps every scaled dot back to a font dot. At scale 2, picture dots 0
        // and 1 both read font dot 0. The check stops at the first mismatch and names its
        // character and dot.
        const bool want = f.Dot(static_cast<std::uint8_t>(bytes[i]), x / scale, y / scale);
        const int px = static_cast<int>(i) * f.Width * scale + x;
        if (b.Pixel(px, top + y) != want)
          return ::testing::AssertionFailure() << "character " << i << " dot (" << x << ", " << y << ")";
      }
  return ::testing::AssertionSuccess();
}

// Counts set dots in rows [top, top+rows) across the full picture width.
int DotsIn(const TBitmap& b, int top, int rows) {
  int n = 0;
  for (int y = top; y < top + rows; ++y)
    for (int x = 0; x < b.Width; ++x) n += b.Pixel(x, y);
  return n;
}

TEST_F(DeviceTest, EveryFontDrawsItsGlyphsInTheCellItsMetricsReport) {
  const std::string text = "Жук Abc 123";
  // The font count comes from font 1's metrics and is expected to be 9. Every font from 1 to that
  // count is then printed.
  const int fonts = static_cast<int>(Call("GetFontMetrics", {{"FontType", std::int64_t{1}}}).Int("FontCount"));
  ASSERT_EQ(fonts, 9);
  int top = 0;
  for (int font = 1; font <= fonts; ++font) {
    SCOPED_TRACE(font);
    const TReply m = Call("GetFontMetrics", {{"FontType", std::int64_t{font}}});
    ASSERT_EQ(m.error, 0);
    // The cell size GetFontMetrics reports must match the glyph table the model draws with.
    const std::optional<TTapeFont> f = model_->Font(font);
    ASSERT_TRUE(f);
    EXPECT_EQ(m.Int("CharWidth"), f->Width);
    EXPECT_EQ(m.Int("CharHeight"), f->Height);
    ASSERT_EQ(Call("PrintStringWithFont", {{"FontType", std::int64_t{font}}, {"StringForPrinting", text}}).error, 0);
    const TBitmap b = model_->RenderTape();
    EXPECT_EQ(b.Width, m.Int("PrintWidth"));
    // Each printed line lands under the previous ones, so the picture grows by exactly this font's
    // height. top carries the sum of the heights so far.
    ASSERT_EQ(b.Height, top + f->Height);
    EXPECT_TRUE(DrawnAt(b, top, text, *f));
    EXPECT_GT(DotsIn(b, top, f->Height), 0);  // the Cyrillic glyphs are there, not blanks
    int cyrillic = 0;
    // Glyph 0xC6 is inspected in the font itself, so a blank Cyrillic glyph fails even though
    // DrawnAt would match a blank against a blank.
    for (int y = 0; y < f->Height; ++y)
      for (int x = 0; x < f->Width; ++x) cyrillic += f->Dot(0xC6, x, y);  // "Ж"
    EXPECT_GT(cyrillic, 0);
    top += f->Height;
  }
}

TEST(TapeRender, WideLinesDoubleFeedsTakeLinesAndCutsAreMarked) {
  // The lookup answers nullptr outside 1..9. Printing with font 42 then draws as font 1.
  const TFontLookup fonts = [](int n) { return n >= 1 && n <= 9 ? &BuiltInFonts()[static_cast<std::size_t>(n - 1)] : nullptr; };
  const TTapeFont& f1 = BuiltInFonts()[0];
  TPaperTape tape;
  tape.Print("Шир", 1, true);
  tape.Feed(2);
  tape.Cut(false);
  tape.Cut(true);
  tape.Print("x", 42);  // an unknown font draws as font 1
  const TBitmap b = tape.Render(576, fonts);
  // The heights add up in order: the wide line is 2H, the feed of two lines is 2H, the two cuts
  // are one kCutBand each, and the last line is H.
  ASSERT_EQ(b.Height, 2 * f1.Height + 2 * f1.Height + 2 * kCutBand + f1.Height);
  EXPECT_TRUE(DrawnAt(b, 0, "Шир", f1, 2));
  const int feedTop = 2 * f1.Height, cutTop = feedTop + 2 * f1.Height;
  EXPECT_EQ(DotsIn(b, feedTop, 2 * f1.Height), 0);
  // A full cut runs across the tape; a partial one leaves the middle.
  auto dotsAcross = [&](int top, int from, int to) {
    int n = 0;
    for (int y = top; y < top + kCutBand; ++y)
      for (int x = from; x < to; ++x) n += b.Pixel(x, y);
    return n;
  };
  // The Cut(false) band has dots in columns 280-296 and the Cut(true) band has none there. So
  // Cut(false) drew the full cut and Cut(true) the partial one. Both bands have dots at the edge.
  EXPECT_GT(dotsAcross(cutTop, 0, 20), 0);
  EXPECT_GT(dotsAcross(cutTop, 280, 296), 0);
  EXPECT_GT(dotsAcross(cutTop + kCutBand, 0, 20), 0);
  EXPECT_EQ(dotsAcross(cutTop + kCutBand, 280, 296), 0);
  EXPECT_TRUE(DrawnAt(b, cutTop + 2 * kCutBand, "x", f1));
  // Besides the picture, Text() keeps a text form of the tape: a wide line carries a "{wide}" mark
  // and a cut becomes a "8<~" line.
  EXPECT_NE(tape.Text().find("{wide} Шир\n"), std::string::npos);
  EXPECT_NE(tape.Text().find("8<~\n"), std::string::npos);
}

TEST_F(DeviceTest, TheStationsFollowThePrintFlags) {
  // PrintFlags bit 0 the receipt tape, bit 1 the journal; neither: the receipt tape.
  for (auto [flags, receipt, journal] : {std::tuple{1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {0, 1, 0}}) {
    // Only the growth of each station's tape across one PrintString is compared. Flags 0 must act
    // like flags 1.
    const std::size_t r0 = model_->Tape(EStation::Receipt).size(), j0 = model_->Tape(EStation::Journal).size();
    ASSERT_EQ(Call("PrintString", {{"PrintFlags", std::int64_t{flags}}, {"StringForPrinting", "s"}}).error, 0);
    EXPECT_EQ(model_->Tape(EStation::Receipt).size() - r0, static_cast<std::size_t>(receipt)) << flags;
    EXPECT_EQ(model_->Tape(EStation::Journal).size() - j0, static_cast<std::size_t>(journal)) << flags;
  }
  // Only flags 2 and 3 reached the journal, so it renders as two font-1 lines.
  EXPECT_EQ(model_->RenderTape(EStation::Journal).Height, 2 * model_->Font(1)->Height);
}

// A file that cannot be opened reads as an empty string, which the tests treat as "not written".
std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The bytes are read big-endian, as PNG stores them. Each byte is cast to std::uint8_t first so
// values above 127 are not sign-extended.
std::uint32_t Be32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at]) << 24 | static_cast<std::uint8_t>(s[at + 1]) << 16 |
                                    static_cast<std::uint8_t>(s[at + 2]) << 8 | static_cast<std::uint8_t>(s[at + 3]));
}

TEST_F(DeviceTest, ThePictureIsWrittenAfterEveryCut) {
  // The process id keeps concurrent runs apart. The journal picture uses the same path with
  // "-journal" before ".png". Both files are removed first so a stale file cannot pass the "empty"
  // checks.
  const std::string path = ::testing::TempDir() + "/tape-" + std::to_string(::getpid()) + ".png";
  const std::string journal = path.substr(0, path.size() - 4) + "-journal.png";
  std::remove(path.c_str());
  std::remove(journal.c_str());
  model_->SetTapePicture(path);
  ASSERT_EQ(Call("PrintString", {{"StringForPrinting", "до отреза"}}).error, 0);
  // Printing alone writes no picture. The cut below writes it.
  EXPECT_TRUE(ReadBytes(path).empty());
  ASSERT_EQ(Call("CutCheck", {{"CutType", std::int64_t{0}}}).error, 0);
  std::string png = ReadBytes(path);
  // 33 bytes cover the 8-byte signature, the IHDR length and type, its 13 data bytes and its CRC.
  // Width is at offset 16, height at 20 and bit depth at 24.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(Be32(png, 16), 576u);  // IHDR width and height
  EXPECT_EQ(Be32(png, 20), static_cast<std::uint32_t>(model_->RenderTape().Height));
  EXPECT_EQ(png[24], 1);  // one bit per dot
  // The journal picture stays unwritten while the journal tape is empty.
  EXPECT_TRUE(ReadBytes(journal).empty());  // nothing on the journal yet
  ASSERT_EQ(Call("PrintString", {{"PrintFlags", std::int64_t{2}}, {"StringForPrinting", "журнал"}}).error, 0);
  // WriteTapePicture writes without a cut. The journal now holds one font-1 line.
  model_->WriteTapePicture();
  EXPECT_EQ(Be32(ReadBytes(journal), 20), static_cast<std::uint32_t>(model_->Font(1)->Height));
  std::remove(path.c_str());
  std::remove(journal.c_str());
}

TEST(TapePng, AnUnwritablePlaceIsAnErrorAndAnEmptyTapeIsOneWhiteRow) {
  EXPECT_THROW(WritePng(TBitmap(8, 1), "/nonexistent-dir/x.png"), std::runtime_error);
  const std::string path = ::testing::TempDir() + "/empty-" + std::to_string(::getpid()) + ".png";
  // PNG does not allow a zero height, so a zero-height bitmap is written as one row.
  WritePng(TBitmap(576, 0), path);
  EXPECT_EQ(Be32(ReadBytes(path), 20), 1u);
  std::remove(path.c_str());
}

TEST(FontFile, ReadsBackWhatItWritesAndRefusesAnythingElse) {
  const TTapeFont& f = BuiltInFonts()[5];
  const std::string bytes = FontFileBytes(f);
  const std::optional<TTapeFont> back = ParseFontFile(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width, f.Width);
  EXPECT_EQ(back->Height, f.Height);
  EXPECT_EQ(back->Glyphs, f.Glyphs);
  // Returns a copy of the valid file bytes with the byte at `at` replaced by c.
  auto with = [&](std::size_t at, char c) {
    std::string b = bytes;
    b[at] = c;
    return b;
  };
  // Ten bad inputs: empty, the first 7 bytes only, bytes 0 and 4 changed, bytes 5 and 6 each set
  // to two different values, one extra byte, and one byte short. Each must fail and give a reason.
  for (const std::string& bad : {std::string(), bytes.substr(0, 7), with(0, 'X'), with(4, 2), with(5, 0), with(5, 33),
                                 with(6, 0), with(6, 65), bytes + "x", bytes.substr(0, bytes.size() - 1)}) {
    std::string why;
    EXPECT_FALSE(ParseFontFile(bad, &why)) << bad.size();
    EXPECT_FALSE(why.empty());
  }
}

// A register restarted with the same picture keeps the earlier paper at the
// top and adds its own under it, on both stations.
TEST_F(DeviceTest, ThePictureKeepsTheEarlierPaperAcrossARestart) {
  const std::string path = ::testing::TempDir() + "/tape-restart-" + std::to_string(::getpid()) + ".png";
  const std::string journal = path.substr(0, path.size() - 4) + "-journal.png";
  std::remove(path.c_str());
  std::remove(journal.c_str());
  std::uint32_t heights[2] = {}, journals[2] = {};
  // Both runs use a fresh model and handler on the same picture path. RenderTape measures only the
  // current run's paper, so the file's height must equal the two runs' heights added together.
  for (int run = 0; run < 2; ++run) {
    model_ = std::make_unique<TDeviceModel>();
    handler_ = std::make_unique<TCommandHandler>(*model_);
    model_->SetTapePicture(path);
    ASSERT_EQ(Call("PrintString", {{"StringForPrinting", run ? "второй запуск" : "первый"}}).error, 0);
    ASSERT_EQ(Call("PrintString", {{"PrintFlags", std::int64_t{2}}, {"StringForPrinting", "журнал"}}).error, 0);
    ASSERT_EQ(Call("CutCheck", {{"CutType", std::int64_t{0}}}).error, 0);
    heights[run] = static_cast<std::uint32_t>(model_->RenderTape().Height);
    journals[run] = static_cast<std::uint32_t>(model_->RenderTape(TDeviceModel::EStation::Journal).Height);
  }
  EXPECT_EQ(Be32(ReadBytes(path), 20), heights[0] + heights[1]);
  EXPECT_EQ(Be32(ReadBytes(journal), 20), journals[0] + journals[1]);
  std::remove(path.c_str());
  std::remove(journal.c_str());
}

}  // namespace
}  // namespace zel::emu::test
