/*
 * Page for barcodes the register draws from data, by three commands: as dot lines, through
 * graphics memory, and as EAN-13. WriteCommon writes the fields the first two share. Each print
 * handler then adds its own properties, calls its command, optionally adds a full-width line, and
 * ends with Finish, which cuts between pauses when asked.
 */
#include "testbench/pages/graphics/BarcodePage.h"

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

ZEL_TB_PAGE(TfmPrintBarcode, Graphics, "Штрихкод", 3);

namespace {
// The list index is BarcodeType.
const char* const kTypes[] = {
    "0. Code128A (только линии)", "1. Code128B (только линии)", "2. Code128C (только линии)",
    "3. QR Code (только графика)", "4. Code128 auto", "5. Code39", "6. Code93", "7. ITF14", "8. UPCA", "9. UPCE",
    "10. PDF417 (только графика)", "11. AZTEC (только графика)", "12. ITF 2 of 5 Interleaved",
};
// The list index is sent as PrintBarcodeText: 0 prints no text, 3 prints it below and above.
const char* const kTextPositions[] = {"не печатать", "под штрихкодом", "над штрихкодом", "под и над штрихкодом"};

// count comes from std::size at each call, so it always matches the array.
QStringList Translated(const char* const* texts, std::size_t count) {
  QStringList out;
  for (std::size_t i = 0; i < count; ++i) out << QTr(texts[i]);
  return out;
}

}  // namespace

TfmPrintBarcode::TfmPrintBarcode() {
  TPageBuilder b(this);
  b.Group("grpBarcode", QTr("Штрихкод"));
  FData = b.Edit("edtBarcode", QTr("Данные:"), nullptr, "12345678901234567890");
  FType = b.Combo("cbBarcodeType", QTr("Тип:"), Translated(kTypes, std::size(kTypes)));
  FBarWidth = b.Spin("edtBarWidth", QTr("Ширина полосы:"), 1, 8, 2);
  // The three items come from one translated string split on CRLF; index 0 is centre.
  FAlignment = b.Combo("cbAlignment", QTr("Выравнивание:"),
                       QTr("По центру\r\nВлево\r\nВправо").split("\r\n", Qt::SkipEmptyParts));
  FText = b.Combo("cbPrintBarcodeText", QTr("Печать текста:"), Translated(kTextPositions, std::size(kTextPositions)));
  FHeight = b.Spin("edtHeight", QTr("Высота, точек:"), 0, 1199, 100);
  FFirstLine = b.Spin("edtFirstLine", QTr("Первая линия:"), 0, 1199, 1);
  FSwapBytes = b.CheckBox("chbSwapBytes", QTr("Переворачивать байты"));
  FCut = b.CheckBox("chbCut", QTr("Выполнять отрезку"));
  FCut->setChecked(true);
  FMaxWidth = b.CheckBox("chbMaxWidth", QTr("Печатать максимальную ширину"));
  b.End();
  b.Row();
  b.Button("btnPrintBarcodeLine", QTr("Печать штрихкода линией"), [this] { PrintAsLines(); });
  b.Button("btnPrintBarcodeGraph", QTr("Печать штрихкода графикой"), [this] { PrintAsGraphics(); });
  b.Button("btnPrintEAN13", QTr("Печать штрихкода (EAN13)"), [this] { PrintEan13(); });
  b.End();
  b.Stretch();
}

void TfmPrintBarcode::WriteCommon() {
  TDriver& d = Driver();
  // Every print that goes through WriteCommon uses the receipt ribbon.
  d.put_UseReceiptRibbon(true);
  // The height field goes out as LineNumber.
  d.put_LineNumber(FHeight->value());
  d.put_BarCode(FData->text().toStdString());
  d.put_BarcodeType(FType->currentIndex());
  d.put_BarWidth(FBarWidth->value());
  d.put_BarcodeAlignment(FAlignment->currentIndex());
  d.put_PrintBarcodeText(FText->currentIndex());
}

// The cut with its waits around it.
void TfmPrintBarcode::Finish() {
  // With the cut unchecked, both pauses are skipped as well.
  if (!FCut->isChecked()) return;
  PrintPause();
  PaperCutStep(Driver());
  PrintPause();
}

void TfmPrintBarcode::PrintAsLines() {
  TDriver& d = Driver();
  WriteCommon();
  // Byte swapping is set only for the line command.
  d.put_LineSwapBytes(FSwapBytes->isChecked());
  Check(d.PrintBarcodeLine());
  if (FMaxWidth->isChecked()) {
    MaxWidthLineStep(d);
    PrintPause();
  }
  Finish();
}

void TfmPrintBarcode::PrintAsGraphics() {
  TDriver& d = Driver();
  WriteCommon();
  // The first line is set only for the graphics command.
  d.put_FirstLineNumber(FFirstLine->value());
  Check(d.PrintBarcodeGraph());
  if (FMaxWidth->isChecked()) {
    PrintPause();
    d.put_LineData(std::string(80, '\xFF'));
    for (int line = 1; line <= 10; ++line) {
      d.put_LineNumber(line);
      Check(d.LoadLineData());
    }
    d.put_FirstLineNumber(1);
    d.put_LastLineNumber(10);
    Check(d.Draw());
  }
  Finish();
}

void TfmPrintBarcode::PrintEan13() {
  TDriver& d = Driver();
  // EAN-13 sends only the data; type, width, alignment and text position from WriteCommon are not
  // written here.
  d.put_BarCode(FData->text().toStdString());
  Check(d.PrintBarCode());
  if (FMaxWidth->isChecked()) {
    MaxWidthLineStep(d);
    PrintPause();
  }
  Finish();
}

}  // namespace zel::tb
