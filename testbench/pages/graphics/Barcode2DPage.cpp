/*
 * Page that prints 2D symbols either from data blocks loaded into the register or from a string
 * sent in one command. TwoDTypes ties each combo row to a BarcodeType code and to five parameter
 * label texts, and UpdateLabels relabels the five spin boxes whenever the type changes. On the
 * file path, OpenFile reads into FData, LoadData sends FData block by block and points the
 * start-block and length spins at it, and PrintFile then prints from those blocks. WriteParameters
 * is shared by both print paths.
 */
#include "testbench/pages/graphics/Barcode2DPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <stdexcept>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/graphics/Picture.h"
#include "testbench/pages/graphics/PrintSteps.h"
#include "testbench/pages/graphics/SymbolData.h"

namespace zel::tb {

ZEL_TB_PAGE(Tfm2DBarcode, Graphics, "2D штрихкод", 6);

namespace {
// Index i is the start value of parameter i+1; since the first row is PDF 417, these meet its
// labels, e.g. 6 for "Ширина:" and 2 for "Ур. коррекц. ошибок:".
constexpr int kDefaults[5] = {0, 0, 6, 0, 2};

}  // namespace

const std::vector<T2DType>& TwoDTypes() {
  // QR Code and ЕГАИС share these labels, so both rows relabel the spins alike.
  static const char* const kQr[5] = {"Версия, 0=авто:", "Маска, 0=авто:", "Размер точки, 3-8:", "Не используется",
                                     "Ур. коррекц. ошибок, 0-3:"};
  // The combo row picks the entry, but Code is what the driver gets: row 4 sends 131, not 4.
  static const std::vector<T2DType> kTypes = {
      {"PDF 417", 0, {"Количество столбцов:", "Количество рядов:", "Ширина:", "Высота:", "Ур. коррекц. ошибок:"}},
      {"DATAMATRIX", 1, {"Схема кодирования:", "Поворот:", "Размер точки:", "Размер символа:", "Не используется"}},
      {"AZTEC", 2, {"Схема кодирования:", "Не используется", "Размер точки:", "Размер символа:", "Ур. коррекц. ошибок:"}},
      {"QR Code", 3, {kQr[0], kQr[1], kQr[2], kQr[3], kQr[4]}},
      {"ЕГАИС", 131, {kQr[0], kQr[1], kQr[2], kQr[3], kQr[4]}},
  };
  return kTypes;
}

Tfm2DBarcode::Tfm2DBarcode() {
  TPageBuilder b(this);
  b.Group("grpBarcode", QTr("Параметры штрихкода"));
  QStringList types;
  // Only the ЕГАИС row goes through QTr; the other names are shown as stored.
  for (const auto& t : TwoDTypes()) types << (t.Code == 131 ? QTr(t.Text) : QString(t.Text));
  FType = b.Combo("cbBarcodeType", QTr("Тип:"), types);
  FType->setCurrentIndex(0);
  FLength = b.Spin("edtDataLength", QTr("Длина данных:"), 0, 65535, 0);
  FStartBlock = b.Spin("edtStartBlock", QTr("Начальный блок:"), 0, 255, 0);
  for (int i = 0; i < 5; ++i) {
    b.Row();
    const std::string n = std::to_string(i + 1);
    FLabels[i] = b.Label(("lblParameter" + n).c_str());
    FLabels[i]->setMinimumWidth(180);
    // Widget names count from 1 ("edtParameter1".."edtParameter5") while the arrays count from 0.
    FParams[i] = b.Spin(("edtParameter" + n).c_str(), {}, 0, 255, kDefaults[i]);
    b.End();
  }
  FAlignment = b.Combo("cbAlignment", QTr("Выравнивание:"), {QTr("по центру"), QTr("влево"), QTr("вправо")});
  FDelayed = b.CheckBox("chbDelayedPrint", QTr("Отложенная печать"));
  FCut = b.CheckBox("chbCut", QTr("Выполнять отрезку"));
  FCut->setChecked(true);
  b.End();
  b.Group("grpFile", QTr("Данные из файла"));
  FStatus = b.Output("edtFileStatus", QTr("Файл:"));
  FStatus->setText(QTr("Файл не открыт"));
  b.Row();
  b.Button("btnOpenFile", QTr("Открыть файл"), [this] { OpenFile(); });
  b.Button("btnLoadData", QTr("Загрузить данные"), [this] { LoadData(); });
  b.Button("btnPrintFile", QTr("Распечатать ШК"), [this] { PrintFile(); });
  b.End();
  b.End();
  b.Group("grpString", QTr("Данные из строки"));
  FString = b.Edit("edtString", QTr("Строка:"), nullptr, "https://example.test/");
  b.Button("btnPrintString", QTr("Распечатать ШК"), [this] { PrintString(); });
  b.End();
  b.Stretch();
  // Changing the type relabels at once; the direct call after connect gives the first row's labels
  // at start.
  connect(FType, &QComboBox::currentIndexChanged, this, [this] { UpdateLabels(); });
  UpdateLabels();
}

void Tfm2DBarcode::UpdateLabels() {
  // currentIndex is -1 when nothing is selected; clamping to 0 keeps the table lookup in range.
  const int index = std::max(0, FType->currentIndex());
  const T2DType& t = TwoDTypes()[static_cast<std::size_t>(index)];
  for (int i = 0; i < 5; ++i) FLabels[i]->setText(QTr(t.Labels[i]));
}

void Tfm2DBarcode::SetData(const Bytes& data) { FData = data; }

void Tfm2DBarcode::OpenFile() {
  const QString name = dialogs::OpenFileName(this, QTr("Открыть файл"), QTr("Все файлы (*.*)"), ProgramFolder());
  // An empty name means the dialog was cancelled; FData and the status line stay as they were.
  if (name.isEmpty()) return;
  QString status;
  // ReadSymbolFile reports its outcome through status, which is shown whatever data came back.
  FData = ReadSymbolFile(name, status);
  FStatus->setText(status);
}

// Block numbers 0..255 reach 16 384 bytes; more is refused before anything loads.
void Tfm2DBarcode::LoadData() {
  if (FData.size() > static_cast<std::size_t>(kSymbolBlockCount) * kSymbolBlockSize)
    throw std::runtime_error(QString(QTr("Данные длиной %1 байт не помещаются в 256 блоков по 64 байта"))
                                 .arg(FData.size())
                                 .toStdString());
  TDriver& d = Driver();
  // Each block goes as type 0 with its index as block number, so the data begins at block 0.
  const auto blocks = SplitSymbolBlocks(FData);
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    d.put_BlockType(0);
    d.put_BlockNumber(static_cast<std::int64_t>(k));
    d.put_BlockDataHex(blocks[k]);
    Check(d.LoadBlockData());
  }
  // The spins now describe the loaded data, start 0 and length FData.size(), so "Распечатать ШК"
  // can print it without editing.
  FStartBlock->setValue(0);
  FLength->setValue(static_cast<int>(FData.size()));
}

