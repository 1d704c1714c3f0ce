/*
 * Page that has the driver load a bitmap file by name into graphics memory and print it. OpenFile
 * only checks that the file decodes as an image, shows a preview and keeps the name. LoadFromFile
 * sends the name and takes back the line range the driver reports. Print draws that range, adding
 * the paper options only in the extended form.
 */
#include "testbench/pages/graphics/Image2Page.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/graphics/PrintSteps.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPrintImage2, Graphics, "Изображение из файла", 2);

TfmPrintImage2::TfmPrintImage2() {
  TPageBuilder b(this);
  b.Row();
  FFile = b.Edit("edtFileName", QTr("Файл:"), nullptr);
  b.Button("btnOpen", QTr("Открыть"), [this] { OpenFile(); });
  b.End();
  FPreview = b.Label("imgPicture");
  FPreview->setMinimumSize(160, 100);
  FPreview->setFrameShape(QFrame::Box);
  b.Row();
  FCenter = b.CheckBox("chbCenterImage", QTr("Центрировать"));
  FCenter->setChecked(true);
  FProgress = b.CheckBox("chbShowProgress", QTr("Прогресс"));
  b.End();
  b.Row();
  FFirstLine = b.Spin("edtFirstLine", QTr("Первая линия:"), 0, 65535, 1);
  FLastLine = b.Spin("edtLastLine", QTr("Последняя линия:"), 0, 65535, 200);
  b.End();
  FOptions = AddPaperOptions(b);
  FOptions.Boxes[3]->hide();  // carrying strings means nothing to pictures
  b.Row();
  b.Button("btnLoadFromFile", QTr("Загрузить из файла"), [this] { LoadFromFile(); });
  b.Button("btnDraw", QTr("Печать"), [this] { Print(false); });
  b.Button("btnDrawEx", QTr("Расширенная печать"), [this] { Print(true); });
  b.End();
  b.Stretch();
}

void TfmPrintImage2::OpenFile() {
  const QString name = dialogs::OpenFileName(this, QTr("Открыть"), BitmapFilter(), ProgramFolder());
  if (name.isEmpty()) return;
  const QImage picture(name);
  // a file that is no picture is refused here, not at the register
  if (picture.isNull())
    throw std::runtime_error((QTr("Не удалось открыть изображение") + " \"" + name + "\"").toStdString());
  FPreview->setPixmap(QPixmap::fromImage(picture));
  FFile->setText(name);
}

void TfmPrintImage2::LoadFromFile() {
  TDriver& d = Driver();
  d.put_LineNumber(1);
  d.put_ShowProgress(FProgress->isChecked());
  d.put_CenterImage(FCenter->isChecked());
  d.put_FileName(FFile->text().toStdString());
  Check(d.LoadImage());
  // The range the driver reports fills both spins, so a following print draws just the loaded
  // picture.
  FFirstLine->setValue(static_cast<int>(d.get_FirstLineNumber()));
  FLastLine->setValue(static_cast<int>(d.get_LastLineNumber()));
}

void TfmPrintImage2::Print(bool extended) {
  TDriver& d = Driver();
  // Plain Draw sends none of the paper options.
  if (extended) FOptions.Write(d);
  d.put_FirstLineNumber(FFirstLine->value());
  d.put_LastLineNumber(FLastLine->value());
  Check(extended ? d.DrawEx() : d.Draw());
}

}  // namespace zel::tb
