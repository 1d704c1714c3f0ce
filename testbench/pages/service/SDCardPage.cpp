// "SD-карта": a loader or firmware file uploaded to the register's SD card
// block by block on the GUI thread, the window kept responsive and its other
// pages disabled meanwhile, "Прервать" usable; the card formatted with a raw command.
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <stdexcept>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/OtherPages.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/Pages.h"
#include "testbench/pages/service/SdUploadPlan.h"

namespace zel::tb {
namespace {

const Bytes kFormatCommand{0xFE, 0x04, 0x00, 0x00, 0x00, 0x00};

class TfmSDCard : public TPage {
 public:
  TfmSDCard() {
    TPageBuilder b(this);
    b.Button("btnLoadFirmware", QTr("Загрузить файл прошивки на SD-карту..."), [this] { Upload(kSdFirmware); });
    b.Button("btnLoadLoader", QTr("Загрузить файл загрузчика на SD-карту..."), [this] { Upload(kSdLoader); });
    // The button only sets the flag. Send reads it around processEvents after each block.
    FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStopFlag = true; });
    b.Button("btnFormat", QTr("Отформатировать SD-карту"), [] { Check(Driver().SendCommand(kFormatCommand)); });
    FProgressLabel = b.Label("lblProgress", QTr("Загрузка: 0%"));
    FProgress = b.Progress("pbProgress");
    FResult = b.Label("lblResult");
    FResult->hide();
    b.Stretch();
  }

  void EnableButtons(bool value) override {
    TPage::EnableButtons(value);
    // Stop follows FUploading rather than the value passed in: it stays usable while the other
    // buttons are disabled during an upload, and off at any other time.
    FStop->setEnabled(FUploading);
  }

 private:
  void Upload(int fileType) {
    const QString path = dialogs::OpenFileName(this, QTr("Открыть файл"), "*.bin (*.bin);;*.* (*)");
    if (path.isEmpty()) return;
    TDriver& d = Driver();
    // FUploading is set before the other pages are disabled, so any EnableButtons call during the
    // upload keeps Stop enabled.
    FUploading = true;
    FOtherPages.Disable(this);
    // Finish runs on both a normal end and an exception, and the exception is then rethrown, so
    // the other pages are restored and Stop is disabled in every case.
    try {
      Send(d, path, fileType);
    } catch (...) {
      Finish(d);
      throw;
    }
    Finish(d);
  }

  void Send(TDriver& d, const QString& path, int fileType) {
    // The status read supplies the software version that decides whether the closing empty block
    // is sent.
    Check(d.GetECRStatus());
    const bool d3 = IsFirmwareD3(d.get_ECRSoftVersion());
    ShowProgress(0);
    FResult->hide();
    d.put_FileType(fileType);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error((QTr("Не удалось открыть файл") + " " + path).toStdString());
    const QByteArray data = file.readAll();
    const auto size = static_cast<std::size_t>(data.size());
    // A file below its type's minimum throws here, before any block goes to the card.
    const TSdPlan plan = PlanSdUpload(size, fileType, d3);
    FProgress->setValue(1);
    FStop->setEnabled(true);
    // The flag is reset only here, so a press from an earlier upload does not cancel this one.
    FStopFlag = false;
    // Block numbers start at 0 and go up by one after each block the register accepts.
    d.put_BlockNumber(0);
    for (const TSdBlock& block : plan.Blocks) {
      // The block's bytes as they are in the file.
      d.put_BlockData(std::string(data.constData() + block.Offset, block.Size));
      Check(d.LoadBlockOnSDCard());
      d.put_BlockNumber(d.get_BlockNumber() + 1);
      // For a 0x7000-byte loader, the first block gives (128 + 1) / 28672 * 100, which is cut to
      // 0, and the last gives (28672 + 1) / 28672 * 100, which is cut to 100.
      ShowProgress(SdProgress(block.Offset + block.Size, size));
      // The flag is checked both before and after processEvents, so a Stop press handled during
      // processEvents ends the loop before the next block is sent.
      if (FStopFlag) throw std::runtime_error(QTr("Операция отменена").toStdString());
      QCoreApplication::processEvents();
      if (FStopFlag) throw std::runtime_error(QTr("Операция отменена").toStdString());
    }
    // The closing block carries no data and goes out with the block number after the last data
    // block.
    if (plan.FinalEmptyBlock) {
      d.put_BlockData({});
      Check(d.LoadBlockOnSDCard());
    }
    FResult->setText(QTr("Запись прошла успешно"));
    FResult->show();
  }

  void Finish(const TDriver& d) {
    FUploading = false;
    FOtherPages.Restore();
    FStop->setEnabled(false);
    // The error text is added only when the driver's last result code is nonzero. A cancel raised
    // after a successful load shows no error here.
    if (d.get_ResultCode() != 0) {
      FResult->setText(QTr("Ошибка: ") + QString::fromStdString(d.get_ResultCodeDescription()));
      FResult->show();
    }
  }

  void ShowProgress(int percent) {
    FProgress->setValue(percent);
    FProgressLabel->setText(QTr("Загрузка: ") + QString::number(percent) + "%");
  }

  QPushButton* FStop;
  QLabel* FProgressLabel;
  QProgressBar* FProgress;
  QLabel* FResult;
  TOtherPagesOff FOtherPages;
  bool FUploading = false;
  bool FStopFlag = false;
};

ZEL_TB_PAGE(TfmSDCard, Service, "SD-карта", 7);

}  // namespace
}  // namespace zel::tb
