// The graphics pages in the main window against a zelvox-emu process on a COM
// number: each page's main buttons give a successful result line, the page
// shows what it should, and the tape holds the picture, line or symbol.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <string>
#include <vector>

#include "qtkit/Dialogs.h"
#include "testbench/pages/graphics/Barcode2DPage.h"
#include "testbench/pages/graphics/ImagePage.h"
#include "testbench/pages/graphics/Pdf417Page.h"
#include "tests/support/Files.h"
#include "tests/support/qt/QtWait.h"
#include "tests/testbench/core/EmuWindowTest.h"
#include "tests/testbench/pages/graphics/Decoders.h"

namespace zel::tb {
namespace {

constexpr int kCom = 213;
constexpr int kWaitMs = 20000;
using test::QtWaitFor;

emu::TBitmap FromPng(const QString& path) {
  const QImage img = QImage(path).convertToFormat(QImage::Format_Grayscale8);
  emu::TBitmap b(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) b.Set(x, y);
  return b;
}

class GraphicsEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  std::vector<std::string> EmuArgs() const override {
    return {"--tape", TapeText().toStdString(), "--tape-png", TapePng().toStdString()};
  }
  QString TapeText() const { return dir.filePath("tape.txt"); }
  QString TapePng() const { return dir.filePath("tape.png"); }

  std::string Tape() const { return test::ReadFile(TapeText().toStdString()); }
  // Symbols zbar finds on the tape picture written at the last cut.
  std::vector<std::string> SymbolsOnTape() const {
    if (!QtWaitFor([&] { return QFile::exists(TapePng()); }, kWaitMs)) return {};
    return test::ReadWithZbar(FromPng(TapePng()));
  }
  static bool Has(const std::vector<std::string>& found, const std::string& want) {
    return std::find(found.begin(), found.end(), want) != found.end();
  }
};

TEST_F(GraphicsEmuTest, EveryGraphicsPageOverThePty) {
  // "Изображение": 30 rows loaded line by line and printed.
  {
    auto* page = static_cast<TfmPrintImage*>(Open("fmPrintImage"));
    ASSERT_NE(page, nullptr);
    QImage picture(64, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 30; ++y) picture.setPixel(y, y, qRgb(0, 0, 0));
    page->SetPicture(picture);
    EXPECT_EQ(page->findChild<QLabel*>("lblSize")->text(), "64x30");
    page->findChild<QSpinBox*>("edtLastLine")->setValue(30);
    Press(page, "btnLoadImage");
    Press(page, "btnDraw");
    Press(page, "btnLoadImageEx");
    Press(page, "btnDrawScale");
    EXPECT_NE(Tape().find("[image 576 x 30]"), std::string::npos) << Tape();
  }
  // "Изображение из файла": the driver reads the bitmap itself.
  {
    QWidget* page = Open("fmPrintImage2");
    ASSERT_NE(page, nullptr);
    QImage bmp(40, 12, QImage::Format_Mono);
    bmp.fill(0);
    ASSERT_TRUE(bmp.save(dir.filePath("logo.bmp"), "BMP"));
    page->findChild<QLineEdit*>("edtFileName")->setText(dir.filePath("logo.bmp"));
    Press(page, "btnLoadFromFile");
    EXPECT_EQ(page->findChild<QSpinBox*>("edtLastLine")->value(), 12);
    Press(page, "btnDraw");
    EXPECT_NE(Tape().find("[image 576 x 12]"), std::string::npos);
  }
  // "Линия".
  {
    QWidget* page = Open("fmPrintLine");
    ASSERT_NE(page, nullptr);
    Press(page, "btnPrintLine");
    EXPECT_NE(Tape().find("[image 576 x 10]"), std::string::npos);
    Press(page, "btnPrintBlackLine");
    EXPECT_NE(Tape().find("[image 576 x 20]"), std::string::npos);
  }
  // "Штрихкод": Code 128 as lines, then the cut writes the tape picture.
  {
    QWidget* page = Open("fmPrintBarcode");
    ASSERT_NE(page, nullptr);
    page->findChild<QComboBox*>("cbBarcodeType")->setCurrentIndex(4);
    page->findChild<QLineEdit*>("edtBarcode")->setText("E2E-128");
    Press(page, "btnPrintBarcodeLine");
    EXPECT_TRUE(Has(SymbolsOnTape(), "E2E-128"));
  }
  // "Штрихкод 2": EAN-13 by the printer's command.
  {
    QWidget* page = Open("fmPrintBarcodePrinter");
    ASSERT_NE(page, nullptr);
    page->findChild<QComboBox*>("cbBarcodeType")->setCurrentIndex(2);
    page->findChild<QLineEdit*>("edtBarcode")->setText("460123456789");
    Press(page, "btnPrintBarcodeUsingPrinter");
    EXPECT_TRUE(Has(SymbolsOnTape(), "4601234567893"));
  }
  // "2D штрихкод": QR from the string.
  {
    QWidget* page = Open("fm2DBarcode");
    ASSERT_NE(page, nullptr);
    page->findChild<QComboBox*>("cbBarcodeType")->setCurrentIndex(3);
    page->findChild<QLineEdit*>("edtString")->setText("https://example.test/e2e");
    Press(page, "btnPrintString");
    EXPECT_TRUE(Has(SymbolsOnTape(), "https://example.test/e2e"));
    static_cast<Tfm2DBarcode*>(page)->SetData(Bytes(70, 'D'));
    Press(page, "btnLoadData");
    EXPECT_EQ(page->findChild<QSpinBox*>("edtDataLength")->value(), 70);
  }
  // "PDF417".
  {
    QWidget* page = Open("fmPDF417");
    ASSERT_NE(page, nullptr);
    static_cast<TfmPDF417*>(page)->SetData(Bytes{'P', 'D', 'F', '4', '1', '7'});
    Press(page, "btnPrint");
    EXPECT_NE(Tape().rfind("8<"), std::string::npos);
  }
  EXPECT_TRUE(dialogs::Shown().empty());
}

// A file that is no picture is refused when it is opened, naming the file,
// and the page keeps what it had.
TEST_F(GraphicsEmuTest, AFileThatIsNoPictureIsRefusedNamingIt) {
  const QString bad = dir.filePath("notes.bmp");
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  struct TCase {
    const char* page;
    const char* button;
  };
  for (const TCase& c : {TCase{"fmPrintImage", "btnOpenFile"}, TCase{"fmPrintImage2", "btnOpen"}}) {
    SCOPED_TRACE(c.page);
    QWidget* page = Open(c.page);
    ASSERT_NE(page, nullptr);
    auto* name = page->findChild<QLineEdit*>("edtFileName");
    if (name) name->setText("logo.bmp");
    dialogs::ClearShown();
    dialogs::PushFileName(bad);
    Click(page, c.button);
    ASSERT_EQ(dialogs::Shown().size(), 1u);
    EXPECT_TRUE(dialogs::Shown()[0].Text.contains("notes.bmp")) << dialogs::Shown()[0].Text.toStdString();
    if (name) {
      EXPECT_EQ(name->text(), "logo.bmp") << "the file field keeps its file";
    }
  }
}

}  // namespace
}  // namespace zel::tb
