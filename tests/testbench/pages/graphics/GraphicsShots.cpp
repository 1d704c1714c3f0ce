// zeltb-graphics-shots: the graphics pages against the in-process virtual
// register, their main buttons pressed; saves a picture of each page and of
// what each printed on the tape into <folder>:
//   zeltb-graphics-shots <folder>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <cstdio>
#include <memory>

#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/pages/graphics/Picture.h"
#include "testbench/pages/graphics/Barcode2DPage.h"
#include "testbench/pages/graphics/BarcodePage.h"
#include "testbench/pages/graphics/BarcodePrinterPage.h"
#include "testbench/pages/graphics/Image2Page.h"
#include "testbench/pages/graphics/ImagePage.h"
#include "testbench/pages/graphics/LinePage.h"
#include "testbench/pages/graphics/Pdf417Page.h"
#include "tests/testbench/core/Shots.h"

namespace {

using namespace zel;
using namespace zel::tb;

using zel::test::TShot;

// Draws a 300×120 picture on white: a thick circle on the left and bold text on the right. The
// "image" shot uses it as it is. main also thresholds it into the BMP file that the "image2" shot
// loads.
QImage Logo() {
  QImage img(300, 120, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 6));
  p.drawEllipse(10, 10, 100, 100);
  p.setFont(QFont("Sans", 30, QFont::Bold));
  p.drawText(QRect(120, 10, 180, 100), Qt::AlignCenter, "Zelvox");
  return img;
}

// Copies a tape bitmap into an RGB image of the same size. It starts all white and paints black
// only the dots whose Pixel is set.
QImage ToImage(const emu::TBitmap& b) {
  QImage img(b.Width, b.Height, QImage::Format_RGB32);
  img.fill(Qt::white);
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x)
      if (b.Pixel(x, y)) img.setPixel(x, y, qRgb(0, 0, 0));
  return img;
}

// Finds a child widget by object name. The shot setups use the result without a null check, so
// each name must match a widget on that page.
template <class W>
W* Child(QWidget* p, const char* name) {
  return p->findChild<W*>(name);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A wrong argument count returns 2, which keeps it apart from the 1 that means failed shots.
  if (argc != 2) {
    std::fprintf(stderr, "usage: zeltb-graphics-shots <folder>\n");
    return 2;
  }
  // Scripted mode is switched on before any page or driver is made.
  dialogs::SetScripted(true);
  // The model and handler live on main's stack. The device lambda holds the handler by reference,
  // so both must outlive the driver, which FreeDriver releases before main returns.
  emu::TDeviceModel model;
  emu::TCommandHandler handler(model);
  Driver().SetInProcessDevice([&](const Bytes& c) { return handler.Handle(c); });
  const QString folder = argv[1];
  // A temporary file that exists only so the "image2" page has something to load; it is removed
  // once the shots are taken.
  const QString bmp = folder + "/zelvoxtst-graphics-logo.bmp";
  // ThresholdMono makes the logo black and white before it is saved as BMP.
  ThresholdMono(Logo()).save(bmp, "BMP");
  // After a page: its result, and the last image on the tape saved as tape-graphics-<tape>.png (tape nullptr: none).
  const auto printed = [&model, &folder](const char* tape) {
    return [&model, &folder, tape](QWidget*) {
      int failures = Driver().get_ResultCode() != 0 ? 1 : 0;
      if (!tape) return failures;
      std::shared_ptr<const emu::TBitmap> last;
      // Only the last image item counts. Text and cut items on the tape are passed over.
      for (const auto& item : model.Tape())
        if (item.kind == emu::TTapeItem::kImage) last = item.image;
      if (!last || !ToImage(*last).save(folder + "/tape-graphics-" + tape + ".png")) ++failures;
      return failures;
    };
  };
  // Each entry gives a shot name, a page factory, the object names of the buttons to press, a
  // setup that fills the page's fields, and the check made by printed.
  const std::vector<TShot> shots = {
      {"image", [] { return new TfmPrintImage; }, {"btnMonochrome1", "btnLoadImageEx", "btnDrawEx"},
       [](QWidget* p) {
         static_cast<TfmPrintImage*>(p)->SetPicture(Logo());
         // 120 is the logo's height, so drawing ends at its last row.
         Child<QSpinBox>(p, "edtLastLine")->setValue(120);
       },
       printed("picture")},
      {"image2", [] { return new TfmPrintImage2; }, {"btnLoadFromFile", "btnDraw"},
       [&](QWidget* p) { Child<QLineEdit>(p, "edtFileName")->setText(bmp); },
       printed(nullptr)},
      {"line", [] { return new TfmPrintLine; }, {"btnPrintLine"},
       [](QWidget* p) { Child<QLineEdit>(p, "edtLineData")->setText("FF 00 F0 0F AA 55 FF 00 F0 0F AA 55"); },
       printed("dotline")},
      {"barcode", [] { return new TfmPrintBarcode; }, {"btnPrintBarcodeLine"},
       [](QWidget* p) {
         Child<QComboBox>(p, "cbBarcodeType")->setCurrentIndex(4);
         Child<QComboBox>(p, "cbPrintBarcodeText")->setCurrentIndex(1);
         Child<QCheckBox>(p, "chbCut")->setChecked(false);
       },
       printed("barcode")},
      {"barcode-aztec", [] { return new TfmPrintBarcode; }, {"btnPrintBarcodeGraph"},
       [](QWidget* p) {
         Child<QComboBox>(p, "cbBarcodeType")->setCurrentIndex(11);
         Child<QSpinBox>(p, "edtBarWidth")->setValue(5);
         Child<QCheckBox>(p, "chbCut")->setChecked(false);
       },
       printed("barcode-aztec")},
      {"barcode2", [] { return new TfmPrintBarcodePrinter; }, {"btnPrintBarcodeUsingPrinter"},
       [](QWidget* p) {
         Child<QComboBox>(p, "cbBarcodeType")->setCurrentIndex(10);  // GS1 DataBar
         Child<QLineEdit>(p, "edtBarcode")->setText("1234567890123");
         Child<QSpinBox>(p, "edtHRIPosition")->setValue(2);
         Child<QCheckBox>(p, "chbCut")->setChecked(false);
         Child<QCheckBox>(p, "chbMaxWidth")->setChecked(false);
       },
       printed("barcode2")},
      {"2d", [] { return new Tfm2DBarcode; }, {"btnPrintString"},
       [](QWidget* p) {
         Child<QComboBox>(p, "cbBarcodeType")->setCurrentIndex(3);
         Child<QCheckBox>(p, "chbCut")->setChecked(false);
       },
       printed("2d-qr")},
      {"pdf417", [] { return new TfmPDF417; }, {"btnPrint"},
       [](QWidget* p) {
         // The bytes spell a short text, given straight to the page as its data.
         static_cast<TfmPDF417*>(p)->SetData(Bytes{'P', 'D', 'F', '4', '1', '7', ' ', 'd', 'a', 't', 'a'});
         Child<QCheckBox>(p, "chbCut")->setChecked(false);
       },
       printed("pdf417")},
  };
  // TakeShots returns the number of failures. Pictures are taken at 960×720 with the given name
  // prefix into the folder.
  const int failures = zel::test::TakeShots(shots, folder, "zelvoxtst-graphics-", QSize(960, 720));
  QFile::remove(bmp);
  // This is freed while model and handler are still alive, because the in-process device refers to
  // the handler.
  FreeDriver();
  // Any failure in any shot gives exit code 1.
  return failures ? 1 : 0;
}
