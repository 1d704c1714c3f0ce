/*
 * Page that prints a PDF417 symbol from file data in one driver call. OpenFile reads a file
 * through ReadSymbolFile into FData, which SetData can also fill, and shows its status.
 * PrintSymbol hex-encodes FData into BlockDataHex and maps the widgets to BarcodeParameter1 to 5
 * and the alignment. It then calls LoadAndPrint2DBarcode and cuts the paper when asked. The cut
 * button runs the same PaperCutStep on its own.
 */
#include "testbench/pages/graphics/Pdf417Page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "common/Hex.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/graphics/PrintSteps.h"
#include "testbench/pages/graphics/SymbolData.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPDF417, Graphics, "PDF417", 7);

namespace {
// Decimal strings for from to to inclusive; Numbers(2, 8) gives seven items, "2" to "8".
QStringList Numbers(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QString::number(i);
  return out;
}

}  // namespace

TfmPDF417::TfmPDF417() {
  TPageBuilder b(this);
  b.Label("lblTitle", QTr("Печать штрих-кода PDF417 на принтере VKP80"));
  b.Group("grpBarcode", QTr("Параметры штрихкода"));
  // Item 0 is the autoselect entry, so the combo index is the column count sent as parameter 1:
  // index 5 sends 5.
  FColumns = b.Combo("cbColumns", QTr("Количество столбцов:"), QStringList{"0, autoselect"} + Numbers(1, 30));
  FRows = b.Spin("edtRows", QTr("Количество рядов:"), 0, 255, 0);
  FModuleWidth = b.Combo("cbModuleWidth", QTr("Ширина модуля:"), Numbers(2, 8));
  // Parameter 3 is taken from the text, not the index, so selecting "3" sends 3.
  FModuleWidth->setCurrentText("3");
  FHeight = b.Combo("cbModuleHeight", QTr("Высота символа:"), Numbers(2, 8));
  FHeight->setCurrentText("3");
  FLevel = b.Spin("edtErrorLevel", QTr("Ур. коррекц. ошибок:"), 0, 255, 0);
  FAlignment = b.Combo("cbAlignment", QTr("Выравнивание:"), {QTr("по центру"), QTr("влево"), QTr("вправо")});
  FCut = b.CheckBox("chbCut", QTr("Выполнять отрезку"));
  FCut->setChecked(true);
  FStatus = b.Output("edtFileStatus", QTr("Файл:"));
  FStatus->setText(QTr("Файл не открыт"));
  b.End();
  b.Row();
  b.Button("btnOpenFile", QTr("Открыть файл"), [this] { OpenFile(); });
  b.Button("btnPrint", QTr("Напечатать"), [this] { PrintSymbol(); });
  b.Button("btnCut", QTr("Выполнить отрезку"), [] { PaperCutStep(Driver()); });
  b.End();
  b.Stretch();
}

void TfmPDF417::OpenFile() {
  const QString name = dialogs::OpenFileName(this, QTr("Открыть файл"), QTr("Все файлы (*.*)"), ProgramFolder());
  // A cancelled dialog gives an empty name and leaves the previous data and status in place.
  if (name.isEmpty()) return;
  QString status;
  // ReadSymbolFile throws when the file cannot be opened, so FData and the status field then keep
  // their earlier values.
  FData = ReadSymbolFile(name, status);
  FStatus->setText(status);
}

void TfmPDF417::PrintSymbol() {
  TDriver& d = Driver();
  d.put_BarcodeType(0);
  // All of FData goes as one hex string, not split into the 64-byte blocks used by
  // SplitSymbolBlocks.
  d.put_BlockDataHex(StrToHex(std::string(FData.begin(), FData.end()), true));
  d.put_BarcodeParameter1(FColumns->currentIndex());
  d.put_BarcodeParameter2(FRows->value());
  d.put_BarcodeParameter3(FModuleWidth->currentText().toInt());
  d.put_BarcodeParameter4(FHeight->currentText().toInt());
  d.put_BarcodeParameter5(FLevel->value());
  d.put_BarcodeAlignment(FAlignment->currentIndex());
  Check(d.LoadAndPrint2DBarcode());
  if (FCut->isChecked()) PaperCutStep(d);
}

}  // namespace zel::tb