void Tfm2DBarcode::WriteParameters() {
  TDriver& d = Driver();
  // Same clamp as UpdateLabels; the row's Code, not the index, goes to the driver.
  d.put_BarcodeType(TwoDTypes()[static_cast<std::size_t>(std::max(0, FType->currentIndex()))].Code);
  d.put_BarcodeStartBlockNumber(FStartBlock->value());
  d.put_BarcodeParameter1(FParams[0]->value());
  d.put_BarcodeParameter2(FParams[1]->value());
  d.put_BarcodeParameter3(FParams[2]->value());
  d.put_BarcodeParameter4(FParams[3]->value());
  d.put_BarcodeParameter5(FParams[4]->value());
  d.put_BarcodeAlignment(FAlignment->currentIndex());
  d.put_DelayedPrint(FDelayed->isChecked());
}

void Tfm2DBarcode::PrintFile() {
  TDriver& d = Driver();
  WriteParameters();
  // Only the file path sets the data length; the string path passes the data itself through
  // BarCode.
  d.put_BarcodeDataLength(FLength->value());
  Check(d.Print2DBarcode());
  if (FCut->isChecked()) PaperCutStep(d);
}

// A failed print ends here: no cut, and the result line shows why.
void Tfm2DBarcode::PrintString() {
  TDriver& d = Driver();
  d.put_BarCode(FString->text().toStdString());
  WriteParameters();
  Check(d.LoadAndPrint2DBarcode());
  if (FCut->isChecked()) PaperCutStep(d);
}

}  // namespace zel::tb
