/*
 * Reads a memory dump of the device area chosen in the list. By hand, DumpRequest gives the block
 * count, GetData shows one block as hex lines, and InterruptStream ends the stream. StartDownload
 * asks for the dump on the GUI thread and then starts a worker. The worker runs Download, which
 * gathers every block into FData under the driver's lock and updates FReceived for a 500 ms timer
 * to show. When done, the worker queues Finished to the GUI thread, which joins it, restores the
 * buttons and reports an error. View and Save work on whatever FData last collected.
 */
#include "testbench/pages/service/DumpPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "common/BinUtils.h"
#include "common/Hex.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/service/DumpViewer.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmReadDump, Service, "Дамп", 5);

namespace {
struct TDeviceCode {
  const char* Text;
  int Code;
};
// The order matches the combo's indexes, which SelectedCode maps to codes, e.g. the last entry,
// index 11, gives 134.
const TDeviceCode kDeviceCodes[] = {
    {"00h Стационарная проверка ФП", 0},
    {"01h Накопитель ФП1", 1},
    {"02h Накопитель ФП2", 2},
    {"03h Часы", 3},
    {"04h Энергонезависимая память", 4},
    {"05h Процессор ФП / Память программ ФП", 5},
    {"06h Память программ", 6},
    {"07h Оперативная память", 7},
    {"08h Образ файловой системы", 8},
    {"09h Образ uLinux", 9},
    {"0Ah Исполняемый файл ПО", 10},
    {"86h Память программ КЯ", 134},
};
constexpr int kProgressMs = 500;
}  // namespace

TfmReadDump::TfmReadDump() {
  TPageBuilder b(this);
  b.Group("grpDump", QTr("Дамп"));
  QStringList items;
  for (const auto& d : kDeviceCodes) items << QTr(d.Text);
  FDevice = b.Combo("cbDeviceCode", QTr("Устройство:"), items);
  FBlockCount = b.Output("edtBlockCount", QTr("Количество блоков:"));
  FBlockNumber = b.Output("edtBlockNumber", QTr("Номер блока:"));
  b.Row();
  b.Button("btnDampRequest", QTr("Запрос дампа"), [this] { DumpRequest(); });
  b.Button("btnGetData", QTr("Получить данные"), [this] { GetData(); });
  b.Button("btnInterruptDataStream", QTr("Прервать выдачу данных"), [this] { InterruptStream(); });
  b.End();
  b.Row();
  // The download manages the buttons itself: they stay off until the worker ends.
  FDownload = b.PlainButton("btnDownload", QTr("Закачать данные"), [this] { StartDownload(); });
  FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { Stop(); });
  b.Button("btnView", QTr("Посмотреть..."), [this] { View(); });
  b.Button("btnSave", QTr("Сохранить"), [this] { Save(); });
  b.End();
  b.End();
  FMemo = b.Memo("Memo");
  FDevice->setCurrentIndex(0);

  // The progress bar and counter are added to the page's layout if it has one, and stay hidden
  // outside a download.
  FProgress = new QProgressBar(this);
  FProgress->setObjectName("pbProgress");
  FCounter = new QLabel(this);
  FCounter->setObjectName("lblProgress");
  FProgress->hide();
  FCounter->hide();
  if (auto* grid = layout()) {
    grid->addWidget(FProgress);
    grid->addWidget(FCounter);
  }
  FTimer = new QTimer(this);
  FTimer->setInterval(kProgressMs);
  connect(FTimer, &QTimer::timeout, this, [this] { ShowProgress(); });
}

// Stops and joins the worker so it never runs on after the page it writes to is gone.
TfmReadDump::~TfmReadDump() {
  FStopFlag = true;
  if (FWorker.joinable()) FWorker.join();
}

int TfmReadDump::SelectedCode() const {
  const int i = FDevice->currentIndex();
  // An empty combo gives index -1, and then code 0 is sent.
  return i >= 0 ? kDeviceCodes[i].Code : 0;
}

void TfmReadDump::DumpRequest() {
  TDriver& d = Driver();
  d.put_DeviceCode(SelectedCode());
  const int rc = d.DampRequest();
  // The block count is shown only when the request succeeded.
  FBlockCount->setText(rc == 0 ? QString::number(d.get_DataBlockNumber()) : QString());
  Check(rc);
}

