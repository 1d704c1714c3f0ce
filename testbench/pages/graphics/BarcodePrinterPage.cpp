/*
 * Page that uses the printer's own barcode command, either for the chosen type and data or for a
 * fixed set of samples. PrinterBarcodeTypes maps list rows to codes, and PrinterBarcodeSamples
 * holds a code, a label and data for each sample. WriteFields sends height, bar width, HRI
 * position and font; PrintOne and PrintAll then set type and data per symbol.
 */
#include "testbench/pages/graphics/BarcodePrinterPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/graphics/PrintSteps.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPrintBarcodePrinter, Graphics, "Штрихкод 2", 4);

const std::vector<TPrinterBarcodeType>& PrinterBarcodeTypes() {
  // Codes have gaps (no 9, 18 or 19), so the list row can't be sent as the code: row 9 "PDF417"
  // sends 10.
  static const std::vector<TPrinterBarcodeType> kTypes = {
      {"UPC-A", 0}, {"UPC-E", 1}, {"EAN13 (JAN)", 2}, {"EAN8 (JAN)", 3}, {"CODE39", 4}, {"ITF", 5},
      {"CODABAR", 6}, {"CODE93", 7}, {"CODE128", 8}, {"PDF417", 10}, {"GS1 Omnidirectional", 11},
      {"GS1 Truncated", 12}, {"GS1 Limited", 13}, {"GS1 Expanded", 14}, {"GS1 Stacked", 15},
      {"GS1 Stacked Omnidirectional", 16}, {"GS1 Expanded Stacked", 17}, {"CODE32", 20},
  };
  return kTypes;
}

const std::vector<TPrinterBarcodeSample>& PrinterBarcodeSamples() {
  // Samples carry their own codes and include none for CODE32 (20), so "Печатать все штрих-коды"
  // never prints that type.
  static const std::vector<TPrinterBarcodeSample> kSamples = {
      {0, "UPC-A: ", "123456789012"},
      {1, "UPC-E: ", "123456789012"},
      {2, "EAN13: ", "123456789012"},
      {3, "EAN8: ", "1234567"},
      {4, "CODE39: ", "123456789012"},
      {5, "ITF25: ", "123456789012"},
      {6, "CODABAR: ", "A123456789012D"},
      {7, "CODE93: ", "123456789012"},
      {8, "CODE128: ", "123456789012"},
      {10, "PDF417: ", "123456789012"},
      {11, "GS1 DataBar Omnidirectional: ", "1234567890123"},
      {12, "GS1 DataBar Truncated: ", "1234567890123"},
      {13, "GS1 DataBar Limited: ", "1234567890123"},
      {14, "GS1 DataBar Expanded: ", "123456789012"},
      {15, "GS1 DataBar Stacked: ", "1234567890123"},
      {16, "GS1 DataBar Stacked Omnidirectional: ", "1234567890123"},
      {17, "GS1 DataBar Expanded Stacked: ", "123456789012"},
  };
  return kSamples;
}

TfmPrintBarcodePrinter::TfmPrintBarcodePrinter() {
  TPageBuilder b(this);
  b.Group("grpBarcode", QTr("Штрихкод"));
  FData = b.Edit("edtBarcode", QTr("Данные:"), nullptr, "12345678901234567890");
  QStringList types;
  // Type names are shown untranslated.
  for (const auto& t : PrinterBarcodeTypes()) types << t.Text;
  FType = b.Combo("cbBarcodeType", QTr("Тип:"), types);
  FType->setCurrentIndex(0);
  FBarWidth = b.Spin("edtBarWidth", QTr("Ширина полосы:"), 1, 8, 2, "BarWidth");
  FHeight = b.Spin("edtHeight", QTr("Высота:"), 1, 255, 100, "LineNumber");
  FFont = b.Spin("edtHRIFont", QTr("Шрифт HRI"), 0, 255, 0, "FontType");
  FPosition = b.Spin("edtHRIPosition", QTr("Позиция HRI:"), 0, 3, 0, "HRIPosition");
  FCut = b.CheckBox("chbCut", QTr("Выполнять отрезку"));
  FCut->setChecked(true);
  FMaxWidth = b.CheckBox("chbMaxWidth", QTr("Печатать максимальную ширину"));
  // Both the cut and the full-width line start checked on this page.
  FMaxWidth->setChecked(true);
  b.End();
  b.Row();
  b.Button("btnPrintBarcodeUsingPrinter", QTr("Печать штрихкода средствами принтера"), [this] { PrintOne(); });
  b.Button("btnPrintAllBarcodes", QTr("Печатать все штрих-коды"), [this] { PrintAll(); });
  b.End();
  b.Stretch();
}

void TfmPrintBarcodePrinter::WriteFields() {
  TDriver& d = Driver();
  // The height spin goes out as LineNumber.
  d.put_LineNumber(FHeight->value());
  d.put_BarWidth(FBarWidth->value());
  d.put_HRIPosition(FPosition->value());
  d.put_FontType(FFont->value());
}

void TfmPrintBarcodePrinter::PrintOne() {
  TDriver& d = Driver();
  WriteFields();
  // -1 (no selection) is clamped to row 0 before the lookup.
  d.put_BarcodeType(PrinterBarcodeTypes()[static_cast<std::size_t>(std::max(0, FType->currentIndex()))].Code);
  d.put_BarCode(FData->text().toStdString());
  Check(d.PrintBarcodeUsingPrinter());
  if (FCut->isChecked()) PaperCutStep(d);
  // The pause comes whether or not a cut ran, and the full-width line follows it, so that line
  // prints after the cut.
  PrintPause();
  if (FMaxWidth->isChecked()) MaxWidthLineStep(d);
}

void TfmPrintBarcodePrinter::PrintAll() {
  TDriver& d = Driver();
  WriteFields();
  for (const TPrinterBarcodeSample& s : PrinterBarcodeSamples()) {
    // Each sample is preceded by a line of 35 dashes and then its label, each a separate
    // PrintString.
    d.put_StringForPrinting(std::string(35, '-'));
    Check(d.PrintString());
    d.put_StringForPrinting(s.Label);
    Check(d.PrintString());
    // WriteFields ran once before the loop, so all samples share height, width, font and HRI
    // position.
    d.put_BarcodeType(s.Type);
    d.put_BarCode(s.Data);
    Check(d.PrintBarcodeUsingPrinter());
  }
  // Unlike PrintOne, no pause separates the cut from the full-width line.
  if (FCut->isChecked()) PaperCutStep(d);
  if (FMaxWidth->isChecked()) MaxWidthLineStep(d);
}

}  // namespace zel::tb
