// The barcode pages against the virtual register: what each page sends
// prints a symbol that reads back as the data it was given.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include "qtkit/QtText.h"
#include "testbench/pages/graphics/Barcode2DPage.h"
#include "testbench/pages/graphics/BarcodePage.h"
#include "testbench/pages/graphics/BarcodePrinterPage.h"
#include "testbench/pages/graphics/LinePage.h"
#include "testbench/pages/graphics/Pdf417Page.h"
#include "tests/testbench/pages/graphics/Decoders.h"
#include "tests/testbench/pages/graphics/GraphicsFixture.h"

namespace zel::tb {
namespace {

using test::ReadDataMatrix;
using test::ReadWithZbar;

// Find records a failure naming the child when it is missing and returns the pointer either way.
// Set and Pick fill a line edit or choose a combo index by object name.
class BarcodePagesTest : public GraphicsFixture {
 protected:
  template <class W>
  W* Find(const char* name) {
    auto* w = page->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Set(const char* name, const QString& text) { Find<QLineEdit>(name)->setText(text); }
  void Pick(const char* name, int index) { Find<QComboBox>(name)->setCurrentIndex(index); }
  // What zbar reads in the last image on the tape ("" when none, or nothing read).
  std::string ReadLastSymbol() {
    const auto images = Images();
    if (images.empty()) return "<no image>";
    const auto found = ReadWithZbar(*images.back());
    return found.empty() ? "<unread>" : found.front();
  }
  // The image before the cut step's feed and cut.
  std::shared_ptr<const emu::TBitmap> SymbolImage() {
    const auto images = Images();
    return images.empty() ? nullptr : images.back();
  }
};

TEST_F(BarcodePagesTest, LinearCodesAndQrFromTheBarcodePageReadBack) {
  struct Case {
    int Type;
    const char* Data;
    const char* Read;  // what zbar reports (check digits added)
    const char* Button;
  };
  // Type is the index in cbBarcodeType. Where Read is longer than Data a check digit was added:
  // "1234567890123" reads as 14 digits, "12345678901" as 12 and "0123456" as 8. The last two rows
  // go through the graphics button instead of the line one.
  const Case cases[] = {
      {0, "ABC-123", "ABC-123", "btnPrintBarcodeLine"},
      {1, "Abc-123", "Abc-123", "btnPrintBarcodeLine"},
      {2, "12345678", "12345678", "btnPrintBarcodeLine"},
      {4, "Hello 128", "Hello 128", "btnPrintBarcodeLine"},
      {5, "CODE39", "CODE39", "btnPrintBarcodeLine"},
      {6, "CODE93", "CODE93", "btnPrintBarcodeLine"},
      {7, "1234567890123", "12345678901231", "btnPrintBarcodeLine"},
      {8, "12345678901", "123456789012", "btnPrintBarcodeLine"},
      {9, "0123456", "01234565", "btnPrintBarcodeLine"},
      {12, "12345678", "12345678", "btnPrintBarcodeLine"},
      {3, "https://example.test/r?1", "https://example.test/r?1", "btnPrintBarcodeGraph"},
      {5, "GRAPH39", "GRAPH39", "btnPrintBarcodeGraph"},
  };
  Open<TfmPrintBarcode>();
  // Cutting is off for the loop; CutAndMaximumWidthSteps checks the cut step separately.
  Find<QCheckBox>("chbCut")->setChecked(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Data);
    Pick("cbBarcodeType", c.Type);
    Set("edtBarcode", c.Data);
    Click(c.Button);
    ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
    EXPECT_EQ(ReadLastSymbol(), c.Read);
  }
  // EAN-13 of 12 digits, with its check digit added.
  Set("edtBarcode", "460123456789");
  Click("btnPrintEAN13");
  EXPECT_EQ(ReadLastSymbol(), "4601234567893");
}

// Index 3 sent through the line button and index 0 through the graphics button each give 198.
// Odd-length digits for index 2 and letters for index 8 give 197. No image reaches the tape, and
// CutCheck is never sent.
TEST_F(BarcodePagesTest, TypesOfTheOtherMethodAndDataTheCodeCannotHoldAreDeviceErrors) {
  Open<TfmPrintBarcode>();
  Pick("cbBarcodeType", 3);  // QR: graphics only
  Click("btnPrintBarcodeLine");
  EXPECT_EQ(Driver().get_ResultCode(), 198);
  Pick("cbBarcodeType", 0);  // Code 128 A: lines only
  Click("btnPrintBarcodeGraph");
  EXPECT_EQ(Driver().get_ResultCode(), 198);
  Pick("cbBarcodeType", 2);  // Code 128 C: an even number of digits
  Set("edtBarcode", "123");
  Click("btnPrintBarcodeLine");
  EXPECT_EQ(Driver().get_ResultCode(), 197);
  Pick("cbBarcodeType", 8);  // UPC-A: digits
  Set("edtBarcode", "ABC");
  Click("btnPrintBarcodeLine");
  EXPECT_EQ(Driver().get_ResultCode(), 197);
  EXPECT_TRUE(Images().empty());
  EXPECT_EQ(Count("CutCheck"), 0) << "a failed print ends the handler";
}

// With chbMaxWidth on, the graphics print sends ten LoadLineData, one Draw and a cut. The line
// print sends one PrintLine of 72 bytes of 0xFF, which is 576 dots, repeated on 10 lines. It then
// sends one FeedDocument of 10 strings with PrintFlags 1.
TEST_F(BarcodePagesTest, CutAndMaximumWidthSteps) {
  Open<TfmPrintBarcode>();
  Pick("cbBarcodeType", 4);
  Find<QCheckBox>("chbMaxWidth")->setChecked(true);
  Click("btnPrintBarcodeGraph");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  EXPECT_EQ(Count("LoadLineData"), 10);
  EXPECT_EQ(Count("Draw"), 1);
  EXPECT_TRUE(Cut());
  // sent holds every request since its last clear, so clearing it here keeps the counts below to
  // the line print alone.
  sent.clear();
  Click("btnPrintBarcodeLine");
  const auto lines = Requests("PrintLine");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(std::get<Bytes>(lines[0].at("LineData")), Bytes(72, 0xFF));
  EXPECT_EQ(std::get<std::int64_t>(lines[0].at("LineNumber")), 10);
  const auto feeds = Requests("FeedDocument");
  ASSERT_EQ(feeds.size(), 1u);
  EXPECT_EQ(std::get<std::int64_t>(feeds[0].at("StringQuantity")), 10);
  EXPECT_EQ(std::get<std::int64_t>(feeds[0].at("PrintFlags")), 1) << "the receipt tape only";
}

TEST_F(BarcodePagesTest, PrinterBarcodesReadBack) {
  struct Case {
    int Index;  // in the type list
    const char* Data;
    const char* Read;
  };
  // Index 0 reads back with a check digit as 12 digits. Index 10 reads as 16 digits: "01" in front
  // of the 13 given and check digit 1 at the end.
  const Case cases[] = {
      {0, "12345678901", "123456789012"}, {2, "460123456789", "4601234567893"}, {3, "1234567", "12345670"},
      {4, "ABC123", "ABC123"},             {5, "12345678", "12345678"},         {6, "A123456B", "A123456B"},
      {7, "CODE93", "CODE93"},             {8, "code 128", "code 128"},         {10, "1234567890123", "0112345678901231"},
  };
  Open<TfmPrintBarcodePrinter>();
  Find<QCheckBox>("chbCut")->setChecked(false);
  Find<QCheckBox>("chbMaxWidth")->setChecked(false);
  Find<QSpinBox>("edtHRIPosition")->setValue(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Data);
    Pick("cbBarcodeType", c.Index);
    Set("edtBarcode", c.Data);
    Click("btnPrintBarcodeUsingPrinter");
    ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
    EXPECT_EQ(ReadLastSymbol(), c.Read);
  }
}

// btnPrintAllBarcodes stops at the first refusal. Two PrintBarcodeUsingPrinter requests, four
// PrintString requests and one image mean that only the first sample printed.
TEST_F(BarcodePagesTest, AllPrinterSamplesRunUntilOneFails) {
  Open<TfmPrintBarcodePrinter>();
  Click("btnPrintAllBarcodes");
  // UPC-E holds 7 digits (8 with the check digit): the second sample is refused
  // and the loop ends there.
  EXPECT_EQ(Driver().get_ResultCode(), 197);
  EXPECT_EQ(Count("PrintBarcodeUsingPrinter"), 2);
  EXPECT_EQ(Count("PrintString"), 4);
  EXPECT_EQ(Images().size(), 1u);
  // Every other sample prints.
  TDriver& d = Driver();
  // Every sample except type 1 is sent straight through the driver, without the page, and each
  // must succeed.
  for (const TPrinterBarcodeSample& sample : PrinterBarcodeSamples()) {
    if (sample.Type == 1) continue;
    SCOPED_TRACE(sample.Label);
    d.put_BarcodeType(sample.Type);
    d.put_BarCode(sample.Data);
    EXPECT_EQ(d.PrintBarcodeUsingPrinter(), 0) << d.get_ResultCodeDescription();
  }
}

// 65 bytes load as two LoadBlockData requests: 64 bytes, then one. The last byte is 'A' + 64 % 26
// = 'A' + 12 = 'M'. DataMatrix printed from the loaded data must decode back to all 65 bytes.
TEST_F(BarcodePagesTest, TwoDFileDataLoadsInBlocksAndPrintsDataMatrix) {
  auto* p = Open<Tfm2DBarcode>();
  Bytes data(65);
  // Byte i is 'A' + i % 26, so the letters A to Z repeat.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>('A' + i % 26);
  p->SetData(data);
  Click("btnLoadData");
  const auto blocks = Requests("LoadBlockData");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(std::get<Bytes>(blocks[1].at("BlockData")), Bytes{'A' + 64 % 26});
  EXPECT_EQ(Find<QSpinBox>("edtDataLength")->value(), 65);
  Pick("cbBarcodeType", 1);  // DataMatrix
  EXPECT_EQ(Find<QLabel>("lblParameter4")->text(), QTr("Размер символа:"));
  Find<QSpinBox>("edtParameter3")->setValue(4);
  Click("btnPrintFile");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  const auto images = Images();
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(ReadDataMatrix(*images.back()), std::string(data.begin(), data.end()));
  EXPECT_TRUE(Cut());
}

// 16 385 bytes is 256 × 64 + 1 and would need a 257th block, number 256. The page refuses before
// sending anything, naming the length in its one dialog. 16 384 bytes loads as exactly 256 blocks,
// numbered 0 to 255.
TEST_F(BarcodePagesTest, TwoDDataPastBlock255IsRefusedAndNothingLoads) {
  auto* p = Open<Tfm2DBarcode>();
  p->SetData(Bytes(16385, 'x'));
  Click("btnLoadData");
  EXPECT_EQ(Count("LoadBlockData"), 0);
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_TRUE(dialogs::Shown()[0].Text.contains("16385"));
  p->SetData(Bytes(16384, 'x'));
  Click("btnLoadData");
  EXPECT_EQ(Count("LoadBlockData"), 256);
}

// The QR from edtString must decode as that one string and be followed by a cut. With parameter 5
// at 9 the print returns 51, and neither CutCheck nor FeedDocument follows.
TEST_F(BarcodePagesTest, TwoDStringPrintsQrAndAFailedPrintSkipsTheCut) {
  Open<Tfm2DBarcode>();
  Pick("cbBarcodeType", 3);  // QR
  EXPECT_EQ(Find<QLabel>("lblParameter1")->text(), QTr("Версия, 0=авто:"));
  Set("edtString", "https://example.test/2d");
  Click("btnPrintString");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  ASSERT_FALSE(Images().empty());
  EXPECT_EQ(ReadWithZbar(*Images().back()), (std::vector<std::string>{"https://example.test/2d"}));
  EXPECT_TRUE(Cut());

  sent.clear();
  Find<QSpinBox>("edtParameter5")->setValue(9);  // no such error correction level
  Click("btnPrintString");
  EXPECT_EQ(Driver().get_ResultCode(), 51);
  EXPECT_EQ(Count("CutCheck"), 0);
  EXPECT_EQ(Count("FeedDocument"), 0);
}

// The three file bytes go out in one LoadBlockData. The column index 4 arrives as
// BarcodeParameter1, and Print2DBarcode is sent once with type 0.
TEST_F(BarcodePagesTest, Pdf417SendsTheFileDataAsOneSymbol) {
  auto* p = Open<TfmPDF417>();
  p->SetData(Bytes{'P', 'D', 'F'});
  Pick("cbColumns", 4);
  Click("btnPrint");
  ASSERT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  const auto print = Requests("Print2DBarcode");
  ASSERT_EQ(print.size(), 1u);
  EXPECT_EQ(std::get<std::int64_t>(print[0].at("BarcodeType")), 0);
  EXPECT_EQ(std::get<std::int64_t>(print[0].at("BarcodeParameter1")), 4);
  EXPECT_EQ(std::get<std::int64_t>(print[0].at("BarcodeParameter3")), 3);
  EXPECT_EQ(std::get<Bytes>(Requests("LoadBlockData")[0].at("BlockData")), (Bytes{'P', 'D', 'F'}));
  EXPECT_FALSE(Images().empty());
  EXPECT_TRUE(Cut());
}

// "01 80" prints dot 0 and dot 15, so within each byte bit 0 is the leftmost dot. Swapping the
// bytes gives 0x80 then 0x01, which sets dots 7 and 8. A black line of 72 bytes is 576 dots wide
// and 20 rows high. A length of 73 is refused by a dialog, and no PrintLine is sent.
TEST_F(BarcodePagesTest, LinePageRepeatsSwapsAndRefusesATooLongBlackLine) {
  Open<TfmPrintLine>();
  Set("edtLineData", "01 80");
  Find<QSpinBox>("edtLineNumber")->setValue(3);
  Click("btnPrintLine");
  ASSERT_EQ(Images().size(), 1u);
  EXPECT_EQ(Images()[0]->Height, 3);
  EXPECT_TRUE(Images()[0]->Pixel(0, 2));
  EXPECT_TRUE(Images()[0]->Pixel(15, 0));
  Find<QCheckBox>("chbSwapBytes")->setChecked(true);
  Click("btnPrintLine");
  EXPECT_TRUE(Images()[1]->Pixel(7, 0));
  EXPECT_TRUE(Images()[1]->Pixel(8, 0));

  Find<QSpinBox>("edtBlackLineLength")->setValue(72);
  Click("btnPrintBlackLine");
  ASSERT_EQ(Images().size(), 3u);
  EXPECT_EQ(Images()[2]->Height, 20);
  EXPECT_TRUE(Images()[2]->Pixel(575, 19));

  sent.clear();
  Find<QSpinBox>("edtBlackLineLength")->setValue(73);
  Click("btnPrintBlackLine");
  EXPECT_EQ(Count("PrintLine"), 0);
  ASSERT_FALSE(dialogs::Shown().empty());
  EXPECT_EQ(dialogs::Shown().back().Text, QTr("Неверная длина линии"));
}

}  // namespace
}  // namespace zel::tb