void TfmReadDump::GetData() {
  FMemo->clear();
  TDriver& d = Driver();
  const int rc = d.GetData();
  if (rc != 0) {
    FBlockNumber->clear();
    Check(rc);
  }
  FBlockNumber->setText(QString::number(d.get_DataBlockNumber()));
  const std::string block = d.get_DataBlock();
  // The block is shown as 16-byte rows, e.g. 40 bytes make rows of 16, 16 and 8.
  for (std::size_t i = 0; i < block.size(); i += 16)
    FMemo->appendPlainText(QString::fromStdString(StrToHex(std::string_view(block).substr(i, 16), true)));
}

void TfmReadDump::InterruptStream() { Check(Driver().InterruptDataStream()); }

void TfmReadDump::StartDownload() {
  // Only one worker runs at a time; a second click while one runs does nothing.
  if (FWorker.joinable()) return;
  EnableButtons(false);
  FStop->setEnabled(true);
  // FDriver holds this shared pointer until Finished, so the driver the worker uses by reference
  // stays alive.
  std::shared_ptr<TDriver> driver = DriverShared();
  int blocks = 0;
  {
    // The lock is released before the worker starts, since the worker takes it per block.
    const TDriver::TLock lock = driver->Lock();
    driver->put_DeviceCode(SelectedCode());
    if (driver->DampRequest() != 0) {
      EnableButtons(true);
      return;
    }
    blocks = static_cast<int>(driver->get_DataBlockNumber());
  }
  // All shared state is reset before the worker starts. The worker writes FData and the result,
  // and the GUI reads them only after the join.
  FData.clear();
  FResultCode = 0;
  FResultText.clear();
  FStopFlag = false;
  FReceived = 0;
  FProgress->setMaximum(blocks);
  FProgress->setValue(0);
  FProgress->show();
  FCounter->show();
  ShowProgress();
  FTimer->start();
  FDriver = std::move(driver);
  FWorker = std::thread([this, &d = *FDriver, blocks] { Download(d, blocks); });
}

// Each block is one call sequence under the driver's lock, so the window's
// own calls may come in between.
void TfmReadDump::Download(TDriver& d, int blocks) {
  bool failed = false;
  // The stop flag is tested before each block, so a stop takes effect after the block in progress.
  for (int block = 1; block <= blocks && !FStopFlag; ++block) {
    const TDriver::TLock lock = d.Lock();
    if (d.GetData() != 0) {
      FResultCode = static_cast<int>(d.get_ResultCode());
      FResultText = d.get_ResultCodeDescription();
      failed = true;
      break;
    }
    const std::string data = d.get_DataBlock();
    FData.insert(FData.end(), data.begin(), data.end());
    // The progress count comes from the device's block number, not from the loop counter.
    FReceived = static_cast<int>(d.get_DataBlockNumber());
  }
  // A stopped download also leaves the device's data stream.
  if (!failed) {
    const TDriver::TLock lock = d.Lock();
    d.InterruptDataStream();
  }
  // Queued to the page's thread, because Finished touches widgets and joins this thread.
  QMetaObject::invokeMethod(this, [this] { Finished(); }, Qt::QueuedConnection);
}

void TfmReadDump::Finished() {
  if (FWorker.joinable()) FWorker.join();
  FDriver.reset();
  FTimer->stop();
  // One last update so the final count shows after the timer has stopped.
  ShowProgress();
  EnableButtons(true);
  FProgress->hide();
  FCounter->hide();
  // Only a failed block is reported; a stop without a failure ends quietly.
  if (FResultCode != 0)
    dialogs::Message(this, QApplication::applicationName(),
                     QTr("Ошибка") + " " + QString::number(FResultCode) + ": " + QString::fromStdString(FResultText),
                     dialogs::TIcon::Warning);
}

// Only asks the worker to stop: the buttons come back when it has ended,
// since until then it still writes the downloaded bytes.
void TfmReadDump::Stop() {
  FStopFlag = true;
  FStop->setEnabled(false);
}

void TfmReadDump::ShowProgress() {
  FProgress->setValue(FReceived);
  FCounter->setText(QTr("Получено блоков:") + " " + QString::number(FReceived));
}

void TfmReadDump::View() {
  // The device record of the area chosen; the list names it when the
  // driver has no description of its own.
  const TDriver& d = Driver();
  QString description = QString::fromStdString(d.get_DeviceCodeDescription());
  if (description.isEmpty()) description = FDevice->currentText();
  // FData is shown as the download left it, complete or cut short.
  ShowDumpDlg(this, FData, {static_cast<int>(d.get_DeviceCode()), description});
}

void TfmReadDump::Save() {
  const QString name = dialogs::SaveFileName(this, QTr("Сохранить"), "*.* (*)");
  // A cancelled dialog returns an empty name, and then nothing is written.
  if (!name.isEmpty()) WriteDumpFile(name, FData);
}

}  // namespace zel::tb
