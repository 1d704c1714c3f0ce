/*
 * One button runs the driver's FindDevice and writes the outcome into the memo, which is cleared
 * first. On success the memo also shows the port and speed the driver found.
 */
#include "testbench/pages/other/FindDevicePage.h"

#include <QPlainTextEdit>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/other/LinkLists.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFindDevice, Other, "Поиск устройства", 4);

TfmFindDevice::TfmFindDevice() {
  TPageBuilder b(this);
  b.Row();
  b.Button("btnFindDevice", QTr("Поиск"), [this] { Find(); });
  b.End();
  FMemo = b.Memo("Memo");
}

void TfmFindDevice::Find() {
  FMemo->clear();
  TDriver& d = Driver();
  if (d.FindDevice() != 0) {
    FMemo->appendPlainText(QTr("Устройство не найдено."));
    return;
  }
  FMemo->appendPlainText(QTr("Устройство найдено."));
  // get_BaudRate is a speed index, and SpeedOfIndex turns it into bits per second. For example,
  // index 6 gives 115200, and an index outside the list gives 0.
  FMemo->appendPlainText(QString::asprintf(Tr("Порт: COM%d, Скорость: %d").c_str(),
                                           static_cast<int>(d.get_ComNumber()),
                                           SpeedOfIndex(static_cast<int>(d.get_BaudRate()))));
}

}  // namespace zel::tb
